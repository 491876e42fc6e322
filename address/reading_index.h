#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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
    // The readings of the data set in directory (lookup/readings.h).
    explicit ReadingIndex(const std::string& directory);

    // The line spelled in the data's names, as the address reader reads
    // them: prefecture, municipality and town area as the data write them,
    // then the rest of the line (house number, building). Several where
    // the reading fits several places equally well; none where it names no
    // municipality (or the line is not written as read).
    std::vector<Text> spell(TextView line) const;

    // The keys a place is read by, each a hash of the key (a town area's
    // with its municipality's number) and the place's number shifted left
    // by one, its lowest bit set where the key reads the place's last part
    // without its 市, 区, 町 or the like; sorted, a hash's places together.
    // Hashes of 64 bits tell the index's few hundred thousand keys apart,
    // in a tenth of the memory of the keys themselves.
    struct Key {
        std::uint64_t hash;
        std::uint32_t value;
        auto operator<=>(const Key&) const = default;
    };
    class Keys {
    public:
        void add(std::uint64_t hash, std::uint32_t value) { keys_.push_back({hash, value}); }
        void seal();
        std::span<const Key> find(std::uint64_t hash) const;
        std::size_t longest = 0;  // the longest key's length

    private:
        std::vector<Key> keys_;
    };

    // A line as read, in the form its keys are compared in: where each word
    // may end, and what follows the places it names.
    struct Stream;

private:
    struct Place {
        std::uint32_t name;    // where its name begins in names_
        std::uint32_t length;  // and its length
        std::uint32_t within;  // a municipality's prefecture, a town area's municipality
    };
    struct Parse;

    void addPrefecture(const PrefectureReadings& prefecture);
    void addMunicipality(std::uint32_t prefecture, const MunicipalityReadings& municipality,
                         TextView cityReading);
    std::vector<Parse> parse(const Stream& stream) const;
    Text spelled(const Parse& parse) const;

    TextView nameOf(const Place& place) const {
        return TextView(names_).substr(place.name, place.length);
    }
    Place placeNamed(TextView name, std::uint32_t within);

    Text names_;  // every place's name, one after another
    std::vector<Place> prefectures_;
    std::vector<Place> municipalities_;
    std::vector<Place> towns_;
    Keys prefectureKeys_;
    Keys municipalityKeys_;
    Keys townKeys_;  // hashed with their municipality's number
};

}  // namespace zipsearch::address
