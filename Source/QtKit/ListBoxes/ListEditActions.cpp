#include "QtKit/ListBoxes/ListEditActions.h"

#include <QtCore/QPointer>
#include <QtWidgets/QListWidget>

namespace ov {

namespace {

// Moves the current row's item by the step (-1 or 1) when the target row
// exists, and makes the target row current.
void MoveCurrentItem(QListWidget* list, int step)
{
    const int row = list->currentRow();
    const int target = row + step;
    if (row < 0 || target < 0 || target >= list->count())
        return;
    QListWidgetItem* item = list->takeItem(row);
    list->insertItem(target, item);
    list->setCurrentRow(target);
}

} // namespace

std::function<void()> MakeRemoveCurrentItemAction(QListWidget* list)
{
    return [guard = QPointer<QListWidget>(list)] {
        if (guard == nullptr || guard->currentRow() < 0)
            return;
        delete guard->takeItem(guard->currentRow());
    };
}

std::function<void()> MakeMoveCurrentItemUpAction(QListWidget* list)
{
    return [guard = QPointer<QListWidget>(list)] {
        if (guard != nullptr)
            MoveCurrentItem(guard, -1);
    };
}

std::function<void()> MakeMoveCurrentItemDownAction(QListWidget* list)
{
    return [guard = QPointer<QListWidget>(list)] {
        if (guard != nullptr)
            MoveCurrentItem(guard, 1);
    };
}

} // namespace ov
