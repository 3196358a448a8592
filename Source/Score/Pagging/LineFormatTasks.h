#pragma once

// The page view's line-formatting tasks: the drags of a line's left and
// right indent handles and applying the page-setup templates. Each runs as
// the score document's progress task, so the document is busy while the
// worker changes the score (no painting or timer reads it meanwhile), and
// records into the context's recorder inside the transaction its caller
// opened; the caller lays the part out again and ends the transaction.
//
// Called on the GUI thread; the body runs on the task's worker. Layout
// units (1/360 mm), x on the context's current page.

#include "Score/Progress.h"

namespace ov {

class CPageTemplateList;
class ScoreContext;

// The document setting "Minimize reformating": with it on, the part's
// lines keep their measures across an indent drag.
constexpr unsigned kMinimizeReformattingSetting = 8251;

// The current line's left edge moves to x: its left indent becomes x - the
// page's left margin. With setting 8251 on a justifier keeps every line's
// measures; without it the score's recognition flag is recorded as 0 when
// set. Failed without a document, current page or line.
ETaskResult RunLeftIndentDrag(ScoreContext& context, int x);
// The same for the right edge: right indent = page width - right margin - x.
ETaskResult RunRightIndentDrag(ScoreContext& context, int x);
// The templates go to every part with allParts, else to the current part;
// each part keeps its lines' measures.
ETaskResult RunApplyPageTemplates(ScoreContext& context, const CPageTemplateList& templates, bool allParts);

} // namespace ov
