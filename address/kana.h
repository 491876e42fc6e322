#pragma once

#include <string>

#include "runtime/text.h"

// Place names as they are read: kana of every form, and romaji, each in one
// form that a line and the data's readings meet in.
namespace zipsearch::address {

// Half-width katakana and hiragana as full-width katakana (voicing marks
// joined to their kana); everything else as it is.
Text katakana(TextView text);

// Kana as compared: katakana as above, small kana as full-size ones
// (ｷﾖｳ and キョウ alike, as old systems write), ヂ ヅ ヲ as ジ ズ オ; the
// long-vowel mark, blanks and middle dots dropped; full-width digits as
// ASCII and the hyphen family as "-".
std::u16string kanaKey(TextView text);

// Katakana in Hepburn romaji, lower case (ｷｮｳﾄ as kyouto); digits kept,
// other characters dropped.
Text hepburn(TextView text);

// Romaji as compared, however it was written: letters only, lower case,
// without macrons or circumflexes; m before b, p or m as n (Shimbashi);
// tch as ch; oh before a consonant as o (Ohno); ou as o; a letter written
// twice as once (Hokkaido, Tōkyō, Toukyou and Tokyo alike). Digits are kept.
std::u16string latinKey(TextView romaji);

// Whether the character is a letter romaji is written in (either width, with
// or without a macron or circumflex).
bool isRomajiLetter(char32_t c);

// Whether the character is kana (either width, hiragana or katakana).
bool isKana(char32_t c);

// Whether the character is a kanji (々, 〆 and 〇 too).
bool isKanji(char32_t c);

// Whether the line holds no kanji but holds kana or Latin letters: an
// address written as it is read.
bool isWrittenAsRead(TextView line);

}  // namespace zipsearch::address
