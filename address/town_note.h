#pragma once

#include <optional>
#include <vector>

#include "address/house_number.h"
#include "runtime/text.h"

namespace zipsearch::address {

// What Japan Post's note on a town area says about the addresses its code
// covers, as a refresh from KEN_ALL.CSV keeps it in the town area:
// （１～１９丁目）, （１～５００番地）, （１２、３４～３６、７８番地）,
// （３８１番地以上）, （「２１１番地」を除く）, （第１地割～第５地割）,
// （その他）, （次のビルを除く）, （２７階）, （地階・階層不明）, Kyoto's
// （御池通河原町東入、河原町通御池下る）.
struct TownNote {
    enum class Kind {
        kNone,           // no note: the whole town area
        kChome,          // 丁目 numbers
        kBanchi,         // 番地 numbers
        kChiwari,        // 地割 numbers
        kOther,          // その他: what the town's other notes do not take
        kFloor,          // one floor of a high-rise
        kUnknownFloor,   // 地階・階層不明: the basement, or no floor given
        kStreets,        // Kyoto's streets that lead to it (河原町通御池下る、…)
        kNotUnderstood,  // a note of another kind: the whole town area
    };
    // From first (its sub-number firstSub on) to last (to its sub-number
    // lastSub): 88-2 is 88 from 2 to 2, 1~19 every sub-number of 1 to 19.
    static constexpr unsigned long kAnySub = static_cast<unsigned long>(-1);
    struct Range {
        unsigned long first;
        unsigned long last;
        unsigned long firstSub = 0;
        unsigned long lastSub = kAnySub;
    };

    // Within one 丁目, the 番 the code covers: （４丁目１～１４番）.
    struct ChomeBanchi {
        unsigned long chome;
        std::vector<Range> banchi;
    };

    Kind kind = Kind::kNone;
    std::vector<Range> ranges;             // the numbers the code covers
    std::vector<ChomeBanchi> chomeBanchi;  // for kChome, parts of a 丁目
    std::vector<Range> excluded;           // the numbers 「…を除く」 takes out
    unsigned long floor = 0;               // for kFloor
    // Where the numbers count districts, rows or lots that are no house
    // number (（１区）, （１～１２線）, （１条～３条）, （第１号）): the word the
    // line must write after its first number for them to count.
    char32_t counter = 0;
    // A note of kNotUnderstood that names places of the town area and no
    // number (（上小田）, （大字）): a line that writes none of them and a
    // number another note counts in its own word is not theirs.
    bool placesOnly = false;
    // The note names places of the town area beside its numbers (小竹（１～
    // １９５３、相川、椿）): a number it does not list may lie in one of them.
    bool namesPlaces = false;
    Text places;                // for placesOnly, the note as written (folded)
    std::vector<Text> streets;  // for kStreets, each as kyotoStreetKey gives it

    // True when the note's numbers decide the house number into this code.
    bool covers(const HouseNumber& number) const;
    // True also where the house number stops short of what the note asks:
    // 3丁目 for （３丁目１８・２１番）, whose other 番 have another code, and
    // 376 for （３７６－１０）.
    bool mayCover(const HouseNumber& number) const;
    // True where the note covers the number and the line wrote the word it
    // counts in (1丁目 for a note of 丁目, 第1地割, 1区): a number that no
    // place named by another note holds.
    bool coversAsWritten(const HouseNumber& number) const;
};

// A town area of the data split into its name, folded into name, and its
// note, read. A floor written into the name, as the default data write
// high-rise floors (霞が関霞が関ビル１階, …ビル地階), counts as a floor note.
TownNote readTownArea(FileTextView townArea, std::u16string& name);

}  // namespace zipsearch::address
