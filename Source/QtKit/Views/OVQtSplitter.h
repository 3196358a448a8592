#pragma once

// OVQtSplitter: the widget of a splitter window (CSplitterWnd). A QSplitter
// with a meta object of its own, so that style sheets and code can tell the
// splitter windows' widgets from other splitters; it adds no behaviour.
// GUI thread only.

#include <QtWidgets/QSplitter>

namespace ov {

class OVQtSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit OVQtSplitter(Qt::Orientation orientation, QWidget* parent = nullptr);
};

} // namespace ov
