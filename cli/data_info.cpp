#include "cli/data_info.h"

#include <exception>
#include <fstream>
#include <sstream>

#include "lookup/data_set.h"
#include "messages/messages.h"
#include "runtime/conversions.h"

namespace zipsearch::cli {
namespace {

using messages::format;
using messages::tr;

// "addresses: 126869 from FILE (DATE)" for a line of the sources file.
std::string describeSource(const std::string& line) {
    std::istringstream fields(line);
    std::string kind;
    std::string records;
    std::string path;
    std::string date;
    std::getline(fields, kind, '\t');
    std::getline(fields, records, '\t');
    std::getline(fields, path, '\t');
    std::getline(fields, date, '\t');
    const bool offices = kind == "offices";
    if (date.empty()) {
        return format(offices ? tr("offices: {1} from {2}") : tr("addresses: {1} from {2}"),
                      {records, path});
    }
    return format(offices ? tr("offices: {1} from {2} ({3})") : tr("addresses: {1} from {2} ({3})"),
                  {records, path, date});
}

}  // namespace

LookupOutcome showDataInfo(const std::string& directory, const std::string& why,
                           StandardOutput& out, MessageSink& messages) {
    std::int64_t records = 0;
    std::size_t prefectures = 0;
    try {
        DataSet data(directory);
        for (const PrefEntry& entry : data.prefectures()) {
            records += toInt32(entry.count).value_or(0);
            ++prefectures;
        }
    } catch (const std::exception& error) {
        messages.showFailure(failures::caught(error));
        return LookupOutcome::kFailed;
    }
    out.put(format(tr("data folder: {1} ({2})"), {directory, why}) + "\n");
    out.put(format(tr("{1} prefectures, {2} records"),
                   {std::to_string(prefectures), std::to_string(records)}) +
            "\n");
    std::ifstream sources(appDirOf(directory) + "sources.txt");
    for (std::string line; std::getline(sources, line);) {
        out.put(describeSource(line) + "\n");
    }
    return LookupOutcome::kFound;
}

}  // namespace zipsearch::cli
