#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "lookup/data_files.h"
#include "runtime/input_channel.h"
#include "runtime/input_file.h"
#include "runtime/text.h"

namespace zipsearch {

// The data files of one folder as searches read them: the index, loaded when
// first asked for, and each prefecture's data file, loaded and checked when
// first asked for. Every failure is the Failure the window's search reports.
// What a data set has read it keeps: a search that must see the files as
// they are now uses a new one.
//
// Keeping every table, as a long run of many lookups does (or opening them
// all), it opens every data file the index names together with the index: a
// refresh that later removes that generation's files cannot take them from
// under the run, which reads one whole set however long it lasts.
class DataSet {
public:
    enum class Tables {
        kKeepLast,  // only the last data file asked for, as one search needs
        kKeepAll,   // every data file read, for many lookups in one run
        kOpenAll,   // every data file opened with the index, only the last kept:
                    // one whole set for a run that copies what it reads
    };

    explicit DataSet(const std::string& dataDirectory, Tables tables = Tables::kKeepLast);

    // The index, loaded from "pref.txt" the first time.
    const PrefTable& index();

    // The entries the index holds, in index order; an entry's place here is
    // its slot.
    std::span<const PrefEntry> prefectures();

    // The slot of the entry the window's search chooses for a prefecture
    // text.
    std::size_t choose(TextView prefectureText);

    // The records of the data file the index names in a slot. Valid until
    // the next call unless every table is kept.
    const ZipTable& records(std::size_t slot);

    // How many records the index gives a slot's data file, checked against
    // the format's limits (a Failure as the search's otherwise), so that
    // room sized from it is never more than a file may hold.
    std::size_t recordCount(std::size_t slot);

    // The folder the data files lie in, with its trailing separator: the
    // files zipdata writes beside the index are read from there too.
    const std::string& directory() const { return appDir_; }

private:
    void openDataFiles();

    std::string appDir_;
    Tables keep_;
    InputChannel channel_;
    std::optional<PrefTable> index_;
    std::size_t filled_ = 0;
    std::array<std::unique_ptr<ZipTable>, data_format::kIndexSlots> tables_;
    std::array<std::optional<InputFile>, data_format::kIndexSlots> opened_;
};

}  // namespace zipsearch
