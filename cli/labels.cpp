/*
 * Turns an address list into a PDF of labels. The list is read whole, matchList matches it against
 * the data in batches, and the take callback makes a mail piece of each accepted record, which
 * PieceSheets puts on the pages. The list's first record settles the shape and the addressee
 * columns, which the callback keeps for the later ones. Counters gathered on the way feed the
 * closing summary and the outcome, and the output counts as good only once finish() has succeeded.
 */
#include "cli/labels.h"

#include <QPdfWriter>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/address_list.h"
#include "cli/batch.h"
#include "engine/address_list.h"
#include "engine/engine.h"
#include "engine/mail_piece.h"
#include "messages/messages.h"
#include "print/piece_sheets.h"

namespace zipsearch::cli {
namespace {

using messages::format;
using messages::tr;

// The addressee's columns asked for, and those a header names for the rest.
engine::AddresseeColumns addresseeColumns(const Request& request, const CsvRecord& header,
                                          Encoding encoding) {
    engine::AddresseeColumns columns = request.piece.columns;
    // The request holds the name column in a field of its own, which replaces whatever
    // piece.columns had.
    columns.name = request.nameColumn;
    if (!request.csvHeader) {
        return columns;
    }
    std::vector<std::string> names;
    // Columns count from 1, which leaves 0 to mean that none was given. An unreadable field
    // becomes an empty name instead of being skipped, so that positions in names still match the
    // columns.
    for (std::size_t column = 1; column <= header.fields.size(); ++column) {
        names.push_back(toUtf8(engine::fieldText(header, column, encoding).value_or(Text())));
    }
    const engine::AddresseeColumns guessed = engine::guessAddresseeColumns(names);
    for (auto member :
         {&engine::AddresseeColumns::name, &engine::AddresseeColumns::company,
          &engine::AddresseeColumns::department, &engine::AddresseeColumns::honorific}) {
        // A column the user gave wins over the guess: with name 3 given and company 0, a guess of
        // name 1 and company 2 yields 3 and 2.
        if (columns.*member == 0) {
            columns.*member = guessed.*member;
        }
    }
    return columns;
}

}  // namespace

Outcome printLabels(const std::string& directory, const Request& request, QIODevice& out) {
    const std::string path = request.operands.empty() ? "-" : request.operands[0];
    const std::optional<std::string> read = readList(path);
    if (!read) {
        return Outcome::kFailed;
    }
    // The name has to be one that layoutNamed knows, since the result is dereferenced at once.
    const print::Layout layout = *print::layoutNamed(request.labels);
    const engine::ListLayout listLayout{request.csvColumns, request.csvHeader, request.encoding,
                                        request.codeColumn, request.nameColumn};
    // Settled once from the whole list, so that kDetect cannot come out differently from one
    // record to the next.
    const Encoding encoding = encodingOf(*read, request.encoding);

    QPdfWriter pdf(&out);
    pdf.setCreator(QStringLiteral("zipsearch-cli"));
    pdf.setTitle(QString::fromStdString(request.labels));
    pdf.setResolution(print::kPdfDotsPerInch);
    const print::PrintOptions options{request.sidewaysNumbers ? print::VerticalNumbers::kSideways
                                                              : print::VerticalNumbers::kKanji,
                                      !request.plainPaper, request.offsetRight, request.offsetDown};
    // The request counts labels from 1 and the sheets from 0, so a firstLabel of 1 passes 0.
    print::PieceSheets sheets(pdf, layout, options, request.firstLabel - 1);

    engine::Engine engine(directory, engine::Engine::Queries::kManyAddressLines);
    ReportedFailures failure;
    engine::PieceChoices choices = request.piece;
    engine::ListShape shape;
    std::size_t printed = 0;
    std::size_t leftOut = 0;
    std::size_t cramped = 0;         // printed at the smallest size, and still past their room
    std::size_t withoutRoom = 0;     // a barcode the label has no room for
    std::size_t withoutBarcode = 0;  // printed without one: not decided, or a municipality's code
    const auto take = [&](engine::MatchedBatch batch) {
        for (std::size_t i = 0; i < batch.matches.size(); ++i) {
            const CsvRecord& record = batch.records[i];
            const engine::RecordMatch& match = batch.matches[i];
            // True only for the first record of the whole list, not of each batch: with
            // batch.first at 64, i = 0 gives 64. It has to come before the counts() test, which
            // may skip this record, because savedChoice and mailPiece need shape and
            // choices.columns for the records that follow.
            if (batch.first + i == 0) {
                shape = engine::listShape(record, request.csvHeader, encoding);
                choices.columns = addresseeColumns(request, record, encoding);
            }
            if (!match.counts()) {
                continue;
            }
            const std::string line = std::to_string(record.line);
            const std::optional<std::string> chosen =
                engine::savedChoice(record, listLayout, shape, encoding);
            const engine::Unprintable why = engine::whyUnprintable(match, chosen);
            // --all-records lets an undecided record through, but not one without an address.
            if (why == engine::Unprintable::kNotAddress ||
                (why == engine::Unprintable::kNotDecided && !request.allRecords)) {
                ++leftOut;
                report(format(tr("line {1}: not printed: {2}"),
                              {line, why == engine::Unprintable::kNotAddress
                                         ? std::string_view(tr("no address"))
                                         : engine::listStatusName(match.status)}));
                continue;
            }
            const engine::MailPiece piece =
                engine::mailPiece(record, match, chosen, listLayout, encoding, choices);
            const print::PieceOutcome outcome = sheets.add(piece);
            ++printed;
            if (!outcome.fits) {
                ++cramped;
                report(format(tr("line {1}: does not fit at the smallest readable size: check it "
                                 "before it is mailed"),
                              {line}));
            }
            // A piece that has no barcode data and one whose barcode found no room are counted
            // apart, so a piece adds to one of the two at most.
            if (piece.barcode.data.empty()) {
                ++withoutBarcode;
            } else if (!outcome.barcode) {
                ++withoutRoom;
            }
        }
    };
    const bool matched = engine::matchList(engine, *read, listLayout, 64, take, failure,
                                           engine::Candidates::kFirstAddress);
    // finish() stands first so that it runs even after the matching failed; the other way round,
    // || would skip it.
    if (!sheets.finish() || !matched) {
        return Outcome::kFailed;
    }
    std::string said = format(tr("{1} printed on {2} pages ({3}), {4} not printed"),
                              {std::to_string(printed), std::to_string(sheets.pages()),
                               request.labels, std::to_string(leftOut)});
    if (leftOut > 0) {
        said += tr(" (--all-records prints them)");
    }
    said += format(tr("; without a barcode: {1} not decided or a municipality's code, {2} with "
                      "no room for it on the label"),
                   {std::to_string(withoutBarcode), std::to_string(withoutRoom)});
    if (cramped > 0) {
        said += format(tr("; {1} past their room"), {std::to_string(cramped)});
    }
    report(said);
    // Missing barcodes do not matter here: 10 printed, 2 of them without one, is still kFound,
    // while a single record left out or cramped makes it kNotFound.
    return leftOut == 0 && cramped == 0 ? Outcome::kFound : Outcome::kNotFound;
}

}  // namespace zipsearch::cli
