#pragma once

// The splitter widget of a splitter window and the operations that divide
// it, built by the Qt user-interface kit (QtKit/), which the framework may
// not include: the services are declared here and implemented by the kit.
// GUI thread only.

class QSplitter;

namespace ov {

// A new splitter widget of the kit ("ov::OVQtSplitter") without parent,
// stacking its panes one above the other (Qt::Vertical). Owned by the caller
// until a layout or parent takes it.
QSplitter* AfxCreateSplitterWidget();

// The first pane's share of the first two panes' sizes; 1.0 when both are 0
// or there are fewer than two panes.
float AfxGetSplitterRatio(const QSplitter* pSplitter);

// Divides the splitter's length (its width when horizontal, else its height)
// into (length * ratio, truncated) for the first pane and the rest for the
// second. The caller limits the ratio.
void AfxSetSplitterRatio(QSplitter* pSplitter, float ratio);

} // namespace ov
