#pragma once

// One laid-out page of a score drawn as it prints, into an image: the
// drawing path of the render-score-page tool and of the tests' rendered
// pages. The thread that owns the score; the notation font must be
// registered.

#include <QImage>

namespace ov {

class CScore;

// Lays the score out and draws page `pageIndex` (from 0, across the parts)
// at `dpi` on white; a null image when there is no such page or it has no
// size.
QImage RenderScorePageImage(CScore& score, int pageIndex, int dpi);

} // namespace ov
