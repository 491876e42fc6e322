#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/address_list.h"
#include "engine/customer_barcode.h"
#include "engine/list_document.h"
#include "runtime/csv_records.h"
#include "runtime/input_encoding.h"

// What one record of a list puts on a piece of mail (a label, a postcard,
// an envelope), and which records are put on one at all: the words, not
// where they go on the paper.
namespace zipsearch::engine {

// The list's columns that hold the addressee, from 1; 0 for none.
struct AddresseeColumns {
    std::size_t name = 0;
    std::size_t company = 0;
    std::size_t department = 0;
    std::size_t honorific = 0;  // 敬称: the list's own, record by record

    bool operator==(const AddresseeColumns&) const = default;
};

// The honorific a user asks for: 様 after a person's name and 御中 after a
// company or department without one; 御中 after every addressee; none.
// A list's own honorific column and a name already ending in one win.
enum class Honorific { kSama, kOnchu, kNone };

struct PieceChoices {
    AddresseeColumns columns;
    Honorific honorific = Honorific::kSama;
    bool todayAddress = false;  // an old name as it is today, not as the list holds it
};

// One piece of mail's words, in UTF-8.
struct MailPiece {
    std::string code;  // NNN-NNNN; empty where the record has none
    // The address up to the building, in words that stay on one line where
    // they can (prefecture, municipality, town area, number).
    std::vector<std::string> addressWords;
    std::string building;  // on a line of its own; may be empty
    std::string company;
    std::string department;
    std::string name;
    std::string honorific;  // after the name, or after the company without one
    BarcodeData barcode;
};

// Why a record is not put on a piece of mail by default: it is, or its code
// is not one a mailing can trust (see listStatusName for the words).
enum class Unprintable {
    kNone,
    kNotAddress,  // too short, or not text in the list's encoding: nothing to print
    kNotDecided,  // 複数候補, 市区町村のみ, 該当なし, 郵便番号相違, 要確認
};
Unprintable whyUnprintable(const RecordMatch& match, const std::optional<std::string>& chosen);

// The piece of mail of a matched record (matched keeping at least
// Candidates::kFirstAddress), its address and addressee as the list's columns
// hold it (or today's) with the values a user gave in their place, and
// the code a user chose where there is one.
MailPiece mailPiece(const CsvRecord& record, const RecordMatch& match,
                    const std::optional<std::string>& chosen, const ListLayout& layout,
                    Encoding encoding, const PieceChoices& choices,
                    const FieldValues& changed = {});

// The piece of a matched record of a list open for work, as the user left it.
MailPiece mailPiece(const ListDocument& document, std::size_t record, const PieceChoices& choices);

// The part of an address's rest (the part after the town area) that is
// its number, and the building after it: at the first blank after the
// number, or where the number's characters (digits, dashes, 丁目, 番地, 号,
// の) end and other text begins.
struct NumberAndBuilding {
    std::string number;
    std::string building;
};
NumberAndBuilding splitBuilding(std::string_view rest);

// The honorific a piece gets for its name and company (see Honorific).
std::string honorificFor(std::string_view name, std::string_view company,
                         std::string_view department, std::string_view listed, Honorific asked);

// Which columns a list's header names for the addressee: 氏名, 名前, 宛名,
// 会社名, 部署, 敬称 and their like; 0 for those it does not name.
AddresseeColumns guessAddresseeColumns(const std::vector<std::string>& header);

}  // namespace zipsearch::engine
