#include "list_window/list_edits.h"

#include <QUndoStack>
#include <optional>
#include <string>
#include <utility>

#include "list_window/layout_bar.h"
#include "list_window/list_commands.h"
#include "list_window/list_model.h"

using zipsearch::engine::AddressStatus;
using zipsearch::engine::ListDocument;
using zipsearch::engine::RecordMatch;

ListEdits::ListEdits(ListModel& model, ListMatcher& matcher, QUndoStack& undoStack, QObject* parent)
    : QObject(parent), model_(model), matcher_(matcher), undoStack_(undoStack) {
    connect(&model_, &ListModel::fieldEdited, this, &ListEdits::fieldEdited);
    connect(&model_, &ListModel::codeChosen, this, &ListEdits::codeChosen);
    connect(&matcher_, &ListMatcher::editMatched, this, &ListEdits::editMatched);
}

void ListEdits::fieldEdited(std::size_t record, std::size_t column, const QString& value) {
    const ListDocument& document = *model_.document();
    const std::string utf8 = value.toStdString();
    if (!zipsearch::engine::encodable(utf8, document.encoding())) {
        emit refused(QStringLiteral("「%1」には %2 で書けない文字があります。")
                         .arg(value, encodingName(document.encoding())));
        return;
    }
    if (document.field(record, column) == utf8) {
        return;
    }
    // The record's own value, written again, is no change.
    MatchedEdit edit;
    edit.records = document.records();
    edit.record = record;
    edit.column = column;
    if (document.ownField(record, column) != utf8) {
        edit.value = utf8;
    }
    edit.layout = document.layout();
    edit.values = zipsearch::engine::withValue(document.changedFields(record), column, edit.value);
    matcher_.matchEdit(std::move(edit));
}

void ListEdits::editMatched(const MatchedEdit& edit) {
    const ListDocument* document = model_.document();
    if (document == nullptr || document->records() != edit.records) {
        return;  // another list is open now
    }
    if (!edit.match) {
        emit refused(edit.failure);
        return;
    }
    // A record whose values or layout changed meanwhile (two quick edits, a
    // new layout) is matched again with them: an edit is never lost, nor
    // kept with the match of other values.
    const zipsearch::engine::FieldValues now =
        zipsearch::engine::withValue(document->changedFields(edit.record), edit.column, edit.value);
    if (now != edit.values || document->layout() != edit.layout) {
        const std::optional<std::string> value =
            edit.value ? edit.value : document->ownField(edit.record, edit.column);
        fieldEdited(edit.record, edit.column, QString::fromStdString(value.value_or("")));
        return;
    }
    // The list's matching has yet to reach the record: the edit waits for
    // its match, so that undoing it gives that match back.
    if (model_.matching() && document->match(edit.record) == nullptr) {
        pending_.push_back(edit);
        return;
    }
    undoStack_.push(
        new EditFieldCommand(model_, edit.record, edit.column, edit.value, *edit.match));
}

void ListEdits::takePending() {
    std::vector<MatchedEdit> pending = std::exchange(pending_, {});
    for (const MatchedEdit& edit : pending) {
        editMatched(edit);
    }
}

void ListEdits::takeFoundCodes(const std::vector<std::size_t>& records) {
    const ListDocument* document = model_.document();
    if (document == nullptr || model_.matching() || document->layout().codeColumn == 0) {
        return;
    }
    std::vector<std::pair<std::size_t, std::string>> taken;
    for (const std::size_t record : records) {
        const RecordMatch* match = document->match(record);
        if (match != nullptr && match->status == AddressStatus::kCodeDiffers &&
            !match->code.empty() && document->chosenCode(record) != match->code) {
            taken.emplace_back(record, match->code);
        }
    }
    if (taken.empty()) {
        emit told(QStringLiteral("選んだ行に郵便番号相違の行はありません"));
        return;
    }
    undoStack_.beginMacro(QStringLiteral("見つかった郵便番号にする"));
    for (auto& [record, code] : taken) {
        undoStack_.push(new ChooseCodeCommand(model_, record, std::move(code)));
    }
    undoStack_.endMacro();
}

void ListEdits::takeRevisedAddresses(const std::vector<std::size_t>& records) {
    const ListDocument* document = model_.document();
    if (document == nullptr || model_.matching()) {
        return;
    }
    std::vector<std::pair<std::size_t, std::string>> taken;
    for (const std::size_t record : records) {
        if (const RecordMatch* match = document->match(record)) {
            if (std::string revised = zipsearch::engine::revisedAddress(*match); !revised.empty()) {
                taken.emplace_back(record, std::move(revised));
            }
        }
    }
    if (taken.empty()) {
        emit told(QStringLiteral("選んだ行に旧地名・要確認の行はありません"));
        return;
    }
    const std::vector<std::size_t> columns = document->layout().columns;
    for (const auto& [record, revised] : taken) {
        fieldEdited(record, columns.front(), QString::fromStdString(revised));
        for (std::size_t i = 1; i < columns.size(); ++i) {
            fieldEdited(record, columns[i], QString());
        }
    }
}

void ListEdits::codeChosen(std::size_t record, const QString& code) {
    if (model_.document()->chosenCode(record) == code.toStdString()) {
        return;
    }
    undoStack_.push(new ChooseCodeCommand(model_, record, code.toStdString()));
}
