#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/address_list.h"
#include "list_window/engine_thread.h"

class ListModel;

// A field a user wrote, with the record's values and the list's layout as
// they were then, and the record's match with them.
struct MatchedEdit {
    std::shared_ptr<const zipsearch::engine::ListRecords> records;
    std::size_t record = 0;
    std::size_t column = 0;
    std::optional<std::string> value;  // none: the record's own value again
    zipsearch::engine::ListLayout layout;
    zipsearch::engine::FieldValues values;
    std::optional<zipsearch::engine::RecordMatch> match;
    QString failure;  // why there is no match
};

// The list window's matching, off the window's thread: a list read, laid
// out and matched a batch at a time into the model, a record matched again
// after an edit, and the line typed last. It runs two engine threads that
// share one set of address indexes: the list's, and the line's (edits and
// the line box), so that a line typed is answered while a long list is
// matched. Answers to work that has been replaced (another list, matching
// stopped, a line typed further) never leave it.
class ListMatcher : public QObject {
    Q_OBJECT

public:
    ListMatcher(std::string dataDirectory, ListModel& model, QObject* parent = nullptr);
    ~ListMatcher() override;

    // Reads the file, lays it out (as remembered, or guessed) and matches it.
    void open(const QString& path, const std::optional<zipsearch::engine::ListLayout>& remembered);
    // Matches the model's list again, in its layout, with the user's changes.
    void matchAgain();
    // Stops matching the list; the matches so far stay.
    void stop();
    bool matching() const;

    // The records matched of the list being matched.
    std::size_t matched() const { return matched_; }

    // Matches edit's record with edit's values, on the line's thread.
    void matchEdit(MatchedEdit edit);
    void matchLine(const QString& line);

signals:
    // The list has been read and laid out, and is the model's document.
    void listRead(const QString& path);
    // Another batch of matches is in the model.
    void progressed();
    void listMatched();
    void matchingFailed(const QString& message);
    void editMatched(const MatchedEdit& edit);
    void lineMatched(const std::optional<zipsearch::engine::RecordMatch>& match);

private:
    void matchRecords(zipsearch::engine::Engine& engine, const std::stop_token& stop,
                      std::uint64_t generation,
                      const std::shared_ptr<const zipsearch::engine::ListRecords>& records,
                      const zipsearch::engine::ListLayout& layout,
                      const zipsearch::engine::ChangedRecords& changed);
    void batchArrived(std::uint64_t generation, std::size_t firstRecord,
                      std::vector<zipsearch::engine::RecordMatch> matches, bool last);
    void failed(const QString& message);
    // Runs on this object's thread, unless the matching it belongs to was
    // replaced meanwhile.
    template <typename Answer>
    void answer(std::uint64_t generation, Answer answer);

    ListModel& model_;
    std::uint64_t generation_ = 0;
    std::uint64_t lineSerial_ = 0;
    std::size_t matched_ = 0;
    std::shared_ptr<zipsearch::engine::AddressIndexes> indexes_;
    // Last: stopped and joined before anything their jobs post to goes.
    EngineThread listThread_;
    EngineThread lineThread_;
};
