#pragma once

// Operations with which the splitter windows turn and divide their two-pane
// QSplitter. GUI thread only.

class QSplitter;

namespace ov {

// Orientation codes of the splitter windows.
constexpr int kSplitterStacked = 1;    // panes one above the other
constexpr int kSplitterSideBySide = 2; // panes side by side

// Turns the splitter to the code's orientation and swaps its two panes; no
// change when it already has that orientation, for an unknown code or for a
// splitter without two panes.
void SetSplitterOrientation(QSplitter* splitter, int code);
// The first pane's share of the first two panes' sizes; 1.0 when both are 0
// or the splitter has fewer than two panes.
float GetSplitterRatio(const QSplitter* splitter);
// Divides the splitter's length (width when horizontal, else height) into
// (length * ratio, truncated) and the rest. The caller limits the ratio.
void SetSplitterRatio(QSplitter* splitter, float ratio);

} // namespace ov
