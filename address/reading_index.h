#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lookup/readings.h"
#include "runtime/text.h"

namespace zipsearch::address {

// The data's places by how they are read (lookup/readings.h), for lines
// written in kana or romaji: a 住所カナ column, an international form's
// "1-2-3 Hakoshimizu, Nagano-shi, Nagano". Each place is compared by its
// own reading only (本町 is ホンマチ in one place and ホンチョウ in
// another); 市, 区, 郡, 町 and 村 may be read or left out (Nagano, Nagano-shi),
// a 郡 left out altogether, and romaji is written in either order.
class ReadingIndex {
public:
    explicit ReadingIndex(std::span<const PrefectureReadings> readings);

    // The line spelled in the data's names, as the address reader reads
    // them: prefecture, municipality and town area as the data write them,
    // then the rest of the line (house number, building). Several where
    // the reading fits several places equally well; none where it names no
    // municipality (or the line is not written as read).
    std::vector<Text> spell(TextView line) const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view key) const {
            return std::hash<std::u16string_view>{}(key);
        }
    };
    // A key → the places it reads as, each a place's number shifted left
    // by one, its lowest bit set where the key reads the place's last part
    // without its 市, 区, 町 or the like.
    using Keys =
        std::unordered_map<std::u16string, std::vector<std::uint32_t>, Hash, std::equal_to<>>;

    // A line as read, in the form its keys are compared in: where each word
    // may end, and what follows the places it names.
    struct Stream;

private:
    struct Place {
        Text name;
        std::uint32_t within;  // a municipality's prefecture, a town area's municipality
    };
    struct Parse;

    void addMunicipality(std::uint32_t prefecture, const MunicipalityReadings& municipality,
                         TextView cityReading);
    std::vector<Parse> parse(const Stream& stream) const;
    Text spelled(const Parse& parse) const;

    std::vector<Text> prefectures_;
    std::vector<Place> municipalities_;
    std::vector<Place> towns_;
    Keys prefectureKeys_;
    Keys municipalityKeys_;
    Keys townKeys_;  // each key after its municipality's number, in two units
    std::size_t longestPrefecture_ = 0;
    std::size_t longestMunicipality_ = 0;
    std::size_t longestTown_ = 0;
};

}  // namespace zipsearch::address
