#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <vector>

#include "list_window/list_matcher.h"

class ListModel;
class QUndoStack;

// A user's changes to an open list, each one step to undo: a field written
// (its record matched again, off the window's thread, with the record's
// values as they are when the match is applied), a code chosen among the
// candidates, the codes found taken into the list's own code column. An
// edit matched before the list's matching reached its record waits for it.
class ListEdits : public QObject {
    Q_OBJECT

public:
    ListEdits(ListModel& model, ListMatcher& matcher, QUndoStack& undoStack,
              QObject* parent = nullptr);

    // The code the address gave, taken into the list's own code column for
    // each of the records whose code differs.
    void takeFoundCodes(const std::vector<std::size_t>& records);
    // The address an old name has today, or the one a slip was read as,
    // written into the list's address for each of the records that have
    // one: in the address's first column, its other columns emptied.
    void takeRevisedAddresses(const std::vector<std::size_t>& records);
    // The edits waiting for the list's matching, taken where it has reached
    // their record, or all once it has stopped.
    void takePending();

signals:
    // An edit that cannot be made, and why: for a message box.
    void refused(const QString& message);
    // A word for the status bar.
    void told(const QString& message);

private:
    void fieldEdited(std::size_t record, std::size_t column, const QString& value);
    void editMatched(const MatchedEdit& edit);
    void codeChosen(std::size_t record, const QString& code);

    ListModel& model_;
    ListMatcher& matcher_;
    QUndoStack& undoStack_;
    std::vector<MatchedEdit> pending_;
};
