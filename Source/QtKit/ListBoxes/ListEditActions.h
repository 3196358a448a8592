#pragma once

// Functions that edit a list widget's items, for the Remove, Up and Down
// buttons of dialogs (connected to their clicked signals). Each is bound to
// one list widget and does nothing once the list is gone. They run like a
// user's edit: the list's signals are not blocked. GUI thread only.

#include <functional>

class QListWidget;

namespace ov {

// Takes the current row's item out of the list and deletes it; nothing
// without a current row.
std::function<void()> MakeRemoveCurrentItemAction(QListWidget* list);
// With a current row r > 0, moves its item to r - 1, which becomes current.
std::function<void()> MakeMoveCurrentItemUpAction(QListWidget* list);
// With a current row r below the last row, moves its item to r + 1, which
// becomes current.
std::function<void()> MakeMoveCurrentItemDownAction(QListWidget* list);

} // namespace ov
