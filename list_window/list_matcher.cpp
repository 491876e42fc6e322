#include "list_window/list_matcher.h"

#include <utility>
#include <variant>

#include "engine/list_layout_guess.h"
#include "list_window/list_files.h"
#include "list_window/list_model.h"

using zipsearch::engine::ListDocument;
using zipsearch::engine::ListLayout;
using zipsearch::engine::ListRecords;
using zipsearch::engine::RecordMatch;

namespace {

// Records matched between two reports to the window: few enough that the
// table fills as it goes, many enough that reports cost nothing.
constexpr std::size_t kRecordsPerReport = 4096;

// A failure under a query, kept as the window shows it.
class FailureText : public zipsearch::engine::FailureSink {
public:
    void failed(const zipsearch::Failure& failure) override {
        text = QStringLiteral("郵便番号データを読めません: ") +
               QString::fromUtf8(zipsearch::toUtf8(failure.description()));
    }
    QString text;
};

}  // namespace

ListMatcher::ListMatcher(std::string dataDirectory, ListModel& model, QObject* parent)
    : QObject(parent),
      model_(model),
      indexes_(std::make_shared<zipsearch::engine::AddressIndexes>()),
      listThread_(dataDirectory, indexes_),
      lineThread_(std::move(dataDirectory), indexes_) {}

ListMatcher::~ListMatcher() = default;

template <typename Answer>
void ListMatcher::answer(std::uint64_t generation, Answer answer) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, answer = std::move(answer)]() mutable {
            if (generation == generation_) {
                answer();
            }
        },
        Qt::QueuedConnection);
}

void ListMatcher::open(const QString& path, const std::optional<ListLayout>& remembered) {
    // Read, checked and split into records on the list's thread: a long
    // list never holds up the window. The list open until then stays.
    const std::uint64_t generation = ++generation_;
    listThread_.cancel();
    matched_ = 0;
    model_.setMatching(true);
    listThread_.post([this, generation, path, remembered](zipsearch::engine::Engine& engine,
                                                          std::stop_token stop) {
        std::variant<std::string, ReadFailure> read = readListFile(path);
        if (const ReadFailure* failure = std::get_if<ReadFailure>(&read)) {
            answer(generation, [this, message = failure->message] { failed(message); });
            return;
        }
        auto records = std::make_shared<const ListRecords>(std::move(std::get<std::string>(read)));
        if (stop.stop_requested()) {
            return;
        }
        const ListLayout layout =
            remembered ? *remembered : zipsearch::engine::guessListLayout(engine, *records);
        // Made here, as long as a long list's records take to look through.
        auto document = std::make_shared<std::unique_ptr<ListDocument>>(
            std::make_unique<ListDocument>(records, layout));
        answer(generation, [this, path, document] {
            model_.setDocument(std::move(*document));
            emit listRead(path);
        });
        matchRecords(engine, stop, generation, records, layout, {});
    });
}

void ListMatcher::matchAgain() {
    const std::uint64_t generation = ++generation_;
    listThread_.cancel();
    const zipsearch::engine::ListDocument& document = *model_.document();
    zipsearch::engine::ChangedRecords changed;
    for (std::size_t record = 0; record < document.size(); ++record) {
        if (!document.changedFields(record).empty()) {
            changed.emplace(record, document.changedFields(record));
        }
    }
    matched_ = 0;
    model_.setMatching(true);
    listThread_.post(
        [this, generation, records = document.records(), layout = document.layout(),
         changed = std::move(changed)](zipsearch::engine::Engine& engine, std::stop_token stop) {
            matchRecords(engine, stop, generation, records, layout, changed);
        });
}

bool ListMatcher::matching() const {
    return model_.matching();
}

void ListMatcher::stop() {
    if (!model_.matching()) {
        return;
    }
    ++generation_;
    listThread_.cancel();
    model_.setMatching(false);
    model_.showAllRows();
}

// On the list's thread: the records in order, a batch at a time.
void ListMatcher::matchRecords(zipsearch::engine::Engine& engine, const std::stop_token& stop,
                               std::uint64_t generation,
                               const std::shared_ptr<const ListRecords>& records,
                               const ListLayout& layout,
                               const zipsearch::engine::ChangedRecords& changed) {
    FailureText failure;
    const std::size_t size = records->records().size();
    const auto report = [this, generation, size](zipsearch::engine::MatchedBatch batch) {
        const bool last = batch.first + batch.matches.size() == size;
        // Shared, not copied, wherever the queued call is copied.
        auto matches = std::make_shared<std::vector<RecordMatch>>(std::move(batch.matches));
        answer(generation, [this, generation, first = batch.first, matches, last] {
            batchArrived(generation, first, std::move(*matches), last);
        });
    };
    if (!zipsearch::engine::matchList(engine, *records, layout, changed, kRecordsPerReport, report,
                                      failure, stop)) {
        answer(generation, [this, message = failure.text] { failed(message); });
    }
}

void ListMatcher::batchArrived(std::uint64_t generation, std::size_t firstRecord,
                               std::vector<RecordMatch> matches, bool last) {
    matched_ = firstRecord + matches.size();
    model_.setMatches(firstRecord, std::move(matches));
    if (last) {
        model_.setMatching(false);
    }
    emit progressed();
    // A slot of progressed may have replaced the matching.
    if (last && generation == generation_) {
        emit listMatched();
    }
}

void ListMatcher::failed(const QString& message) {
    model_.setMatching(false);
    model_.showAllRows();
    emit matchingFailed(message);
}

void ListMatcher::matchEdit(MatchedEdit edit) {
    const bool header = edit.records && edit.layout.header && edit.record == 0;
    const zipsearch::Encoding encoding = model_.document()->encoding();
    lineThread_.post([this, header, encoding, edit = std::move(edit)](
                         zipsearch::engine::Engine& engine, std::stop_token) mutable {
        FailureText failure;
        edit.match =
            zipsearch::engine::matchRecord(engine, edit.records->records()[edit.record], header,
                                           edit.layout, encoding, edit.values, failure);
        edit.failure = failure.text;
        QMetaObject::invokeMethod(
            this, [this, edit = std::move(edit)] { emit editMatched(edit); }, Qt::QueuedConnection);
    });
}

void ListMatcher::matchLine(const QString& line) {
    const std::uint64_t serial = ++lineSerial_;
    lineThread_.post(
        [this, serial, line = zipsearch::fromUtf8(line.toStdString())](
            zipsearch::engine::Engine& engine, std::stop_token) {
            FailureText failure;
            std::optional<RecordMatch> match;
            if (!line.empty()) {
                match = zipsearch::engine::matchLine(engine, line, failure);
            }
            QMetaObject::invokeMethod(
                this,
                [this, serial, match = std::move(match)] {
                    if (serial == lineSerial_) {
                        emit lineMatched(match);
                    }
                },
                Qt::QueuedConnection);
        },
        EngineThread::Waiting::kLatestOnly);
}
