#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zipsearch {

// What a data set was built from, as zipdata records it beside the index:
// a line each, kind, records, where the source came from and its date,
// tab-separated, in UTF-8. The programs tell the user with it where their
// data come from and how old they are.
inline constexpr std::string_view kSourcesFileName = "sources.txt";

struct DataSource {
    enum class Kind { kAddresses, kOffices };
    Kind kind = Kind::kAddresses;
    std::size_t records = 0;
    std::string origin;  // a file as it was given, or the address it was downloaded from
    std::string date;    // YYYY-MM-DD; empty where the source states none
};

std::string formatDataSources(std::span<const DataSource> sources);

// The sources of the data set in directory; none where it names none (built
// before zipdata recorded them, or by hand). Lines that do not read are
// left out.
std::vector<DataSource> readDataSources(const std::string& directory);

// Whole days from a YYYY-MM-DD date to today; none for a date that is not one.
std::optional<int> daysSince(std::string_view date, std::chrono::sys_days today);

// Today by the system's clock, in UTC.
std::chrono::sys_days today();

// The oldest date among the sources, and its age in days; none where no
// source states a date.
struct DataAge {
    std::string date;
    int days = 0;
};
std::optional<DataAge> oldestSource(std::span<const DataSource> sources,
                                    std::chrono::sys_days today);

// Japan Post publishes new files every month: data older than this miss
// more than a year of new and changed codes, worth a word to the user.
inline constexpr int kStaleAfterDays = 400;

}  // namespace zipsearch
