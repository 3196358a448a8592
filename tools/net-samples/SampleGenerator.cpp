/*
 * Turns a recipe into labelled network inputs. Generate derives one seed per page, MakePage draws
 * the page from one of the recipe's sources and perhaps degrades it, and Frame turns a symbol's
 * box into the rectangle that is cut. Symbol boxes are mostly kept in the coordinates of the clean
 * page, so the PageDegradation record travels with the page to map them. The constructor loads
 * fonts and collects an error; check Valid before calling MakePage, which picks from the source
 * list without testing it. The order of random draws is part of the result: moving one changes the
 * pages of a seed.
 */
#include "net-samples/SampleGenerator.h"

#include "net-samples/DegradePage.h"
#include "net-samples/DrawnRestsPage.h"
#include "net-samples/DrawnShapesPage.h"
#include "net-samples/GeneratorVersion.h"
#include "net-samples/HandDrawnSigns.h"
#include "net-samples/MarkGlyphPage.h"
#include "net-samples/SampleCut.h"
#include "net-samples/SampleFraming.h"
#include "net-samples/SampleRandom.h"
#include "net-samples/ScorePage.h"
#include "net-samples/StaffSignPage.h"
#include "net-samples/SymbolGluePage.h"
#include "net-samples/TextGlyphPage.h"
#include "net-samples/TextLinePage.h"
#include "net-samples/TextObjects.h"
#include "net-samples/TrainingPage.h"

#include <algorithm>
#include <cmath>

