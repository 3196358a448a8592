#pragma once

// A printing context that writes the clefs (treble, bass, C) and the time
// signatures of full size by hand (net-samples' hand-drawn signs) and draws
// everything else as the program prints it: the page a copyist's signs
// would give among engraved notes. The thread that owns the score.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "net-samples/HandDrawnSigns.h"

class QPainterPath;

namespace ov::test {

class CHandDrawnSignsContext : public CScoreDrawContext {
public:
    CHandDrawnSignsContext(const CETextStyleMgr* textStyles, const samples::SHandStyle& style)
        : CScoreDrawContext(textStyles), m_style(style)
    {
    }

    void DrawClefAt(int kind, int x, int anchorStep, bool small) override;
    void DrawTimeSignatureAt(int x, int numerator, int denominator, bool small) override;

private:
    // The path (in staff spaces) scaled by the spacing and filled at the
    // device point, in the drawing's colour.
    void FillSign(const QPainterPath& path, double spacing, double x, double y);

    samples::SHandStyle m_style;
};

} // namespace ov::test
