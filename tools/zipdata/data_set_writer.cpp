/*
 * Turns the postal records of the given sources into one CP932 text per prefecture and puts these
 * into the data folder with an index and side files. The first pass checks each record, encodes it
 * and appends it to its prefecture's slot in memory; a bad record ends the build there. Only then
 * is DataDirectory opened, and the finished texts are staged and published together. The slot, a
 * prefecture's code less one, ties the counts, the texts and the prefecture table together.
 */
#include "tools/zipdata/data_set_writer.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "lookup/data_format.h"
#include "lookup/data_sources.h"
#include "lookup/numbers_after_names.h"
#include "lookup/readings.h"
#include "messages/messages.h"
#include "runtime/cp932_encoder.h"
#include "runtime/input_channel.h"
#include "runtime/windows_forms.h"
#include "tools/zipdata/data_directory.h"
#include "tools/zipdata/place_readings.h"

namespace zipsearch::zipdata {
namespace {

namespace fs = std::filesystem;
using messages::format;
using messages::tr;

// Pads to four digits and lets longer codes run on: U+3042, but U+20BB7.
std::string hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::string pathsOf(std::span<const SourceData> sources) {
    std::string paths;
    for (const SourceData& source : sources) {
        paths += (paths.empty() ? "" : ", ") + source.path;
    }
    return paths;
}

// A refresh from sources that cover fewer prefectures than the data set in
// place (one prefecture's CSV, offices alone) would take the others away,
// and a search for them would then read as a typing mistake.
void refuseToDrop(const std::vector<Text>& current,
                  const std::array<std::size_t, data_format::kIndexSlots>& counts,
                  std::span<const SourceData> sources) {
    std::string dropped;
    std::size_t droppedCount = 0;
    for (const Text& name : current) {
        const Prefecture* prefecture = prefectureNamed(name);
        // A name missing from the prefecture table counts as dropped. The null test has to come
        // first because the slot is worked out from the prefecture: code 13 is slot 12.
        if (prefecture == nullptr || counts[static_cast<std::size_t>(prefecture->code - 1)] == 0) {
            dropped += (dropped.empty() ? "" : "、") + toUtf8(name);
            ++droppedCount;
        }
    }
    if (droppedCount > 0) {
        throw BuildError(format(tr("{1} hold no records of {2} prefectures that the data in use "
                                   "have ({3}); to replace the whole set with fewer, give "
                                   "--replace-all"),
                                {pathsOf(sources), std::to_string(droppedCount), dropped}));
    }
}

std::string sourcesText(std::span<const SourceData> sources) {
    std::vector<DataSource> listed;
    for (const SourceData& source : sources) {
        // One record with an office name makes the whole source count as offices; a source with no
        // records is listed as addresses.
        const bool offices =
            std::any_of(source.records.begin(), source.records.end(),
                        [](const PostalRecord& record) { return !record.office.empty(); });
        listed.push_back({offices ? DataSource::Kind::kOffices : DataSource::Kind::kAddresses,
                          source.records.size(), source.path, source.date});
    }
    return formatDataSources(listed);
}

}  // namespace

std::vector<WrittenPrefecture> writeDataSet(std::span<const SourceData> sources,
                                            const std::string& directory, Coverage coverage,
                                            const std::vector<Text>& inUseOtherwise,
                                            std::span<const OldName> oldNames) {
    const auto& all = prefectures();
    std::array<std::string, data_format::kIndexSlots> contents;
    std::array<std::size_t, data_format::kIndexSlots> counts{};
    Cp932Encoder encoder;
    for (const SourceData& source : sources) {
        const std::string& sourcePath = source.path;
        for (const PostalRecord& record : source.records) {
            if (!data_format::isPostalCode(record.zip)) {
                failAt(sourcePath, record.sourceLine,
                       format(tr("the postal code \"{1}\" is not seven digits"),
                              {toUtf8(record.zip)}));
            }
            const Prefecture* prefecture = prefectureNamed(record.prefecture);
            if (prefecture == nullptr) {
                failUnknownPrefecture(sourcePath, record.sourceLine, record.prefecture);
            }
            const std::size_t slot = static_cast<std::size_t>(prefecture->code - 1);
            // Counted before the comparison, so a prefecture may hold exactly kMaxRecords records
            // and the next one fails, reported at its own line.
            if (++counts[slot] > static_cast<std::size_t>(data_format::kMaxRecords)) {
                failAt(
                    sourcePath, record.sourceLine,
                    format(tr("{1} has more than {2} records"),
                           {toUtf8(prefecture->name), std::to_string(data_format::kMaxRecords)}));
            }
            // The office name joins the town area before quoting, so a comma in either puts the
            // whole field in quotes.
            const Text town =
                record.office.empty() ? record.town : record.town + U"【" + record.office + U"】";
            const Text line = dataFileField(record.zip) + U"," + dataFileField(record.prefecture) +
                              U"," + dataFileField(record.city) + U"," + dataFileField(town) +
                              U"\r\n";
            // The forms are changed before encoding, so a character reported here is the converted
            // one, which can differ from the one in the source.
            const Cp932Encoder::Result encoded = encoder.encode(toWindowsForms(line));
            if (encoded.unrepresentable) {
                failAt(sourcePath, record.sourceLine,
                       format(tr("\"{1}\" ({2}) cannot be written in Shift_JIS (CP932)"),
                              {toUtf8(Text(1, *encoded.unrepresentable)),
                               hex(*encoded.unrepresentable)}));
            }
            contents[slot] += encoded.bytes;
        }
    }

    // Opened only after every record has passed, so the folder is not held while the sources are
    // being checked.
    DataDirectory target{fs::path(directory)};
    if (coverage == Coverage::kKeepEvery) {
        const std::vector<Text>& current = target.currentPrefectures();
        // Names in the folder's own set win; inUseOtherwise counts only when there are none. With
        // both empty nothing can be dropped, so a first build passes.
        refuseToDrop(current.empty() ? inUseOtherwise : current, counts, sources);
    }
    std::vector<WrittenPrefecture> written;
    std::vector<std::string> dataFiles;
    Text index;
    // Walking the table in slot order relies on entry i holding code i + 1, since the counts were
    // filled by code less one.
    for (std::size_t slot = 0; slot < all.size(); ++slot) {
        if (counts[slot] == 0) {
            continue;
        }
        const Prefecture& prefecture = all[slot];
        const std::string stem = target.stemFor(prefecture.stem);
        target.stage(stem + ".txt", contents[slot]);
        dataFiles.push_back(stem + ".txt");
        // With stem 01hokkaido-g7 and 8000 records the line ends in ",01hokkaido-g7,8000". The
        // stem must be the one staged above, as the programs find the file through it.
        index += Text(prefecture.name) + U"," + fromUtf8(stem) + U"," +
                 fromUtf8(std::to_string(counts[slot])) + U"\r\n";
        written.push_back({&prefecture, counts[slot]});
    }
    // Reached with no records at all, either under kReplaceAll or when no set is in use; otherwise
    // refuseToDrop has already thrown. Nothing has been staged by then.
    if (written.empty()) {
        const std::string paths = pathsOf(sources);
        throw BuildError(format(tr("{1}: no address records"), {paths}));
    }
    const std::string sourcesFile(kSourcesFileName);
    target.stage(sourcesFile, sourcesText(sources));
    dataFiles.push_back(sourcesFile);
    if (!oldNames.empty()) {
        const std::string oldNamesFile(kOldNamesFileName);
        target.stage(oldNamesFile, formatOldNames(oldNames));
        dataFiles.push_back(oldNamesFile);
    }
    std::vector<NumberAfterName> numbersAfterNames;
    for (const SourceData& source : sources) {
        numbersAfterNames.insert(numbersAfterNames.end(), source.numbersAfterNames.begin(),
                                 source.numbersAfterNames.end());
    }
    if (!numbersAfterNames.empty()) {
        const std::string file(kNumbersAfterNamesFileName);
        target.stage(file, formatNumbersAfterNames(numbersAfterNames));
        dataFiles.push_back(file);
    }
    if (const std::vector<PrefectureReadings> readings = placeReadings(sources);
        !readings.empty()) {
        const std::string readingsFile(kReadingsFileName);
        target.stage(readingsFile, formatReadings(readings));
        dataFiles.push_back(readingsFile);
    }
    // The index is left out of dataFiles: publish moves it in by itself after the listed files, so
    // that it does not name a file that has yet to arrive.
    target.stage(data_format::kIndexFileName, encoder.encode(index).bytes);
    target.publish(dataFiles);
    return written;
}

}  // namespace zipsearch::zipdata
