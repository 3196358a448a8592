#include "net-samples/SampleGenerator.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "net-samples/DegradePage.h"
#include "net-samples/DrawnShapesPage.h"
#include "net-samples/SampleCut.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/TextGlyphPage.h"
#include "net-samples/TrainingPage.h"

#include <algorithm>

namespace ov::samples {

namespace {

const QString kSourceText = QStringLiteral("text-glyphs");
const QString kSourceDrawn = QStringLiteral("drawn-shapes");
const QString kSourceScorePages = QStringLiteral("score-pages");
const QString kFramingTight = QStringLiteral("tight");

// Symbols per text page, staves per drawn page.
constexpr int kTextGlyphsPerPage = 96;
constexpr int kDrawnStavesPerPage = 4;
// How far around its mapped truth box a degraded symbol's ink is sought.
constexpr int kFrameSearchMargin = 2;
// The least overlap (intersection over union) of a degraded symbol's ink
// box with its mapped clean box: below it the degradation merged the symbol
// with specks or wore it away to a few pixels, and no rule of a caller
// would frame it as that symbol.
constexpr double kFrameMinOverlap = 0.6;

double Overlap(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    const double common = both.isEmpty() ? 0.0 : static_cast<double>(both.width()) * both.height();
    const double all = static_cast<double>(a.width()) * a.height() + static_cast<double>(b.width()) * b.height() - common;
    return all > 0 ? common / all : 0.0;
}
// Pages made without a single sample before a run gives up.
constexpr int kMaxBarrenPages = 50;

} // namespace

CSampleGenerator::CSampleGenerator(const SampleRecipe& recipe) : m_recipe(recipe)
{
    if (recipe.sources.contains(kSourceText)) {
        m_textFonts = FindGroupFonts(EFontGroup::Text);
        m_textDesigns = FontDesigns(m_textFonts);
        if (m_textFonts.empty())
            m_error = "no text font is installed";
    }
    for (const QString& source : recipe.sources) {
        if (source == kSourceScorePages) {
            NotImplementedWarn("CSampleGenerator: score pages drawn from generated MusicXML with the truth of their chunk boxes", __FILE__, __LINE__);
            m_error = "the source " + source + " is not built yet";
        } else if (source != kSourceText && source != kSourceDrawn) {
            m_error = "unknown source " + source;
        }
    }
    if (recipe.sources.isEmpty())
        m_error = "the recipe names no source";
    if (recipe.framing != kFramingTight)
        m_error = "unknown framing " + recipe.framing;
}

bool CSampleGenerator::Valid(QString* error) const
{
    if (error)
        *error = m_error;
    return m_error.isEmpty();
}

CTrainingPage CSampleGenerator::MakePage(ESampleSplit split, std::uint32_t pageSeed, PageDegradation* degradation, bool* degraded) const
{
    CSampleRandom random(pageSeed);
    const QString& source = m_recipe.sources[static_cast<int>(random.Next() % static_cast<unsigned>(m_recipe.sources.size()))];
    CTrainingPage page(1, 1);
    if (source == kSourceDrawn) {
        page = MakeDrawnShapesPage(kDrawnStavesPerPage, random);
    } else {
        // Training leaves the held-out design out, when another design
        // remains; the classes start at a random one of the list and take
        // turns, so that they stay even over the pages.
        int skip = split == ESampleSplit::Train ? static_cast<int>(m_textDesigns.indexOf(m_recipe.heldOutDesign)) : -1;
        if (skip >= 0 && m_textDesigns.size() < 2)
            skip = -1;
        const int first = random.Int(0, static_cast<int>(m_recipe.codes.size()) - 1);
        page = MakeTextGlyphPage(m_textFonts, m_textDesigns, skip, m_recipe.codes, first, kTextGlyphsPerPage, random);
    }
    CSampleRandom degrading(CSampleRandom::Derive(pageSeed, 1));
    const bool degrade = degrading.Chance(m_recipe.degradedShare);
    if (degraded)
        *degraded = degrade;
    if (degrade) {
        const PageDegradation done = DegradePage(page.Image(), degrading.Next());
        if (degradation)
            *degradation = done;
    }
    return page;
}

QRect CSampleGenerator::Frame(const CTrainingPage& cut, const QRect& truth, const PageDegradation* degradation) const
{
    if (degradation == nullptr)
        return truth;
    const QRect mapped = degradation->ApplyToBox(truth);
    const QRect ink = cut.InkBox(mapped.adjusted(-kFrameSearchMargin, -kFrameSearchMargin, kFrameSearchMargin, kFrameSearchMargin));
    return Overlap(ink, mapped) >= kFrameMinOverlap ? ink : QRect();
}

CSampleSet CSampleGenerator::Generate(ESampleSplit split, int count, std::uint32_t seed)
{
    CSampleSet set;
    set.net = m_recipe.net;
    set.split = split;
    if (!Valid() || count <= 0)
        return set;
    set.samples.reserve(static_cast<std::size_t>(count));
    int barren = 0;
    for (std::uint32_t index = 0; static_cast<int>(set.samples.size()) < count && barren < kMaxBarrenPages; ++index) {
        const std::uint32_t pageSeed = CSampleRandom::Derive(seed, index);
        PageDegradation degradation;
        bool degraded = false;
        const CTrainingPage page = MakePage(split, pageSeed, &degradation, &degraded);
        const PageImage image = ToPageImage(page.Image());
        const std::size_t before = set.samples.size();
        for (const TrainingSymbol& symbol : page.Symbols()) {
            if (static_cast<int>(set.samples.size()) >= count)
                break;
            if (std::find(m_recipe.codes.begin(), m_recipe.codes.end(), symbol.code) == m_recipe.codes.end())
                continue;
            NetSample sample;
            sample.rect = Frame(page, symbol.box, degraded ? &degradation : nullptr);
            if (sample.rect.isEmpty() || !CutSample(*image, sample.rect, sample.input))
                continue;
            sample.code = static_cast<std::int16_t>(symbol.code);
            sample.source = symbol.source;
            sample.degraded = degraded;
            sample.pageSeed = pageSeed;
            set.samples.push_back(sample);
        }
        barren = set.samples.size() == before ? barren + 1 : 0;
    }
    return set;
}

} // namespace ov::samples
