/*
 * Turns place names written in kana or romaji into keys that can be compared for equality, and
 * tells which script a line is in. Both kana routes begin with katakana: kanaKey folds its result
 * into 16-bit units, hepburn spells it in Latin letters. hepburn leaves long vowels written out,
 * so its text meets typed romaji only once both have gone through latinKey: トウキョウ gives toukyou,
 * then tokyo. Nothing is kept between calls.
 */
#include "address/kana.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "address/fold_character.h"
#include "runtime/dashes.h"

namespace zipsearch::address {
namespace {

constexpr char32_t kFirstHiragana = U'ぁ';
constexpr char32_t kLastHiragana = U'ゖ';
// The two blocks run in the same order 0x60 apart, so ゖ (U+3096) lands on ヶ (U+30F6), the last
// entry of the table below.
constexpr char32_t kHiraganaToKatakana = U'ァ' - U'ぁ';

// Each katakana from ァ (U+30A1) to ヶ (U+30F6) in Hepburn; the small ones
// as their vowel or y-sound, for the kana before them to take.
constexpr std::array<std::string_view, 0x56> kHepburn = {
    "a",  "a",  "i",   "i",  "u",  "u",   "e",  "e",   "o",  "o",  "ka", "ga", "ki", "gi", "ku",
    "gu", "ke", "ge",  "ko", "go", "sa",  "za", "shi", "ji", "su", "zu", "se", "ze", "so", "zo",
    "ta", "da", "chi", "ji", "",   "tsu", "zu", "te",  "de", "to", "do", "na", "ni", "nu", "ne",
    "no", "ha", "ba",  "pa", "hi", "bi",  "pi", "fu",  "bu", "pu", "he", "be", "pe", "ho", "bo",
    "po", "ma", "mi",  "mu", "me", "mo",  "ya", "ya",  "yu", "yu", "yo", "yo", "ra", "ri", "ru",
    "re", "ro", "wa",  "wa", "i",  "e",   "o",  "n",   "vu", "ka", "ke"};

// ヮ is not among them, so hepburn writes クヮ as kuwa.
bool isSmallVowel(char32_t c) {
    return c == U'ァ' || c == U'ィ' || c == U'ゥ' || c == U'ェ' || c == U'ォ';
}

bool isSmallY(char32_t c) {
    return c == U'ャ' || c == U'ュ' || c == U'ョ';
}

bool isVowel(char32_t c) {
    return c == U'a' || c == U'i' || c == U'u' || c == U'e' || c == U'o';
}

// Latin letters with a mark as the plain letter, lower case; 0 for what is
// no letter.
char32_t plainLetter(char32_t c) {
    c = widthForm(c);
    if (c >= U'A' && c <= U'Z') {
        return c - U'A' + U'a';
    }
    if (c >= U'a' && c <= U'z') {
        return c;
    }
    // Row v here goes with letter v of kPlain, so the two must stay in step: Ō is in row 3 and
    // gives o.
    constexpr std::u32string_view kMarked[] = {U"āâäàáÂĀÁÀÄ", U"ēêëèéÊĒÉÈË", U"īîïìíÎĪÍÌÏ",
                                               U"ōôöòóÔŌÓÒÖ", U"ūûüùúÛŪÚÙÜ"};
    constexpr std::string_view kPlain = "aeiou";
    for (std::size_t v = 0; v < std::size(kMarked); ++v) {
        if (kMarked[v].find(c) != std::u32string_view::npos) {
            return static_cast<char32_t>(kPlain[v]);
        }
    }
    return 0;
}

}  // namespace

bool isRomajiLetter(char32_t c) {
    return plainLetter(c) != 0;
}

bool isKanji(char32_t c) {
    // 々, 〆 and 〇 (U+3005 to U+3007) lie below the first range and so are named singly; from
    // U+20000 there is no upper bound.
    return (c >= U'\u3400' && c <= U'\u9FFF') || (c >= U'\uF900' && c <= U'\uFAFF') ||
           c >= U'\U00020000' || c == U'々' || c == U'〆' || c == U'〇';
}

bool isKana(char32_t c) {
    // The half-width range holds ｰ but stops before the voicing marks (U+FF9E, U+FF9F); ・ is left
    // out too.
    return (c >= kFirstHiragana && c <= kLastHiragana) || (c >= U'ァ' && c <= U'ヺ') ||
           c == U'ー' || (c >= U'\uFF66' && c <= U'\uFF9D');
}

// One kanji settles it; digits, blanks and punctuation count neither way, so an empty line or
// 1-2-3 gives false.
bool isWrittenAsRead(TextView line) {
    bool read = false;
    for (const char32_t c : line) {
        if (isKanji(c)) {
            return false;
        }
        read = read || isKana(c) || isRomajiLetter(c);
    }
    return read;
}

Text katakana(TextView text) {
    Text out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        // The mark joins what is already in out, full-width by then, so か and ｶ both become ガ. A
        // mark that comes first, or that does not fit, stays as a character. The result can be
        // shorter than text, so places in one do not hold in the other.
        if (!out.empty() && isAnyVoicingMark(c)) {
            if (const char32_t joined = withVoicingMark(out.back(), c); joined != 0) {
                out.back() = joined;
                continue;
            }
        }
        if (c >= kFirstHiragana && c <= kLastHiragana) {
            out.push_back(c + kHiraganaToKatakana);
        } else if (c >= U'\uFF66' && c <= U'\uFF9D') {
            out.push_back(widthForm(c));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::u16string kanaKey(TextView text) {
    std::u16string key;
    key.reserve(text.size());
    for (char32_t c : katakana(text)) {
        c = widthForm(c);
        if (isDash(c)) {
            c = U'-';
        }
        switch (c) {
            case U'ァ':
            case U'ィ':
            case U'ゥ':
            case U'ェ':
            case U'ォ':
            case U'ッ':
            case U'ャ':
            case U'ュ':
            case U'ョ':
            case U'ヮ':
                // Each of these small kana comes right before its full-size one in Unicode: ョ
                // becomes ヨ. ヵ and ヶ do not, and need their own cases.
                c += 1;
                break;
            case U'ヵ':
                c = U'カ';
                break;
            case U'ヶ':
                c = U'ケ';
                break;
            case U'ヂ':
                c = U'ジ';
                break;
            case U'ヅ':
                c = U'ズ';
                break;
            case U'ヲ':
                c = U'オ';
                break;
            case U'ー':
            case U'・':
            case U' ':
            case U'\t':
            case U'\u3000':
                // Goes on with the loop, not just out of the switch, so nothing is added.
                continue;
            default:
                break;
        }
        // A character past U+FFFF would take two units and is left out, so names differing only in
        // such kanji share a key.
        if (c <= 0xFFFF) {
            key.push_back(static_cast<char16_t>(c));
        }
    }
    return key;
}

Text hepburn(TextView text) {
    Text out;
    bool doubled = false;  // a ッ before: the next consonant is written twice
    for (const char32_t c : katakana(text)) {
        if (c >= U'0' && c <= U'9') {
            out.push_back(c);
            doubled = false;
            continue;
        }
        if (c == U'ッ') {
            doubled = true;
            continue;
        }
        if (c < U'ァ' || c > U'ヶ') {
            continue;
        }
        const std::string_view sound = kHepburn[c - U'ァ'];
        const bool small = isSmallY(c) || isSmallVowel(c);
        // A small kana merges only after a vowel (ァ to ォ) or after i (ャ ュ ョ); otherwise it is
        // spelled in full, as テュ gives teyu.
        if (small && !out.empty() && (isSmallVowel(c) ? isVowel(out.back()) : out.back() == U'i')) {
            // キャ kya, シャ sha, ジャ ja; ティ ti, ファ fa.
            const bool y = isSmallY(c);
            // Looked up before the i is taken off. sh, ch and j already hold the y-sound and take
            // just the vowel; キャ falls through to the code below, which adds the whole ya to k.
            const bool palatal = out.size() >= 2 && (out.ends_with(U"shi") ||
                                                     out.ends_with(U"chi") || out.ends_with(U"ji"));
            out.pop_back();
            if (y && palatal) {
                out.push_back(static_cast<char32_t>(sound.back()));
                continue;
            }
            if (!y) {
                out.push_back(static_cast<char32_t>(sound.back()));
                continue;
            }
        }
        // In マッチャ the ッ puts t before chi, giving matchi, and ャ makes it matcha. The flag outlasts
        // characters dropped above, such as ー.
        if (doubled && !sound.empty() && !isVowel(static_cast<char32_t>(sound.front()))) {
            out.push_back(sound.starts_with("ch") ? U't' : static_cast<char32_t>(sound.front()));
        }
        doubled = false;
        for (const char letter : sound) {
            out.push_back(static_cast<char32_t>(letter));
        }
    }
    return out;
}

std::u16string latinKey(TextView romaji) {
    // Gathered first so that the rules below see neighbours across blanks and hyphens: in
    // Shim-bashi the m still meets the b.
    std::u16string letters;
    for (const char32_t c : romaji) {
        if (const char32_t letter = plainLetter(c); letter != 0) {
            letters.push_back(static_cast<char16_t>(letter));
        } else if (const char32_t digit = widthForm(c); digit >= U'0' && digit <= U'9') {
            letters.push_back(static_cast<char16_t>(digit));
        }
    }
    std::u16string key;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        char16_t c = letters[i];
        const char16_t next = i + 1 < letters.size() ? letters[i + 1] : u'\0';
        if (c == u'm' && (next == u'b' || next == u'p' || next == u'm')) {
            // Of mm only the first changes, so Gumma and Gunma both give gunma.
            c = u'n';
        } else if (c == u't' && next == u'c' && i + 2 < letters.size() && letters[i + 2] == u'h') {
            // Botchan thus meets Bocchan, whose second c goes as a repeat: both give bochan.
            continue;
        } else if (c == u'h' && !key.empty() && key.back() == u'o' && !isVowel(next) &&
                   next != u'y') {
            // Satoh loses its h too, as next is 0 at the end; Ohara and Ohyama keep theirs, where
            // it may begin a sound.
            continue;
        } else if (c == u'u' && !key.empty() && key.back() == u'o') {
            continue;
        }
        // Compared with the last letter kept, not the last one read, so ouo gives o. Digits are
        // spared, or 11 would become 1.
        if (!key.empty() && key.back() == c && !(c >= u'0' && c <= u'9')) {
            continue;
        }
        key.push_back(c);
    }
    return key;
}

}  // namespace zipsearch::address
