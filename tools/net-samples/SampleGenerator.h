#pragma once

// CSampleGenerator: makes a network's labelled cut-outs as its recipe says.
// Page after page (each from a seed derived from the run's seed and the
// page's number) it draws a training page from one of the recipe's
// sources, degrades it or not (the recipe's degraded share), frames each
// symbol the network's caller would ask about by the recipe's framing rule
// (SampleFraming.h), and cuts it with the network library's own crop and
// fit. The same recipe, split,
// count and seed give the same samples, byte for byte.
//
// Sources: "text-glyphs" (the recipe's characters in the text fonts),
// "drawn-shapes", "score-pages" (pages the program draws from generated
// scores), "repeat-pages" (the same with repeat barlines now and then),
// "stemmed-pages" (the same with the stems' directions written, so that
// stems point down as well as up),
// "drawn-rests" (rests of the music fonts and drawn in code),
// "mark-glyphs" (marks set one to a cell), "staff-signs" (signs standing on
// staves), "glue-symbols" (the musical-symbol network's classes and
// catch-alls on staves), "text-lines" (words set in lines, cut into the
// text recogniser's objects) (TextGlyphPage.h, TextLinePage.h,
// DrawnShapesPage.h, ScorePage.h, DrawnRestsPage.h, MarkGlyphPage.h,
// StaffSignPage.h, SymbolGluePage.h). The thread that owns
// the generator, after the Qt application exists (fonts).

#include "net-samples/GlyphSources.h"
#include "net-samples/SampleFraming.h"
#include "net-samples/SampleRecipe.h"
#include "net-samples/SampleSet.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace ov::samples {

class CTrainingPage;
struct PageDegradation;
struct TrainingSymbol;

class CSampleGenerator {
public:
    // Loads the fonts the recipe's sources need; Valid tells whether every
    // source and the framing are known and have material.
    explicit CSampleGenerator(const SampleRecipe& recipe);
    bool Valid(QString* error = nullptr) const;

    // The fonts a split draws from: training leaves the held-out design out.
    const std::vector<GlyphFont>& TextFonts() const { return m_textFonts; }

    // Makes `count` samples of the split from the seed.
    CSampleSet Generate(ESampleSplit split, int count, std::uint32_t seed);

    // Makes the page of a seed as Generate does, degraded when Generate
    // degrades it (then `degradation`, when given, receives what was done);
    // a sample's page seed rebuilds its page.
    CTrainingPage MakePage(ESampleSplit split, std::uint32_t pageSeed, PageDegradation* degradation = nullptr, bool* degraded = nullptr) const;

    // The rectangle the recipe's framing gives a symbol on the page as cut
    // (degraded or not); for the framings on the ink box empty when the
    // degradation left no ink there or ink of another shape (merged with
    // specks, worn to a few pixels), for the symbol framing when it left
    // no ink in the symbol's box.
    QRect Frame(const CTrainingPage& cut, const TrainingSymbol& symbol, const PageDegradation* degradation) const;

private:
    SampleRecipe m_recipe;
    EFraming m_framing = EFraming::Tight;
    std::vector<GlyphFont> m_textFonts;
    QStringList m_textDesigns;
    std::vector<GlyphFont> m_musicFonts;
    QStringList m_musicDesigns;
    QString m_error;
};

} // namespace ov::samples
