#include "list_window/list_commands.h"

#include "list_window/list_model.h"

namespace {

// The value a user gave a field, if any.
std::optional<std::string> givenValue(const zipsearch::engine::ListDocument& document,
                                      std::size_t record, std::size_t column) {
    const std::string* value = zipsearch::engine::valueOf(document.changedFields(record), column);
    return value == nullptr ? std::nullopt : std::optional(*value);
}

}  // namespace

ChooseCodeCommand::ChooseCodeCommand(ListModel& model, std::size_t record,
                                     std::optional<std::string> code)
    : QUndoCommand(QStringLiteral("郵便番号の選択")),
      model_(model),
      record_(record),
      before_(model.document()->chosenCode(record)),
      after_(std::move(code)) {}

void ChooseCodeCommand::undo() {
    model_.choose(record_, before_);
}

void ChooseCodeCommand::redo() {
    model_.choose(record_, after_);
}

EditFieldCommand::EditFieldCommand(ListModel& model, std::size_t record, std::size_t column,
                                   std::optional<std::string> value,
                                   zipsearch::engine::RecordMatch match)
    : QUndoCommand(QStringLiteral("住所の書き換え")),
      model_(model),
      record_(record),
      column_(column),
      beforeValue_(givenValue(*model.document(), record, column)),
      beforeMatch_(model.document()->match(record) != nullptr
                       ? std::optional(*model.document()->match(record))
                       : std::nullopt),
      afterValue_(std::move(value)),
      afterMatch_(std::move(match)) {}

void EditFieldCommand::undo() {
    model_.setField(record_, column_, beforeValue_, beforeMatch_);
}

void EditFieldCommand::redo() {
    model_.setField(record_, column_, afterValue_, afterMatch_);
}
