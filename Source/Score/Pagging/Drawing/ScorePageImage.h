#pragma once

// The laid-out pages of a score drawn as they print: the drawing path of
// printing and PDF output, of the render-score-page tool and of the tests'
// rendered pages. The thread that owns the score; the notation font must be
// registered.

#include <QImage>

namespace ov {

class CDC;
class CENFPage;
class CScore;
class CScoreDrawContext;

// Lays the score out and makes the drawing context ready to print at `dpi`:
// the score's document settings, the scale dpi x 100 / 9144 (layout units
// per inch), every page at the origin (printing mode 4) and the score's
// pages registered with it.
void PrepareScorePrinting(CScore& score, CScoreDrawContext& dc, int dpi);

// Draws the page with the prepared context on the device context as it
// prints: plain black unless the application setting "Print colors" (1539)
// is on.
void PrintScorePage(CScoreDrawContext& dc, CDC& deviceContext, CENFPage& page);

// Lays the score out and draws page `pageIndex` (from 0, across the parts)
// at `dpi` on white; a null image when there is no such page or it has no
// size.
QImage RenderScorePageImage(CScore& score, int pageIndex, int dpi);
// The same through a drawing context of the caller's (one that draws some
// symbols its own way), prepared here.
QImage RenderScorePageImage(CScore& score, CScoreDrawContext& dc, int pageIndex, int dpi);

} // namespace ov
