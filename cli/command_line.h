#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/record_writer.h"
#include "engine/mail_piece.h"
#include "messages/options.h"
#include "runtime/input_encoding.h"

namespace zipsearch::cli {

// What the command line is asked to do: every use it has, one each.
enum class Mode {
    kSearch,        // PREFECTURE KEYWORD, the window's search
    kCode,          // --code CODE
    kAll,           // --all KEYWORD
    kAddress,       // --address LINE
    kBatch,         // --batch [FILE]: one query a line
    kAddressBatch,  // --batch --address [FILE]: one address line a line
    kAddressList,   // --batch --address --csv-column=N [FILE]: a CSV list
    kDataInfo,      // --data-info
    kHelp,          // --help
    kVersion,       // --version
};

struct Request {
    Mode mode = Mode::kSearch;
    std::string dataDirectory;  // empty: the program's own folder
    Format format = Format::kLines;
    bool lineBuffered = false;              // a batch writes each query's lines when it is answered
    Encoding encoding = Encoding::kDetect;  // of a batch's input
    std::vector<std::size_t> csvColumns;    // of an address list: the address's fields, in order
    bool csvHeader = false;                 // --csv-header: its first record names the columns
    std::size_t codeColumn = 0;             // --code-column: its field of postal codes; 0 none
    std::size_t nameColumn = 0;             // --name-column: its field of addressees; 0 none
    bool fold = false;          // --fold: keyword searches fold the keyword and the records
    bool barcode = false;       // --barcode: the customer barcode's data, or its symbol
    double barcodePoints = 10;  // --barcode-size: the symbol's size in points
    bool splitAddress = false;  // --split-address: a list gets the address in its parts
    // --labels: the list's records printed on this layout's paper, a PDF;
    // empty: the list is written back.
    std::string labels;
    engine::PieceChoices piece;  // --name-column, --company-column... --honorific, --today-address
    bool allRecords = false;     // --all-records: those not decided are printed too
    bool plainPaper = false;     // --plain-paper: a card without the code's printed boxes
    bool sidewaysNumbers = false;  // --vertical-numbers=sideways: 縦中横, not kanji
    std::size_t firstLabel = 1;    // --first-label: a half-used sheet's first label left, from 1
    double offsetRight = 0;        // --offset: a card's words moved right and down (mm)
    double offsetDown = 0;
    std::vector<std::string> operands;
    std::u16string codeDigits;  // --code's digits, as data files hold them
};

// Arguments that do not make a request; what() says what is wrong, in the
// user's language.
using messages::UsageError;

// As GNU tools take them: options anywhere among the operands, a value in
// the next argument or after "=" (--data=DIR), "--" ending the options for
// an operand that begins with "-". Operands must be UTF-8. An option that
// means nothing in the mode asked for (--fold with --code) is a usage
// error naming both.
Request parseCommandLine(std::span<char* const> arguments);

// The usage, for --help.
std::string usage();

// What a code looks like, for a message about one that is not.
std::string codeForms();

}  // namespace zipsearch::cli
