#pragma once

#include <QUndoCommand>
#include <optional>
#include <string>

#include "engine/list_document.h"

class ListModel;

// A code a user chose among a record's candidates (or gave back: nothing).
class ChooseCodeCommand : public QUndoCommand {
public:
    ChooseCodeCommand(ListModel& model, std::size_t record, std::optional<std::string> code);
    void undo() override;
    void redo() override;

private:
    ListModel& model_;
    std::size_t record_;
    std::optional<std::string> before_;
    std::optional<std::string> after_;
};

// A value a user wrote in a field of a record's address, with what
// matching the record again gave; undone, the record is as it was, match
// and all.
class EditFieldCommand : public QUndoCommand {
public:
    EditFieldCommand(ListModel& model, std::size_t record, std::size_t column,
                     std::optional<std::string> value, zipsearch::engine::RecordMatch match);
    void undo() override;
    void redo() override;

private:
    ListModel& model_;
    std::size_t record_;
    std::size_t column_;
    std::optional<std::string> beforeValue_;
    std::optional<zipsearch::engine::RecordMatch> beforeMatch_;  // none: not matched yet
    std::optional<std::string> afterValue_;
    zipsearch::engine::RecordMatch afterMatch_;
};
