#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/customer_barcode.h"
#include "messages/messages.h"
#include "print/layouts.h"
#include "runtime/conversions.h"
#include "runtime/postal_code.h"
#include "runtime/text.h"

namespace zipsearch::cli {

using messages::format;
using messages::tr;

namespace {

// Examples of what a user types, the same in every language.
constexpr std::string_view kCodeExamples = "3800801, 380-0801, 〒３８０－０８０１, 380";
constexpr std::string_view kLineForm = "〒NNN-NNNN 住所 :";
constexpr std::string_view kAddressExample = "長野県長野市箱清水1-2-3 ビル101";
constexpr std::string_view kBarcodeExample = "38008011-2-3-101";

// The layouts' names, for a message.
std::string layoutNames() {
    std::string names;
    for (const print::Layout& layout : print::standardLayouts()) {
        names += (names.empty() ? "" : ", ") + layout.name;
    }
    return names;
}

}  // namespace

std::string usage() {
    return format(
        tr("usage: zipsearch-cli [OPTION]... PREFECTURE KEYWORD\n"
           "       zipsearch-cli [OPTION]... --code CODE\n"
           "       zipsearch-cli [OPTION]... --all KEYWORD\n"
           "       zipsearch-cli [OPTION]... --batch [FILE]\n"
           "       zipsearch-cli [OPTION]... --address LINE\n"
           "       zipsearch-cli [OPTION]... --batch --address [FILE]\n"
           "       zipsearch-cli --help | --version\n"
           "\n"
           "  PREFECTURE KEYWORD  the addresses of the prefecture that hold the keyword\n"
           "  --code CODE         the addresses whose postal code is or begins with CODE\n"
           "                      (3 to 7 digits: {1})\n"
           "  --all KEYWORD       the addresses of every prefecture that hold the keyword\n"
           "  --batch [FILE]      one query a line, PREFECTURE<TAB>KEYWORD or a code, from\n"
           "                      FILE or standard input (UTF-8 or CP932); each output\n"
           "                      line starts with the number of its query's line\n"
           "  --address LINE      the postal codes of an address as people write it\n"
           "                      ({3}), best first\n"
           "  --batch --address [FILE]  one address a line\n"
           "\n"
           "Options:\n"
           "  --data DIR          the data folder (default: the program's own)\n"
           "  --format=lines      {2} and the address (the default)\n"
           "  --format=tsv        code, prefecture, municipality, rest, tab-separated; with\n"
           "                      --address also how far the line matched (municipality,\n"
           "                      town, block, floor, office) and the rest of the line as\n"
           "                      typed\n"
           "  --fold              keyword searches read the keyword and the addresses as\n"
           "                      --address does (width, kana and kanji variants, dashes)\n"
           "  --csv-column=N[,M]...  with --batch --address, the input is a CSV list with\n"
           "                      the address in field N (or in fields N, M... joined);\n"
           "                      it is written back with the code, the number of\n"
           "                      candidate codes and the status added to each record\n"
           "  --csv-header        the list's first record names its columns\n"
           "  --code-column=N     with --csv-column, field N holds postal codes: each is\n"
           "                      checked against the address (a cell that is no code is\n"
           "                      flagged), an empty one takes a decided code, and the\n"
           "                      code found is added where it differs\n"
           "  --name-column=N     with --csv-column, field N names the addressee (a\n"
           "                      company, a facility), read after the address for an\n"
           "                      office's own code\n"
           "  --barcode           Japan Post's customer barcode data of a decided address\n"
           "                      (the code and the address number, {4}): a column\n"
           "                      after the status with --format=tsv, a field of a CSV\n"
           "                      list; with --address LINE --format=svg, the symbol at\n"
           "                      its printed size\n"
           "  --barcode-size=POINTS  the symbol's size, 8 to 11.5 points (default 10)\n"
           "  --split-address     with --csv-column, a decided address in its parts:\n"
           "                      prefecture, municipality, town area and the rest\n"
           "  --labels=LAYOUT     with --csv-column, the list's decided records printed as\n"
           "                      a PDF to standard output (a file or a pipe, never a\n"
           "                      terminal) on labels (a4-10, a4-12, a4-18, a4-21,\n"
           "                      a4-24, a4-44), postcard, postcard-horizontal or naga3\n"
           "  --company-column=N, --department-column=N, --honorific-column=N\n"
           "                      with --labels, the fields of the addressee's company,\n"
           "                      department and honorific (else guessed from a header)\n"
           "  --honorific=様|御中|none  様 after a name and 御中 after a company\n"
           "                      without one (the default), 御中 always, or none\n"
           "  --today-address     an old name printed as the address is today\n"
           "  --all-records       records not decided printed too (without a barcode)\n"
           "  --plain-paper       a card without the code's printed boxes: the code in\n"
           "                      full-width digits\n"
           "  --vertical-numbers=kanji|sideways  numbers written down a card in kanji\n"
           "                      (the default) or two digits side by side\n"
           "  --first-label=N     a sheet half used: the first page begins at its Nth\n"
           "                      label, counted along the rows\n"
           "  --offset=RIGHT,DOWN  a card's print moved right and down, -10 to 10 mm\n"
           "                      each, for a printer that feeds cards shifted\n"
           "  --encoding=utf-8|cp932  the encoding of a batch's input (by default UTF-8\n"
           "                      where it is valid UTF-8, else CP932)\n"
           "  --line-buffered     with --batch, write each query's lines as soon as it is\n"
           "                      answered (always so on a terminal)\n"
           "  --data-info         the data folder in use, its records and their sources\n"
           "  -h, --help          this help\n"
           "  --version           the version\n"
           "\n"
           "Exit status: 0 found, 1 nothing found, 2 failure or wrong arguments.\n"),
        {kCodeExamples, kLineForm, kAddressExample, kBarcodeExample});
}

std::string codeForms() {
    return format(tr("a postal code is 3 to 7 digits, with or without a hyphen after the third "
                     "and a leading postal mark: {1}"),
                  {kCodeExamples});
}

namespace {

Format formatNamed(std::string_view name) {
    if (name == "lines") {
        return Format::kLines;
    }
    if (name == "tsv") {
        return Format::kTsv;
    }
    if (name == "svg") {
        return Format::kSvg;
    }
    throw UsageError(format(tr("unknown format \"{1}\": use lines, tsv or svg"), {name}));
}

// A number as C reads it, whatever the locale's decimal sign; nothing
// where the text is not one number.
std::optional<double> plainNumber(std::string_view text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// A card's offset, RIGHT,DOWN in millimetres, each within 10.
std::pair<double, double> offset(const std::string& value) {
    const std::size_t comma = value.find(',');
    const std::optional<double> right = comma == std::string::npos
                                            ? std::nullopt
                                            : plainNumber(std::string_view(value).substr(0, comma));
    const std::optional<double> down = comma == std::string::npos
                                           ? std::nullopt
                                           : plainNumber(std::string_view(value).substr(comma + 1));
    if (!right || !down || !(std::abs(*right) <= 10) || !(std::abs(*down) <= 10)) {
        throw UsageError(
            format(tr("--offset needs RIGHT,DOWN in millimetres, -10 to 10 each (1.5,-0.5): {1}"),
                   {value}));
    }
    return {*right, *down};
}

// A symbol's size in points, as Japan Post allows it.
double barcodePoints(const std::string& value) {
    const std::optional<double> points = plainNumber(value);
    if (!points || !(*points >= engine::kSmallestBarcodePoints) ||
        !(*points <= engine::kLargestBarcodePoints)) {
        throw UsageError(
            format(tr("--barcode-size needs a size from 8 to 11.5 points: {1}"), {value}));
    }
    return *points;
}

// The barcode is a column of tsv or a list's field, or a symbol of one
// line: svg; the symbol's size goes with the symbol alone.
void checkBarcodeFormat(const Request& request, bool sizeGiven) {
    const bool svg = request.format == Format::kSvg;
    if (svg && !(request.barcode && request.mode == Mode::kAddress)) {
        throw UsageError(tr("--format=svg goes with --address LINE --barcode"));
    }
    if (sizeGiven && !svg) {
        throw UsageError(tr("--barcode-size goes with --format=svg"));
    }
    if (request.barcode && request.mode != Mode::kAddressList && request.format == Format::kLines) {
        throw UsageError(tr("--barcode goes with --format=tsv or --format=svg, or a CSV list"));
    }
}

// One field of a list, from 1, for the option named.
std::size_t fieldNumber(std::string_view option, const std::string& value) {
    const std::optional<std::int32_t> number = toInt32(fromUtf8(value));
    if (!number || *number < 1) {
        throw UsageError(format(tr("{1} needs a field number from 1: {2}"), {option, value}));
    }
    return static_cast<std::size_t>(*number);
}

// The fields of a list's address: 4, or 2,3,4 for an address a list keeps
// in several fields (prefecture, municipality, the rest), joined in the
// order given (3,1 where the street comes before the town).
std::vector<std::size_t> csvColumns(const std::string& value) {
    std::vector<std::size_t> columns;
    for (std::size_t from = 0;;) {
        const std::size_t comma = std::min(value.find(',', from), value.size());
        const std::optional<std::int32_t> number =
            toInt32(fromUtf8(std::string_view(value).substr(from, comma - from)));
        if (!number || *number < 1 ||
            std::ranges::find(columns, static_cast<std::size_t>(*number)) != columns.end()) {
            throw UsageError(
                format(tr("--csv-column needs field numbers from 1, each once (4, or 2,3,4): {1}"),
                       {value}));
        }
        columns.push_back(static_cast<std::size_t>(*number));
        if (comma == value.size()) {
            return columns;
        }
        from = comma + 1;
    }
}

// The options that shape a mode's answer, and the modes each means
// something in: any other combination is a usage error.
enum class Option {
    kData,
    kFormat,
    kFold,
    kCsvHeader,
    kCodeColumn,
    kNameColumn,
    kEncoding,
    kLineBuffered,
    kBarcode,
    kBarcodeSize,
    kSplitAddress,
    kLabels,
};

constexpr unsigned modes(std::initializer_list<Mode> list) {
    unsigned set = 0;
    for (const Mode mode : list) {
        set |= 1u << static_cast<unsigned>(mode);
    }
    return set;
}

constexpr unsigned kBatches = modes({Mode::kBatch, Mode::kAddressBatch, Mode::kAddressList});

struct OptionUse {
    Option option;
    std::string_view name;
    unsigned modes;
};

constexpr OptionUse kOptionUses[] = {
    {Option::kData, "--data",
     modes({Mode::kSearch, Mode::kCode, Mode::kAll, Mode::kAddress, Mode::kBatch,
            Mode::kAddressBatch, Mode::kAddressList, Mode::kDataInfo})},
    {Option::kFormat, "--format",
     modes({Mode::kSearch, Mode::kCode, Mode::kAll, Mode::kAddress, Mode::kBatch,
            Mode::kAddressBatch})},
    {Option::kFold, "--fold", modes({Mode::kSearch, Mode::kAll, Mode::kBatch})},
    {Option::kCsvHeader, "--csv-header", modes({Mode::kAddressList})},
    {Option::kCodeColumn, "--code-column", modes({Mode::kAddressList})},
    {Option::kNameColumn, "--name-column", modes({Mode::kAddressList})},
    {Option::kEncoding, "--encoding", kBatches},
    {Option::kLineBuffered, "--line-buffered", kBatches},
    {Option::kBarcode, "--barcode",
     modes({Mode::kAddress, Mode::kAddressBatch, Mode::kAddressList})},
    {Option::kBarcodeSize, "--barcode-size", modes({Mode::kAddress})},
    {Option::kSplitAddress, "--split-address", modes({Mode::kAddressList})},
    {Option::kLabels, "--labels", modes({Mode::kAddressList})},
};

// What --labels prints is chosen by its own options; what a list written
// back gets means nothing on paper.
void checkLabels(const Request& request, const std::vector<Option>& given,
                 const std::vector<std::string_view>& printing) {
    if (request.labels.empty()) {
        if (!printing.empty()) {
            throw UsageError(format(tr("{1} goes with --labels"), {printing.front()}));
        }
        return;
    }
    const print::Layout layout = *print::layoutNamed(request.labels);
    const std::size_t labels = layout.card ? 1 : layout.piecesPerPage();
    if (request.firstLabel < 1 || request.firstLabel > labels) {
        throw UsageError(format(tr("--first-label needs a label of the sheet, 1 to {1}"),
                                {std::to_string(labels)}));
    }
    for (const auto& [option, name] : {std::pair{Option::kBarcode, "--barcode"},
                                       std::pair{Option::kSplitAddress, "--split-address"},
                                       std::pair{Option::kLineBuffered, "--line-buffered"}}) {
        if (std::ranges::find(given, option) != given.end()) {
            throw UsageError(format(tr("{1} and {2} do not go together"), {name, "--labels"}));
        }
    }
}

// How a mode is asked for, to name it in a message.
std::string_view modeNamed(Mode mode) {
    switch (mode) {
        case Mode::kSearch:
            return "PREFECTURE KEYWORD";
        case Mode::kCode:
            return "--code";
        case Mode::kAll:
            return "--all";
        case Mode::kAddress:
            return "--address";
        case Mode::kBatch:
            return "--batch";
        case Mode::kAddressBatch:
            return "--batch --address";
        case Mode::kAddressList:
            return "--csv-column";
        case Mode::kDataInfo:
            return "--data-info";
        case Mode::kHelp:
            return "--help";
        case Mode::kVersion:
            return "--version";
    }
    return {};
}

// The fewest and the most operands a mode takes.
std::pair<std::size_t, std::size_t> operandCounts(Mode mode) {
    switch (mode) {
        case Mode::kSearch:
            return {2, 2};
        case Mode::kAll:
        case Mode::kAddress:
            return {1, 1};
        case Mode::kBatch:
        case Mode::kAddressBatch:
        case Mode::kAddressList:
            return {0, 1};
        case Mode::kCode:
        case Mode::kDataInfo:
        case Mode::kHelp:
        case Mode::kVersion:
            return {0, 0};
    }
    return {0, 0};
}

// The options of the command line that choose its mode.
struct ModeOptions {
    std::optional<Mode> alone;  // --code, --all, --batch, --data-info, --help, --version
    bool address = false;
    bool csvColumn = false;

    void choose(Mode mode) {
        if (alone && *alone != mode) {
            throw UsageError(
                tr("give one of --code, --all, --batch, --data-info, --help and --version"));
        }
        alone = mode;
    }

    Mode mode() const {
        if (csvColumn && !(alone == Mode::kBatch && address)) {
            throw UsageError(tr("--csv-column (and --csv-header) go with --batch --address"));
        }
        if (!address) {
            return alone.value_or(Mode::kSearch);
        }
        if (!alone) {
            return Mode::kAddress;
        }
        if (*alone != Mode::kBatch) {
            throw UsageError(tr("--address goes alone with a line, or with --batch"));
        }
        return csvColumn ? Mode::kAddressList : Mode::kAddressBatch;
    }
};

}  // namespace

Request parseCommandLine(std::span<char* const> argumentList) {
    Request request;
    ModeOptions modeOptions;
    std::vector<Option> given;
    std::optional<std::string> code;
    std::vector<std::string_view> printing;  // the options that go with --labels
    messages::OptionReader arguments(argumentList);
    while (const std::optional<messages::OptionReader::Option> option = arguments.next()) {
        const std::string_view name = option->name;
        const auto noValue = [&option] { messages::OptionReader::noValue(*option); };
        if (name == "--data") {
            given.push_back(Option::kData);
            request.dataDirectory = arguments.value(*option);
            if (request.dataDirectory.empty()) {
                throw UsageError(tr("--data needs a folder, not an empty name"));
            }
        } else if (name == "--format") {
            given.push_back(Option::kFormat);
            request.format = formatNamed(arguments.value(*option));
        } else if (name == "--code") {
            modeOptions.choose(Mode::kCode);
            code = arguments.value(*option);
        } else if (name == "--all") {
            noValue();
            modeOptions.choose(Mode::kAll);
        } else if (name == "--batch") {
            noValue();
            modeOptions.choose(Mode::kBatch);
        } else if (name == "--fold") {
            noValue();
            given.push_back(Option::kFold);
            request.fold = true;
        } else if (name == "--csv-column") {
            const std::string columns = arguments.value(*option);
            request.csvColumns = csvColumns(columns);
            modeOptions.csvColumn = true;
        } else if (name == "--code-column" || name == "--name-column") {
            const bool code = name == "--code-column";
            given.push_back(code ? Option::kCodeColumn : Option::kNameColumn);
            (code ? request.codeColumn : request.nameColumn) =
                fieldNumber(name, arguments.value(*option));
        } else if (name == "--csv-header") {
            noValue();
            given.push_back(Option::kCsvHeader);
            request.csvHeader = true;
        } else if (name == "--encoding") {
            given.push_back(Option::kEncoding);
            const std::string encoding = arguments.value(*option);
            if (encoding == "utf-8" || encoding == "UTF-8") {
                request.encoding = Encoding::kUtf8;
            } else if (encoding == "cp932" || encoding == "CP932") {
                request.encoding = Encoding::kCp932;
            } else {
                throw UsageError(
                    format(tr("unknown encoding \"{1}\": use utf-8 or cp932"), {encoding}));
            }
        } else if (name == "--address") {
            noValue();
            modeOptions.address = true;
        } else if (name == "--line-buffered") {
            noValue();
            given.push_back(Option::kLineBuffered);
            request.lineBuffered = true;
        } else if (name == "--barcode") {
            noValue();
            given.push_back(Option::kBarcode);
            request.barcode = true;
        } else if (name == "--barcode-size") {
            given.push_back(Option::kBarcodeSize);
            request.barcodePoints = barcodePoints(arguments.value(*option));
        } else if (name == "--split-address") {
            noValue();
            given.push_back(Option::kSplitAddress);
            request.splitAddress = true;
        } else if (name == "--labels") {
            given.push_back(Option::kLabels);
            request.labels = arguments.value(*option);
            if (!print::layoutNamed(request.labels)) {
                throw UsageError(
                    format(tr("unknown layout \"{1}\": use {2}"), {request.labels, layoutNames()}));
            }
        } else if (name == "--company-column" || name == "--department-column" ||
                   name == "--honorific-column") {
            printing.push_back(name);
            std::size_t& column = name == "--company-column"      ? request.piece.columns.company
                                  : name == "--department-column" ? request.piece.columns.department
                                                                  : request.piece.columns.honorific;
            column = fieldNumber(name, arguments.value(*option));
        } else if (name == "--honorific") {
            printing.push_back(name);
            const std::string honorific = arguments.value(*option);
            if (honorific == "様") {
                request.piece.honorific = engine::Honorific::kSama;
            } else if (honorific == "御中") {
                request.piece.honorific = engine::Honorific::kOnchu;
            } else if (honorific == "none") {
                request.piece.honorific = engine::Honorific::kNone;
            } else {
                throw UsageError(
                    format(tr("unknown honorific \"{1}\": use 様, 御中 or none"), {honorific}));
            }
        } else if (name == "--vertical-numbers") {
            printing.push_back(name);
            const std::string numbers = arguments.value(*option);
            if (numbers != "kanji" && numbers != "sideways") {
                throw UsageError(
                    format(tr("unknown numbers \"{1}\": use kanji or sideways"), {numbers}));
            }
            request.sidewaysNumbers = numbers == "sideways";
        } else if (name == "--first-label") {
            printing.push_back(name);
            // Checked against the sheet once the layout is known: 0 for no label.
            const std::optional<std::int32_t> label = toInt32(fromUtf8(arguments.value(*option)));
            request.firstLabel = label && *label >= 1 ? static_cast<std::size_t>(*label) : 0;
        } else if (name == "--offset") {
            printing.push_back(name);
            std::tie(request.offsetRight, request.offsetDown) = offset(arguments.value(*option));
        } else if (name == "--today-address" || name == "--all-records" ||
                   name == "--plain-paper") {
            noValue();
            printing.push_back(name);
            (name == "--today-address" ? request.piece.todayAddress
             : name == "--all-records" ? request.allRecords
                                       : request.plainPaper) = true;
        } else if (name == "--help" || name == "-h") {
            noValue();
            modeOptions.choose(Mode::kHelp);
        } else if (name == "--data-info") {
            noValue();
            modeOptions.choose(Mode::kDataInfo);
        } else if (name == "--version") {
            noValue();
            modeOptions.choose(Mode::kVersion);
        } else {
            throw UsageError(format(tr("unknown option {1}"), {option->argument}));
        }
    }
    request.operands = arguments.operands();

    if (request.csvHeader && !modeOptions.csvColumn) {
        throw UsageError(tr("--csv-header goes with --csv-column"));
    }
    if ((request.codeColumn != 0 || request.nameColumn != 0) && !modeOptions.csvColumn) {
        throw UsageError(tr("--code-column and --name-column go with --csv-column"));
    }
    request.mode = modeOptions.mode();
    // --help and --version answer whatever options come with them.
    const unsigned mode = 1u << static_cast<unsigned>(request.mode);
    const bool answeredAnyway = (modes({Mode::kHelp, Mode::kVersion}) & mode) != 0;
    for (const OptionUse& use : kOptionUses) {
        if (!answeredAnyway && std::ranges::find(given, use.option) != given.end() &&
            (use.modes & mode) == 0) {
            throw UsageError(
                format(tr("{1} and {2} do not go together"), {use.name, modeNamed(request.mode)}));
        }
    }
    if (!answeredAnyway) {
        checkBarcodeFormat(request, std::ranges::find(given, Option::kBarcodeSize) != given.end());
        checkLabels(request, given, printing);
    }
    const auto [fewest, most] = operandCounts(request.mode);
    if (request.operands.size() < fewest) {
        throw UsageError(tr("missing arguments"));
    }
    if (request.operands.size() > most) {
        throw UsageError(format(tr("too many arguments: {1}"), {request.operands[most]}));
    }
    const bool operandsAreText = (kBatches & mode) == 0;
    for (const std::string& operand : request.operands) {
        if (operandsAreText && !isValidUtf8(operand)) {
            throw UsageError(tr("an argument is not valid UTF-8: use a UTF-8 locale and terminal"));
        }
    }
    if (code) {
        if (!isValidUtf8(*code)) {
            throw UsageError(tr("an argument is not valid UTF-8: use a UTF-8 locale and terminal"));
        }
        const std::optional<std::u16string> digits = codeQuery(fromUtf8(*code));
        if (!digits) {
            throw UsageError("\"" + *code + "\": " + codeForms());
        }
        request.codeDigits = *digits;
    }
    return request;
}

}  // namespace zipsearch::cli
