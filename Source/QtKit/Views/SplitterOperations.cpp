/*
 * Turns a splitter while exchanging its first two panes, and reads or sets how its length is
 * divided.
 */
#include "QtKit/Views/SplitterOperations.h"

#include <QtWidgets/QSplitter>

namespace ov {

void SetSplitterOrientation(QSplitter* splitter, int code)
{
    if (splitter == nullptr || (code != kSplitterStacked && code != kSplitterSideBySide))
        return;
    const Qt::Orientation orientation = code == kSplitterStacked ? Qt::Vertical : Qt::Horizontal;
    if (splitter->orientation() == orientation || splitter->count() < 2)
        return;
    splitter->setOrientation(orientation);
    // replaceWidget refuses a widget that is already in the splitter, so the placeholder holds
    // slot 0 while the first pane moves to slot 1. The last replacement releases it without a
    // parent, hence the delete.
    auto* placeholder = new QWidget;
    QWidget* first = splitter->replaceWidget(0, placeholder);
    QWidget* second = splitter->replaceWidget(1, first);
    splitter->replaceWidget(0, second);
    delete placeholder;
}

float GetSplitterRatio(const QSplitter* splitter)
{
    const QList<int> sizes = splitter != nullptr ? splitter->sizes() : QList<int>();
    if (sizes.size() < 2 || sizes[0] + sizes[1] == 0)
        return 1.0F;
    return static_cast<float>(sizes[0]) / static_cast<float>(sizes[0] + sizes[1]);
}

void SetSplitterRatio(QSplitter* splitter, float ratio)
{
    if (splitter == nullptr)
        return;
    const int total = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    // Length 301 at ratio 0.5 gives 150 and 151: the subtraction keeps the truncated pixel.
    const int first = static_cast<int>(static_cast<float>(total) * ratio);
    splitter->setSizes({first, total - first});
}

} // namespace ov