namespace ov::samples {

namespace {

// These strings are compared exactly with the recipe's source cells, both in the constructor's
// check and in MakePage's choice of branch. A new source has to be added in both places, and to
// the font conditions of the constructor if it needs fonts.
const QString kSourceText = QStringLiteral("text-glyphs");
const QString kSourceDrawn = QStringLiteral("drawn-shapes");
const QString kSourceScorePages = QStringLiteral("score-pages");
const QString kSourceRepeatPages = QStringLiteral("repeat-pages");
const QString kSourceStemmedPages = QStringLiteral("stemmed-pages");
const QString kSourceDrawnRests = QStringLiteral("drawn-rests");
const QString kSourceMarkGlyphs = QStringLiteral("mark-glyphs");
const QString kSourceStaffSigns = QStringLiteral("staff-signs");
const QString kSourceHandSigns = HandSignsSource();
const QString kSourceTextLines = QStringLiteral("text-lines");
const QString kSourceGlueSymbols = QStringLiteral("glue-symbols");
// Script faces set no text of scores: the text lines leave them out.
const QStringList kScriptDesigns = { QStringLiteral("Z003"), QStringLiteral("TeX Gyre Chorus") };

// Symbols per text page, staves per drawn page.
constexpr int kTextGlyphsPerPage = 96;
constexpr int kDrawnStavesPerPage = 4;
constexpr int kRestStavesPerPage = 10;
constexpr int kMarksPerPage = 80;
constexpr int kSignStavesPerPage = 8;
constexpr int kGlueStavesPerPage = 7;
// How far around its mapped truth box a degraded symbol's ink is sought.
constexpr int kFrameSearchMargin = 2;
// The least overlap (intersection over union) of a degraded symbol's ink
// box with its mapped clean box: below it the degradation merged the symbol
// with specks or wore it away to a few pixels, and no rule of a caller
// would frame it as that symbol.
constexpr double kFrameMinOverlap = 0.6;

// Intersection over union, from 0 to 1. Two 10 by 10 boxes shifted by 2 pixels share 80 of 120
// pixels, 0.67, and pass kFrameMinOverlap; shifted by 3 they share 70 of 130, 0.54, and fail. Two
// empty boxes give 0 rather than a division by zero.
double Overlap(const QRect& a, const QRect& b)
{
    const QRect both = a.intersected(b);
    const double common = both.isEmpty() ? 0.0 : static_cast<double>(both.width()) * both.height();
    const double all = static_cast<double>(a.width()) * a.height() + static_cast<double>(b.width()) * b.height() - common;
    return all > 0 ? common / all : 0.0;
}
// Pages made without a single sample before a run gives up.
constexpr int kMaxBarrenPages = 50;
// Places of empty staff sought per staff, for the rules that want them.
constexpr int kEmptyPlacesPerStaff = 12;

// Marks places of the staves where nothing is drawn (a head-sized box on a
// line or in a space, a staff space clear of every symbol) as other ink of
// the empty-staff kind.
void AddEmptyStaffPlaces(CTrainingPage& page, CSampleRandom& random)
{
    // A copy, taken before anything is added: the loop below appends to the page's own list, and
    // the places it marks are tested against the drawn symbols only, so two empty places may
    // overlap each other.
    const std::vector<TrainingSymbol> drawn = page.Symbols();
    for (int index = 0; index < static_cast<int>(page.Staves().size()); ++index) {
        const TrainingStaff& staff = page.Staves()[static_cast<std::size_t>(index)];
        const double s = staff.spacing;
        // The x range below keeps two spaces off each end of the staff, so a staff of six spaces
        // still leaves two spaces to choose from.
        if (s < 2 || staff.right - staff.left < 6 * s)
            continue;
        for (int attempt = 0; attempt < kEmptyPlacesPerStaff; ++attempt) {
            const double x = random.Uniform(staff.left + 2 * s, staff.right - 2 * s);
            // Steps are half staff spaces down from the first line: even ones lie on a line, odd
            // ones in a space. For five lines the range is -1 to 9, from the space above the first
            // line to the one below the last.
            const int step = random.Int(-1, 2 * static_cast<int>(staff.lineYs.size()) - 1);
            const double y = staff.LineY(0, x) + step * s / 2.0;
            const QRect place(static_cast<int>(x - s / 2), static_cast<int>(y - s / 2), static_cast<int>(s), static_cast<int>(s));
            // The box grown by one staff space on each side: with a spacing of 10, a 10 by 10
            // place needs a free area of 30 by 30 that lies wholly in the image. An attempt that
            // fails is not repeated, so a crowded staff gets fewer places.
            const QRect clear = place.adjusted(-static_cast<int>(s), -static_cast<int>(s), static_cast<int>(s), static_cast<int>(s));
            bool free = page.Image().rect().contains(clear);
            for (const TrainingSymbol& symbol : drawn)
                free = free && !symbol.box.intersects(clear);
            if (!free)
                continue;
            TrainingSymbol symbol;
            symbol.code = kInkEmptyStaff;
            symbol.box = place;
            // The staff index is needed later: Frame gives no rectangle to a symbol without a
            // staff when the framing is measured by the staff.
            symbol.staff = index;
            symbol.source = ESampleSource::Negative;
            page.AddSymbol(symbol);
        }
    }
}

} // namespace

// Loads only the font groups that the named sources draw from. The checks do not stop at the first
// problem: each one overwrites m_error, so the last that fails is the one Valid reports.
CSampleGenerator::CSampleGenerator(const SampleRecipe& recipe) : m_recipe(recipe)
{
    // The three sign sources set both music and text glyphs, so they ask for both font groups.
    const bool signs = recipe.sources.contains(kSourceStaffSigns) || recipe.sources.contains(kSourceHandSigns)
        || recipe.sources.contains(kSourceGlueSymbols);
    if (recipe.sources.contains(kSourceText) || recipe.sources.contains(kSourceMarkGlyphs) || recipe.sources.contains(kSourceTextLines)
        || signs) {
        m_textFonts = FindGroupFonts(EFontGroup::Text);
        m_textDesigns = FontDesigns(m_textFonts);
        if (m_textFonts.empty())
            m_error = "no text font is installed";
    }
    if (recipe.sources.contains(kSourceDrawnRests) || recipe.sources.contains(kSourceMarkGlyphs) || recipe.sources.contains(kSourceDrawn)
        || signs) {
        m_musicFonts = FindGroupFonts(EFontGroup::Music);
        m_musicDesigns = FontDesigns(m_musicFonts);
    }
    for (const QString& source : recipe.sources) {
        if (source != kSourceText && source != kSourceDrawn && source != kSourceScorePages && source != kSourceRepeatPages
            && source != kSourceStemmedPages && source != kSourceDrawnRests && source != kSourceMarkGlyphs && source != kSourceStaffSigns
            && source != kSourceTextLines && source != kSourceGlueSymbols && source != kSourceHandSigns) {
            m_error = "unknown source " + source;
        }
    }
    if (recipe.sources.isEmpty())
        m_error = "the recipe names no source";
    // Also sets m_framing, which MakePage, Frame and Generate all branch on.
    if (!ParseFraming(recipe.framing, m_framing))
        m_error = "unknown framing " + recipe.framing;
}

// Writes `error` in either case, so a valid generator clears the caller's string.
bool CSampleGenerator::Valid(QString* error) const
{
    if (error)
        *error = m_error;
    return m_error.isEmpty();
}

// Everything here follows from the recipe, the split, the page seed and the installed fonts.
// `degraded` is written on each call when given, `degradation` only when the page was degraded, so
// a caller must look at the first before using the second.
CTrainingPage CSampleGenerator::MakePage(ESampleSplit split, std::uint32_t pageSeed, PageDegradation* degradation, bool* degraded) const
{
    CSampleRandom random(pageSeed);
    // The first draw of the page's stream picks the source. With three sources a draw of 7 takes
    // index 1; a source listed twice comes up twice as often, and reordering the list changes what
    // a seed makes.
    const QString& source = m_recipe.sources[static_cast<int>(random.Next() % static_cast<unsigned>(m_recipe.sources.size()))];
    CTrainingPage page(1, 1);
    QImage owners;
    double letterHeight = 0.0; // of text pages; 0 for others
    if (source == kSourceTextLines) {
        // Training leaves every held-out design out (the column lists them
        // with ';'); the held-out set draws from every design.
        const QStringList heldOut = m_recipe.heldOutDesign.split(';', Qt::SkipEmptyParts);
        std::vector<const GlyphFont*> fonts;
        // Script designs are left out of both splits, held-out designs only of training. Unlike
        // the other sources, this one has no fallback that keeps a held-out design when it is the
        // sole one.
        for (const GlyphFont& font : m_textFonts)
            if (!kScriptDesigns.contains(font.design) && (split != ESampleSplit::Train || !heldOut.contains(font.design)))
                fonts.push_back(&font);
        page = MakeTextLinePage(fonts, m_recipe.codes, random, owners, &letterHeight);
    } else if (source == kSourceDrawn) {
        std::vector<const GlyphFont*> fonts;
        // With fewer than two music designs the held-out one stays in training, since leaving it
        // out would empty the list. With designs A and B and A held out, training draws from B and
        // the held-out set from both.
        for (const GlyphFont& font : m_musicFonts)
            if (split != ESampleSplit::Train || font.design != m_recipe.heldOutDesign || m_musicDesigns.size() < 2)
                fonts.push_back(&font);
        page = MakeDrawnShapesPage(fonts, kDrawnStavesPerPage, random);
    } else if (source == kSourceScorePages || source == kSourceRepeatPages || source == kSourceStemmedPages) {
        // At most one of the two extras is set; plain score pages get neither.
        ScoreExtras extras;
        extras.repeats = source == kSourceRepeatPages;
        extras.stems = source == kSourceStemmedPages;
        page = MakeScorePage(random, nullptr, extras);
    } else if (source == kSourceDrawnRests) {
        // Training leaves the held-out design out; the held-out set draws
        // from every design.
        std::vector<const GlyphFont*> fonts;
        for (const GlyphFont& font : m_musicFonts)
            if (split != ESampleSplit::Train || font.design != m_recipe.heldOutDesign || m_musicDesigns.size() < 2)
                fonts.push_back(&font);
        page = MakeDrawnRestsPage(fonts, kRestStavesPerPage, random);
    } else if (source == kSourceMarkGlyphs || source == kSourceStaffSigns || source == kSourceHandSigns
               || source == kSourceGlueSymbols) {
        // The recipe has one held-out design for both font groups, so it is tested against each.
        // The fallback counts designs per group: a sole text design stays even when several music
        // designs are installed.
        std::vector<const GlyphFont*> music;
        for (const GlyphFont& font : m_musicFonts)
            if (split != ESampleSplit::Train || font.design != m_recipe.heldOutDesign || m_musicDesigns.size() < 2)
                music.push_back(&font);
        std::vector<const GlyphFont*> text;
        for (const GlyphFont& font : m_textFonts)
            if (split != ESampleSplit::Train || font.design != m_recipe.heldOutDesign || m_textDesigns.size() < 2)
                text.push_back(&font);
        if (source == kSourceStaffSigns) {
            page = MakeStaffSignPage(music, text, m_recipe.codes, kSignStavesPerPage, random);
        } else if (source == kSourceHandSigns) {
            // Training leaves the held-out hand out; the held-out set draws
            // from every hand.
            std::vector<int> hands;
            for (int hand = 0; hand < kHandCount; ++hand)
                if (split != ESampleSplit::Train || hand != kHeldOutHand)
                    hands.push_back(hand);
            // The same page maker as for staff signs, with the list of permitted hands added.
            page = MakeStaffSignPage(music, text, m_recipe.codes, kSignStavesPerPage, random, hands);
        } else if (source == kSourceGlueSymbols) {
            page = MakeSymbolGluePage(music, text, m_recipe.codes, kGlueStavesPerPage, random);
        } else {
            // A position in the code list, not a class code. Int includes both ends, hence the
            // size less one.
            const int first = random.Int(0, static_cast<int>(m_recipe.codes.size()) - 1);
            page = MakeMarkGlyphPage(music, text, m_recipe.codes, first, kMarksPerPage, random);
        }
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
    // Both this step and the next add symbols to the clean page, so they have to come before the
    // image is degraded.
    if (m_framing == EFraming::Rest)
        AddQuarterRestParts(page);
    if (FramingWantsEmptyStaff(m_framing)) {
        // A stream of its own, so that seeking empty places takes no draws from the page or from
        // the degradation: a page looks the same whether or not the framing wants them.
        CSampleRandom places(CSampleRandom::Derive(pageSeed, 2));
        AddEmptyStaffPlaces(page, places);
    }
    // Derived from the page seed rather than drawn from `random`, whose state depends on how many
    // draws the page took. Changing the degraded share therefore leaves the drawn content of a
    // seed as it was.
    CSampleRandom degrading(CSampleRandom::Derive(pageSeed, 1));
    const bool degrade = degrading.Chance(m_recipe.degradedShare);
    if (degraded)
        *degraded = degrade;
    PageDegradation done;
    if (degrade) {
        // Only the image is handed over, so the page's symbol boxes and staves still describe the
        // clean page afterwards; `done` is what maps them to the degraded one.
        done = DegradePage(page.Image(), degrading.Next(), letterHeight);
        if (degradation)
            *degradation = done;
    }
    // Has to follow the degradation, as text objects are found on the image as it will be cut. It
    // takes the local record, so it works even when the caller passed no `degradation`.
    if (source == kSourceTextLines)
        LabelTextObjects(page, owners, degrade ? &done : nullptr);
    return page;
}

// Three ways to a rectangle: text objects use their box as it stands, staff-measured framings map
// the box and add the staff's sizes, and ink-box framings look for the ink again on a degraded
// page. An empty result means the symbol gives no sample, and Generate skips it.
QRect CSampleGenerator::Frame(const CTrainingPage& cut, const TrainingSymbol& symbol, const PageDegradation* degradation) const
{
    // Text objects are found on the page as it is cut.
    if (m_framing == EFraming::TextObject)
        return symbol.box;
    if (!FramingOnInkBox(m_framing)) {
        const TrainingStaff* staff = symbol.staff >= 0 ? &cut.Staves()[static_cast<std::size_t>(symbol.staff)] : nullptr;
        if (staff == nullptr)
            return {};
        const int s = static_cast<int>(std::lround(staff->spacing));
        const int h = static_cast<int>(std::lround(staff->lineYs.back() - staff->lineYs.front()));
        const QRect box = degradation ? degradation->ApplyToBox(symbol.box) : symbol.box;
        // The glue frames a component it grew from ink: a symbol the
        // degradation wore away to nothing leaves no component to frame.
        if (m_framing == EFraming::Symbol && degradation && cut.InkBox(box).isEmpty())
            return {};
        // An empty related box is passed on as it is instead of being mapped.
        const QRect related = degradation && !symbol.related.isEmpty() ? degradation->ApplyToBox(symbol.related) : symbol.related;
        return FramingRect(m_framing, box, related, s, h, symbol);
    }
    // On a clean page the truth box is used directly, with no search for ink.
    const QRect truth = symbol.box;
    if (degradation == nullptr)
        return FramingRect(m_framing, truth, QRect(), 0, 0, symbol);
    const QRect mapped = degradation->ApplyToBox(truth);
    // The search reaches a little past the mapped box. For a mapped 10 by 10 box, ink filling 12
    // by 12 around it overlaps by 100/144, 0.69, and is framed by its own box; ink worn to a 5 by
    // 10 half overlaps by 0.5 and gives an empty rectangle.
    const QRect ink = cut.InkBox(mapped.adjusted(-kFrameSearchMargin, -kFrameSearchMargin, kFrameSearchMargin, kFrameSearchMargin));
    return Overlap(ink, mapped) >= kFrameMinOverlap ? FramingRect(m_framing, ink, QRect(), 0, 0, symbol) : QRect();
}

// May return fewer samples than asked: the run ends at `count` or after kMaxBarrenPages pages in a
// row without a sample. An invalid recipe or a count of zero or less gives a set with its network
// and split but no samples.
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
        // The index also advances over barren pages, so each page's seed depends only on the run's
        // seed and its number.
        const std::uint32_t pageSeed = CSampleRandom::Derive(seed, index);
        PageDegradation degradation;
        bool degraded = false;
        const CTrainingPage page = MakePage(split, pageSeed, &degradation, &degraded);
        const PageImage image = ToPageImage(page.Image());
        const std::size_t before = set.samples.size();
        // A symbol without a staff is labelled with spacing and line height 0. The line's height
        // is taken at the centre of the symbol's box because LineY depends on x.
        const auto labelOf = [&page, this](const TrainingSymbol& symbol) {
            const TrainingStaff* staff = symbol.staff >= 0 ? &page.Staves()[static_cast<std::size_t>(symbol.staff)] : nullptr;
            const int s = staff ? static_cast<int>(std::lround(staff->spacing)) : 0;
            const double topLineY = staff ? staff->LineY(0, symbol.box.center().x()) : 0.0;
            return FramingLabel(m_framing, symbol, s, topLineY, m_recipe.codes);
        };
        // Gathered in a pass of its own, before any cutting: a reject symbol may stand in the list
        // ahead of the answered symbol that its rectangle would hide.
        std::vector<QRect> answered;
        for (const TrainingSymbol& symbol : page.Symbols()) {
            const int label = labelOf(symbol);
            if (label != kNoLabel && label != kRejectCode)
                answered.push_back(degraded ? degradation.ApplyToBox(symbol.box) : symbol.box);
        }
        for (const TrainingSymbol& symbol : page.Symbols()) {
            // Stops within a page once the count is reached, so the last page may give only its
            // first symbols.
            if (static_cast<int>(set.samples.size()) >= count)
                break;
            const int label = labelOf(symbol);
            if (label == kNoLabel)
                continue;
            NetSample sample;
            // Cutting comes last in the test below, so sample.input is filled only for a rectangle
            // that passed the other checks. Tight framing alone may reach past the page's edge. A
            // reject sample is dropped when its framing finds that the rectangle hides an answered
            // symbol, which would teach the network to refuse it.
            sample.rect = Frame(page, symbol, degraded ? &degradation : nullptr);
            // The callers cut only rectangles that lie wholly in the page.
            if (sample.rect.isEmpty() || (m_framing != EFraming::Tight && !page.Image().rect().contains(sample.rect))
                || (label == kRejectCode && FramingHidesAnswer(m_framing, sample.rect, answered))
                || !CutSample(*image, sample.rect, sample.input))
                continue;
            sample.code = static_cast<std::int16_t>(label);
            sample.source = symbol.source;
            sample.degraded = degraded;
            // With the same recipe and split, MakePage rebuilds the sample's page from this
            // number.
            sample.pageSeed = pageSeed;
            set.samples.push_back(sample);
        }
        // Counts barren pages in a row; one sample sets it back to zero.
        barren = set.samples.size() == before ? barren + 1 : 0;
    }
    return set;
}

} // namespace ov::samples
