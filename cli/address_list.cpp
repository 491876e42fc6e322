#include "cli/address_list.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "cli/batch.h"
#include "engine/engine.h"
#include "messages/messages.h"
#include "runtime/csv_records.h"

namespace zipsearch::cli {
namespace {

using messages::format;
using messages::tr;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The whole of a file, or of standard input for "-"; nothing, after a
// message, when it cannot be read.
std::optional<std::string> readAll(const std::string& path) {
    using FilePointer = std::unique_ptr<std::FILE, decltype(&std::fclose)>;
    FilePointer opened(nullptr, &std::fclose);
    std::FILE* file = stdin;
    const std::string name = path == "-" ? tr("standard input") : path;
    if (path != "-") {
        opened.reset(std::fopen(path.c_str(), "rb"));
        file = opened.get();
    }
    std::string bytes;
    if (file != nullptr) {
        char buffer[1 << 16];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            bytes.append(buffer, n);
        }
    }
    if (file == nullptr || std::ferror(file)) {
        const int error = errno;
        report(format(tr("cannot read {1}: {2}"), {name, messages::reason(error)}));
        return std::nullopt;
    }
    return bytes;
}

// The code as people write it, NNN-NNNN.
std::string shownCode(FileTextView zip) {
    std::string code = toUtf8(zip);
    return code.substr(0, 3) + "-" + code.substr(3);
}

// An address's candidates as a list shows them: the first one's code, and
// how many distinct codes there are.
class ListedCodes : public engine::AnswerSink {
public:
    void found(const ZipRecord& record, const engine::AddressDetail*) override {
        if (first.empty()) {
            first = shownCode(record.zip);
        }
        distinct_.emplace(record.zip);
    }
    std::size_t count() const { return distinct_.size(); }

    std::string first;

private:
    std::set<std::u16string> distinct_;
};

// The data failing under a list stops it: every record after would fail
// the same way.
class ListFailure : public engine::FailureSink {
public:
    void failed(const Failure& failure) override { report(describe(failure)); }
};

}  // namespace

LookupOutcome annotateAddressList(const std::string& directory, const AddressList& list,
                                  StandardOutput& out) {
    const std::optional<std::string> read = readAll(list.path);
    if (!read) {
        return LookupOutcome::kFailed;
    }
    engine::Engine engine(directory, engine::Engine::Queries::kManyAddressLines);
    ListFailure failure;
    if (!engine.open(failure)) {
        return LookupOutcome::kFailed;
    }
    std::string_view bytes = *read;
    if (bytes.starts_with(kByteOrderMark)) {
        out.put(kByteOrderMark);
        bytes.remove_prefix(kByteOrderMark.size());
    }
    const Encoding encoding =
        bytes.data() != read->data() ? Encoding::kUtf8 : encodingOf(bytes, list.encoding);

    std::size_t records = 0;
    std::size_t decided = 0;
    std::size_t ambiguous = 0;
    CsvReader reader(bytes);
    CsvRecord record;
    for (bool first = true; reader.next(record); first = false) {
        out.put(record.text);
        if (first && list.header) {
            for (const char* name : {"郵便番号", "候補数"}) {
                out.put(',');
                out.put(encodeText(name, encoding));
            }
            out.put(record.lineEnd);
            continue;
        }
        // A blank line is no record: it comes back as it was, uncounted.
        if (record.text.empty()) {
            out.put(record.lineEnd);
            continue;
        }
        ++records;
        std::string code;
        std::size_t codes = 0;
        if (record.fields.size() < list.column) {
            report(format(tr("line {1}: {2} fields, where the address is field {3}"),
                          {std::to_string(record.line), std::to_string(record.fields.size()),
                           std::to_string(list.column)}));
        } else if (const std::optional<Text> text =
                       decodeText(csvFieldValue(record.fields[list.column - 1]), encoding)) {
            ListedCodes listed;
            if (!engine.run(engine::AddressQuery{*text}, listed, failure)) {
                return LookupOutcome::kFailed;
            }
            code = std::move(listed.first);
            codes = listed.count();
        } else {
            report(format(tr("line {1}: the address is not text in the list's encoding"),
                          {std::to_string(record.line)}));
        }
        decided += codes == 1;
        ambiguous += codes > 1;
        out.put(',');
        out.put(code);
        out.put(',');
        out.put(std::to_string(codes));
        out.put(record.lineEnd);
    }
    const std::size_t notFound = records - decided - ambiguous;
    std::string summary = format(tr("{1} records: {2} decided, {3} ambiguous, {4} not found"),
                                 {std::to_string(records), std::to_string(decided),
                                  std::to_string(ambiguous), std::to_string(notFound)});
    // An encoding the program chose is said, so that a list read the wrong
    // way is seen for what it is.
    if (list.encoding == Encoding::kDetect) {
        summary += format(tr("; read as {1}, as its bytes showed (--encoding to choose)"),
                          {encoding == Encoding::kUtf8 ? std::string_view("UTF-8")
                                                       : std::string_view("Shift_JIS (CP932)")});
    }
    report(summary);
    return decided == records ? LookupOutcome::kFound : LookupOutcome::kNotFound;
}

}  // namespace zipsearch::cli
