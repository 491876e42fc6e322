/*
 * Turns one matched list record into the words printed on a piece of mail. mailPiece picks the
 * code, cuts the listed address line into a place and the rest the match left over, then has
 * placeWords split the first and splitBuilding the second. The addressee's columns are read before
 * honorificFor runs, since it chooses by which of them are filled. Address text is cut character
 * by character and handed on as UTF-8. whyUnprintable and guessAddresseeColumns stand apart:
 * mailPiece calls neither, so a caller applies them itself.
 */
#include "engine/mail_piece.h"

#include <algorithm>
#include <array>

#include "address/folding.h"
#include "runtime/characters.h"
#include "runtime/dashes.h"
#include "runtime/text.h"

namespace zipsearch::engine {
namespace {

// Whether text[i] is one of the characters an address number is written
// with: digits, kanji numerals, 丁目, 番地, 号, 地割, 第; and a dash or の
// between them (so that ノースビル after a number is a building's name).
bool isNumberCharacter(TextView text, std::size_t i) {
    const char32_t c = text[i];
    static constexpr std::u32string_view kWords = U"丁目番地号第割";
    static constexpr std::u32string_view kJoins = U"のノ之ーｰ";
    if (isDigit(c) || address::isKanjiNumeral(c) || kWords.find(c) != std::u32string_view::npos) {
        return true;
    }
    // A joining character counts only with a digit or kanji numeral right after it, so the last
    // character of the text never joins. In 3ノース the ノ is followed by ー, and the number ends at 3;
    // in 3ノ2 it goes on.
    const bool joins = isDash(c) || kJoins.find(c) != std::u32string_view::npos;
    return joins && i + 1 < text.size() &&
           (isDigit(text[i + 1]) || address::isKanjiNumeral(text[i + 1]));
}

// The result is a view into the caller's text, which must outlive it.
TextView trimmed(TextView text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string trimmedUtf8(const std::optional<Text>& text) {
    return text ? toUtf8(trimmed(*text)) : std::string();
}

// A field's value, trimmed; empty for no column or a value that is not text.
std::string columnValue(const CsvRecord& record, std::size_t column, Encoding encoding,
                        const FieldValues& changed) {
    // Columns count from 1, so 0 is answered here and never reaches the field lookup.
    return column == 0 ? std::string() : trimmedUtf8(fieldText(record, column, encoding, changed));
}

// The place an address names (the part before its rest) in the words that
// stay together on a line: split at blanks, and after the prefecture and
// the municipality where the words begin with them.
std::vector<std::string> placeWords(TextView place, const RecordMatch::Parts& parts) {
    std::vector<std::string> words;
    const std::array<Text, 2> leading = {fromUtf8(parts.prefecture), fromUtf8(parts.municipality)};
    std::size_t next = 0;  // the leading part looked for next
    std::size_t start = 0;
    while (start < place.size()) {
        if (isBlank(place[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < place.size() && !isBlank(place[end])) {
            ++end;
        }
        TextView word = place.substr(start, end - start);
        // The word must be longer than the leading part, so something is left for the push after
        // the loop and no empty word is added. An empty part is refused because every word begins
        // with it. 東京都千代田区丸の内 gives 東京都, 千代田区 and 丸の内.
        while (next < leading.size() && !leading[next].empty() &&
               word.size() > leading[next].size() && word.starts_with(leading[next])) {
            words.push_back(toUtf8(word.substr(0, leading[next].size())));
            word.remove_prefix(leading[next].size());
            ++next;
        }
        words.push_back(toUtf8(word));
        start = end;
    }
    return words;
}

// A code as NNN-NNNN where it is seven digits, else as it stands.
std::string writtenCode(std::string_view code) {
    if (code.size() == 7 &&
        std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::string(code.substr(0, 3)) + '-' + std::string(code.substr(3));
    }
    return std::string(code);
}

bool endsWithHonorific(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kHonorifics = {"様",   "さま", "殿",
                                                                    "御中", "先生", "各位"};
    return std::ranges::any_of(
        kHonorifics, [&](std::string_view honorific) { return name.ends_with(honorific); });
}

}  // namespace

// The kind is tested first, so a chosen code cannot make a record printable that is not an
// address. For an address, a chosen code settles it whatever the match's status.
Unprintable whyUnprintable(const RecordMatch& match, const std::optional<std::string>& chosen) {
    if (match.kind != RecordMatch::Kind::kAddress) {
        return Unprintable::kNotAddress;
    }
    if (chosen || isDecided(match.status)) {
        return Unprintable::kNone;
    }
    return Unprintable::kNotDecided;
}

NumberAndBuilding splitBuilding(std::string_view rest) {
    const Text text = fromUtf8(rest);
    const TextView all = trimmed(text);
    const auto firstDigit = std::ranges::find_if(all, isDigit);
    // Without a digit there is nothing to call a number, and the whole rest is the building.
    if (firstDigit == all.end()) {
        return {{}, toUtf8(all)};
    }
    // Words before the first digit (a 字's name) belong to the number.
    std::size_t end = static_cast<std::size_t>(firstDigit - all.begin());
    // A blank before the first digit means the digit belongs to a later word, as in ABCビル 2階, so
    // all of it is taken as the building.
    if (std::any_of(all.begin(), firstDigit, isBlank)) {
        return {{}, toUtf8(all)};
    }
    // Starts at the first digit and stops at the first character that cannot continue a number.
    // 1-2-3ABCビル gives 1-2-3 and ABCビル.
    while (end < all.size() && isNumberCharacter(all, end)) {
        ++end;
    }
    // A dash that ends the number separates nothing.
    TextView building = trimmed(all.substr(end));
    // For 12- the dash has no digit after it and falls to the building side, where it would be
    // printed alone on the building's line; it is dropped here.
    if (std::ranges::all_of(building, [](char32_t c) { return isDash(c) || isBlank(c); })) {
        building = {};
    }
    return {toUtf8(trimmed(all.substr(0, end))), toUtf8(building)};
}

std::string honorificFor(std::string_view name, std::string_view company,
                         std::string_view department, std::string_view listed, Honorific asked) {
    // The list's own honorific is used even when the user asked for none.
    if (!listed.empty()) {
        return endsWithHonorific(name) ? std::string() : std::string(listed);
    }
    // The honorific follows the most specific addressee filled in: the name, else the department,
    // else the company.
    const std::string_view addressee = !name.empty()         ? name
                                       : !department.empty() ? department
                                                             : company;
    if (addressee.empty() || endsWithHonorific(addressee)) {
        return {};
    }
    switch (asked) {
        case Honorific::kSama:
            return name.empty() ? "御中" : "様";
        case Honorific::kOnchu:
            return "御中";
        case Honorific::kNone:
            break;
    }
    return {};
}

MailPiece mailPiece(const CsvRecord& record, const RecordMatch& match,
                    const std::optional<std::string>& chosen, const ListLayout& layout,
                    Encoding encoding, const PieceChoices& choices, const FieldValues& changed) {
    MailPiece piece;
    // A code the user chose takes the place of the matched one.
    piece.code = writtenCode(chosen ? *chosen : match.code);

    // The address as the address columns hold it, without the name and the
    // code the reader was given after it.
    ListLayout addressOnly = layout;
    addressOnly.nameColumn = 0;
    addressOnly.codeColumn = 0;
    const Text listed = listedAddress(record, addressOnly, encoding, changed).line;
    // This view points into listed, which is why that text is kept in a variable of its own.
    const TextView line = trimmed(listed);
    const Text rest = fromUtf8(match.rest);
    // Today's names are used only for an old name whose code the user did not choose, and only
    // when the match supplies a prefecture to build the place from.
    const bool today = choices.todayAddress && match.status == AddressStatus::kOldName && !chosen &&
                       !match.parts.prefecture.empty();
    // The rest can be cut off only if the line really ends with it. Otherwise the whole line goes
    // into the address words and the building stays empty, so no text is lost or printed twice.
    // With today's names the line is not used, and the rest comes from the match alone.
    const bool restKnown = today || line.ends_with(rest);
    const Text place =
        today ? fromUtf8(match.parts.prefecture + match.parts.municipality + match.parts.town)
              : Text(line.substr(0, restKnown ? line.size() - rest.size() : line.size()));
    piece.addressWords = placeWords(place, match.parts);
    if (restKnown) {
        NumberAndBuilding split = splitBuilding(match.rest);
        if (!split.number.empty()) {
            piece.addressWords.push_back(std::move(split.number));
        }
        piece.building = std::move(split.building);
    }

    const AddresseeColumns& columns = choices.columns;
    piece.name = columnValue(record, columns.name, encoding, changed);
    piece.company = columnValue(record, columns.company, encoding, changed);
    piece.department = columnValue(record, columns.department, encoding, changed);
    // Reads the name, company and department set just above, so it has to come after them.
    piece.honorific =
        honorificFor(piece.name, piece.company, piece.department,
                     columnValue(record, columns.honorific, encoding, changed), choices.honorific);
    piece.barcode = recordBarcode(match, chosen);
    return piece;
}

// The record must already be matched, because its match is dereferenced without a test.
MailPiece mailPiece(const ListDocument& document, std::size_t record, const PieceChoices& choices) {
    return mailPiece(document.records()->records()[record], *document.match(record),
                     document.chosenCode(record), document.layout(), document.encoding(), choices,
                     document.changedFields(record));
}

AddresseeColumns guessAddresseeColumns(const std::vector<std::string>& header) {
    const auto contains = [](std::string_view name, std::initializer_list<std::string_view> words) {
        return std::ranges::any_of(words, [&](std::string_view word) {
            return name.find(word) != std::string_view::npos;
        });
    };
    AddresseeColumns columns;
    // 0 still means unset, so the first column that fits is kept and later ones are ignored.
    const auto take = [](std::size_t& column, std::size_t index) {
        if (column == 0) {
            column = index + 1;
        }
    };
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string_view name = header[i];
        // A reading of a name is not the name.
        if (contains(name, {"カナ", "かな", "フリガナ", "ふりがな", "ﾌﾘｶﾞﾅ", "よみ", "ヨミ"})) {
            continue;
        }
        // The order of the tests decides a header that fits several: 勤務先部署 holds words for both
        // company and department and is taken as the department. The headers フリガナ, 氏名, 会社名 give
        // name 2 and company 3.
        if (contains(name, {"敬称"})) {
            take(columns.honorific, i);
        } else if (contains(name, {"部署", "所属", "部課"})) {
            take(columns.department, i);
        } else if (contains(name, {"会社", "社名", "法人名", "団体名", "勤務先"})) {
            take(columns.company, i);
        } else if (contains(name, {"氏名", "名前", "宛名", "宛先名"})) {
            take(columns.name, i);
        }
    }
    return columns;
}

}  // namespace zipsearch::engine
