/*
 * Turns the list of a data set's sources into tab-separated lines and back, and works out how old
 * the data are. Writing and reading share the two kind words and the order of the four fields, so
 * a change to one side must be made in the other. A date travels as plain text and is checked only
 * when an age is asked for: a malformed one survives reading and then gives no age.
 */
#include "lookup/data_sources.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "lookup/data_files.h"

namespace zipsearch {
namespace {

constexpr std::string_view kAddresses = "addresses";
constexpr std::string_view kOffices = "offices";

// The whole text must be the number. from_chars stops at the first character that does not fit, so
// "12a" is refused because the end is not reached, and a value too large for Number is refused by
// the error code.
template <typename Number>
std::optional<Number> number(std::string_view digits) {
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<DataSource> parseLine(const std::string& line) {
    std::istringstream fields(line);
    std::string kind;
    std::string records;
    DataSource source;
    // A getline with nothing left to read leaves its string empty, so a line that stops after the
    // count still reads, with no origin and no date, while one without a count is refused. Fields
    // after the fourth are ignored.
    std::getline(fields, kind, '\t');
    std::getline(fields, records, '\t');
    std::getline(fields, source.origin, '\t');
    std::getline(fields, source.date, '\t');
    const std::optional<std::size_t> count = number<std::size_t>(records);
    if ((kind != kAddresses && kind != kOffices) || !count) {
        return std::nullopt;
    }
    source.kind = kind == kOffices ? DataSource::Kind::kOffices : DataSource::Kind::kAddresses;
    source.records = *count;
    return source;
}

}  // namespace

std::string formatDataSources(std::span<const DataSource> sources) {
    std::string text;
    for (const DataSource& source : sources) {
        text.append(source.kind == DataSource::Kind::kOffices ? kOffices : kAddresses)
            .append(1, '\t')
            .append(std::to_string(source.records))
            .append(1, '\t')
            .append(source.origin)
            .append(1, '\t')
            .append(source.date)
            .append(1, '\n');
    }
    return text;
}

std::vector<DataSource> readDataSources(const std::string& directory) {
    std::vector<DataSource> sources;
    std::ifstream file(appDirOf(directory) + std::string(kSourcesFileName));
    // A file that cannot be opened fails the first getline, so the result is then an empty list
    // and not an error.
    for (std::string line; std::getline(file, line);) {
        if (std::optional<DataSource> source = parseLine(line)) {
            sources.push_back(std::move(*source));
        }
    }
    return sources;
}

// For example, 2024-02-28 with today at 2024-03-01 gives 2, as that February has 29 days; a date
// after today gives a negative count.
std::optional<int> daysSince(std::string_view date, std::chrono::sys_days today) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') {
        return std::nullopt;
    }
    const std::optional<int> year = number<int>(date.substr(0, 4));
    const std::optional<unsigned> month = number<unsigned>(date.substr(5, 2));
    const std::optional<unsigned> day = number<unsigned>(date.substr(8, 2));
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const std::chrono::year_month_day ymd{std::chrono::year(*year), std::chrono::month(*month),
                                          std::chrono::day(*day)};
    // Digits can read well and still name no day. The check must come before the conversion to
    // sys_days, which would carry 2023-02-30 over to March 2 and give a plausible age.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    return static_cast<int>((today - std::chrono::sys_days(ymd)).count());
}

std::chrono::sys_days today() {
    return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
}

std::optional<DataAge> oldestSource(std::span<const DataSource> sources,
                                    std::chrono::sys_days today) {
    std::optional<DataAge> oldest;
    for (const DataSource& source : sources) {
        const std::optional<int> days = daysSince(source.date, today);
        // Strictly greater, so the first of several equally old sources is kept; a source whose
        // date gives no age is passed over.
        if (days && (!oldest || *days > oldest->days)) {
            oldest = DataAge{source.date, *days};
        }
    }
    return oldest;
}

}  // namespace zipsearch
