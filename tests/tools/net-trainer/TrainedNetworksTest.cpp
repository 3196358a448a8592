// The committed networks on a page the program draws: a short score written
// here as MusicXML is drawn at 300 dpi, its truth comes from the sample
// generator's library, and the engine with the committed blobs answers at
// each caller's rectangle, about the symbols the caller asks about (the
// framing rule of the network's recipe, which must be its caller's). A
// network without a committed blob fails; every check needs the symbol on
// the page.

#include "Recognition/networks/NetworkBlobs.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/networks/TarvixCImg.h"
#include "Resources/NotationFont.h"
#include "net-samples/GlyphSources.h"
#include "net-samples/MarkGlyphPage.h"
#include "net-samples/SampleFraming.h"
#include "net-samples/ScorePage.h"
#include "net-samples/SampleRecipe.h"
#include "net-samples/TextGlyphPage.h"
#include "net-samples/TrainingPage.h"
#include "net-trainer/TextReading.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace ov::samples {
namespace {

using Recognize = tarvix::SymbolData (tarvix::Tarvix::*)(const tarvix::Rect&);

tarvix::SymbolData RecognizeMusicalSymbol(tarvix::Tarvix& engine, const tarvix::Rect& rect)
{
    return *engine.RecognizeMusicalSymbol(rect);
}

// Quarter and half notes, whole notes on a line and in a space, eighths and sixteenths with their stems up
// and down, a tie between close heads and the final barline.
const char* kStemsAndHeads =
    "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
    "<part-name>Music</part-name></score-part></part-list><part id=\"P1\">"
    "<measure number=\"1\"><attributes><divisions>4</divisions><key><fifths>0</fifths></key>"
    "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
    "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>quarter</type></note>"
    "<note><pitch><step>G</step><octave>4</octave></pitch><duration>8</duration><type>half</type></note>"
    "<note><pitch><step>F</step><octave>4</octave></pitch><duration>4</duration><type>quarter</type></note>"
    "</measure>"
    "<measure number=\"2\"><note><pitch><step>G</step><octave>4</octave></pitch><duration>16</duration>"
    "<type>whole</type></note></measure>"
    "<measure number=\"3\"><note><pitch><step>A</step><octave>4</octave></pitch><duration>16</duration>"
    "<type>whole</type></note></measure>"
    "<measure number=\"4\">"
    "<note><pitch><step>G</step><octave>4</octave></pitch><duration>2</duration><type>eighth</type></note>"
    "<note><rest/><duration>2</duration><type>eighth</type></note>"
    "<note><pitch><step>D</step><octave>5</octave></pitch><duration>2</duration><type>eighth</type></note>"
    "<note><rest/><duration>2</duration><type>eighth</type></note>"
    "<note><pitch><step>A</step><octave>4</octave></pitch><duration>1</duration><type>16th</type></note>"
    "<note><rest/><duration>1</duration><type>16th</type></note>"
    "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>16th</type></note>"
    "<note><rest/><duration>1</duration><type>16th</type></note>"
    "<note><rest/><duration>4</duration><type>quarter</type></note></measure>"
    "<measure number=\"5\">"
    "<note><pitch><step>A</step><octave>4</octave></pitch><duration>4</duration><tie type=\"start\"/>"
    "<type>quarter</type><notations><tied type=\"start\"/></notations></note>"
    "<note><pitch><step>A</step><octave>4</octave></pitch><duration>4</duration><tie type=\"stop\"/>"
    "<type>quarter</type><notations><tied type=\"stop\"/></notations></note>"
    "<note><rest/><duration>8</duration><type>half</type></note>"
    "<barline location=\"right\"><bar-style>light-heavy</bar-style></barline></measure>"
    "</part></score-partwise>";

// A whole rest, then a half, a quarter, an eighth, a sixteenth and two
// thirty-second rests, then a dotted quarter note.
const char* kRests =
    "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
    "<part-name>Music</part-name></score-part></part-list><part id=\"P1\">"
    "<measure number=\"1\"><attributes><divisions>8</divisions><key><fifths>0</fifths></key>"
    "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
    "<note><rest/><duration>32</duration><type>whole</type></note></measure>"
    "<measure number=\"2\">"
    "<note><rest/><duration>16</duration><type>half</type></note>"
    "<note><rest/><duration>8</duration><type>quarter</type></note>"
    "<note><rest/><duration>4</duration><type>eighth</type></note>"
    "<note><rest/><duration>2</duration><type>16th</type></note>"
    "<note><rest/><duration>1</duration><type>32nd</type></note>"
    "<note><rest/><duration>1</duration><type>32nd</type></note></measure>"
    "<measure number=\"3\">"
    "<note><pitch><step>C</step><octave>5</octave></pitch><duration>12</duration><type>quarter</type><dot/></note>"
    "<note><pitch><step>G</step><octave>4</octave></pitch><duration>4</duration><type>eighth</type></note>"
    "<note><rest/><duration>16</duration><type>half</type></note></measure>"
    "</part></score-partwise>";

// Measures in 3/4, 6/8 and 12/8 with staccato notes, between repeat
// barlines, and two measures of whole notes whose room takes the signs the
// importer does not carry.
const char* kSignatures =
    "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
    "<part-name>Music</part-name></score-part></part-list><part id=\"P1\">"
    "<measure number=\"1\"><attributes><divisions>2</divisions><key><fifths>0</fifths></key>"
    "<time><beats>3</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
    "<note><pitch><step>A</step><octave>4</octave></pitch><duration>2</duration><type>quarter</type>"
    "<notations><articulations><staccato placement=\"below\"/></articulations></notations></note>"
    "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>half</type></note></measure>"
    "<measure number=\"2\"><attributes><time><beats>6</beats><beat-type>8</beat-type></time></attributes>"
    "<barline location=\"left\"><bar-style>heavy-light</bar-style><repeat direction=\"forward\"/></barline>"
    "<note><pitch><step>B</step><octave>4</octave></pitch><duration>6</duration><type>half</type><dot/></note>"
    "<barline location=\"right\"><bar-style>light-heavy</bar-style><repeat direction=\"backward\"/></barline></measure>"
    "<measure number=\"3\"><attributes><time><beats>12</beats><beat-type>8</beat-type></time></attributes>"
    "<note><pitch><step>B</step><octave>4</octave></pitch><duration>12</duration><type>whole</type><dot/></note></measure>"
    "<measure number=\"4\"><attributes><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
    "<note><pitch><step>B</step><octave>4</octave></pitch><duration>8</duration><type>whole</type></note></measure>"
    "<measure number=\"5\">"
    "<note><pitch><step>B</step><octave>4</octave></pitch><duration>8</duration><type>whole</type></note>"
    "<barline location=\"right\"><bar-style>light-heavy</bar-style></barline></measure>"
    "</part></score-partwise>";

// A sharp, a flat and a natural before notes, in 2/4.
const char* kAccidentals =
    "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
    "<part-name>Music</part-name></score-part></part-list><part id=\"P1\">"
    "<measure number=\"1\"><attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
    "<time><beats>2</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>"
    "<note><pitch><step>C</step><alter>1</alter><octave>5</octave></pitch><duration>1</duration><type>quarter</type>"
    "<accidental>sharp</accidental></note>"
    "<note><pitch><step>B</step><alter>-1</alter><octave>4</octave></pitch><duration>1</duration><type>quarter</type>"
    "<accidental>flat</accidental></note></measure>"
    "<measure number=\"2\">"
    "<note><pitch><step>F</step><alter>1</alter><octave>4</octave></pitch><duration>1</duration><type>quarter</type>"
    "<accidental>sharp</accidental></note>"
    "<note><pitch><step>F</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type>"
    "<accidental>natural</accidental></note></measure>"
    "<measure number=\"3\">"
    "<note><pitch><step>E</step><alter>-1</alter><octave>5</octave></pitch><duration>1</duration><type>quarter</type>"
    "<accidental>flat</accidental></note>"
    "<note><pitch><step>E</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type>"
    "<accidental>natural</accidental></note>"
    "<barline location=\"right\"><bar-style>light-heavy</bar-style></barline></measure>"
    "</part></score-partwise>";

class TrainedNetworksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterNotationFont());
        QString error;
        ASSERT_TRUE(ReadRecipes(DefaultRecipePath(), m_recipes, &error)) << error.toStdString();
    }

    // Whether the network's blob is committed; a failure naming it when not.
    bool Committed(const std::string& network)
    {
        if (m_blobOf(network).values != nullptr)
            return true;
        ADD_FAILURE() << network << ": no committed blob (Source/Recognition/networks/blobs/" << network
                      << ".bin); train it with scripts/train-networks";
        return false;
    }

    void Draw(const char* musicXml)
    {
        QString error;
        m_page = std::make_unique<CTrainingPage>(MakeScorePageFromXml(musicXml, kDpi, &error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        Load();
    }

    // Gives the engine the page as it is now.
    void Load()
    {
        const QImage& grey = m_page->Image();
        auto image = std::make_shared<tarvix::Image>(static_cast<unsigned>(grey.width()), static_cast<unsigned>(grey.height()), 1, 1);
        for (int y = 0; y < grey.height(); ++y)
            std::copy_n(grey.constScanLine(y), grey.width(), image->data(0, static_cast<unsigned>(y)));
        m_engine.SetImage(image);
        m_engine.LoadNetworks();
    }

    // Every symbol of the truth code that the caller would ask about, framed
    // as the caller frames it, is answered `expected` by the network (with
    // at least `confidence`); at least one such symbol exists.
    void Expect(const char* network, const char* framingWord, int truthCode, Recognize recognize, int expected,
                const std::function<bool(const TrainingSymbol&)>& wanted = nullptr)
    {
        Expect(network, framingWord, truthCode, [recognize](tarvix::Tarvix& engine, const tarvix::Rect& rect) { return (engine.*recognize)(rect); },
               expected, wanted, 0.0f);
    }

    void Expect(const char* network, const char* framingWord, int truthCode,
                const std::function<tarvix::SymbolData(tarvix::Tarvix&, const tarvix::Rect&)>& recognize, int expected,
                const std::function<bool(const TrainingSymbol&)>& wanted, float confidence)
    {
        if (!Committed(network))
            return;
        EXPECT_GT(Ask(network, framingWord, truthCode, recognize, expected, wanted, confidence), 0)
            << network << ": no symbol of code " << truthCode << " on the page that its caller asks about";
    }

    // Asks the network about every symbol of the truth code that its caller
    // would ask about (the recipe's framing label is not kNoLabel), framed
    // as the caller frames it, expecting `expected`; answers how many it
    // asked.
    int Ask(const char* network, const char* framingWord, int truthCode,
            const std::function<tarvix::SymbolData(tarvix::Tarvix&, const tarvix::Rect&)>& recognize, int expected,
            const std::function<bool(const TrainingSymbol&)>& wanted, float confidence)
    {
        const SampleRecipe* recipe = FindRecipe(m_recipes, network);
        if (recipe == nullptr) {
            ADD_FAILURE() << network << ": no recipe";
            return 0;
        }
        EXPECT_EQ(recipe->framing.toStdString(), framingWord) << network << " is trained on another cut-out than its caller's";
        EFraming framing = EFraming::Tight;
        if (!ParseFraming(framingWord, framing)) {
            ADD_FAILURE() << framingWord << " is no framing rule";
            return 0;
        }
        int asked = 0;
        for (const TrainingSymbol& symbol : m_page->Symbols()) {
            if (symbol.code != truthCode || symbol.staff < 0 || (wanted && !wanted(symbol)))
                continue;
            const TrainingStaff& staff = m_page->Staves()[static_cast<std::size_t>(symbol.staff)];
            const int s = static_cast<int>(std::lround(staff.spacing));
            const int h = static_cast<int>(std::lround(staff.lineYs.back() - staff.lineYs.front()));
            if (FramingLabel(framing, symbol, s, staff.LineY(0, symbol.box.center().x()), recipe->codes) == kNoLabel)
                continue; // the caller would not ask
            const QRect rect = FramingRect(framing, symbol.box, symbol.related, s, h, symbol);
            if (rect.isEmpty())
                continue;
            const tarvix::SymbolData answer = recognize(m_engine, tarvix::Rect { rect.x(), rect.y(), rect.width(), rect.height() });
            EXPECT_EQ(answer.code, expected) << network << " on code " << truthCode << " at " << symbol.box.x() << ","
                                             << symbol.box.y();
            EXPECT_GE(answer.confidence, confidence) << network << " on code " << truthCode << " at " << symbol.box.x() << ","
                                                     << symbol.box.y();
            ++asked;
        }
        return asked;
    }

    // Every network of the recipe table has its blob committed.
    void ExpectEveryBlob()
    {
        ASSERT_FALSE(m_recipes.empty());
        for (const SampleRecipe& recipe : m_recipes)
            Committed(recipe.blob.toStdString());
    }

    // Draws glyph `id` of the notation font below the first staff at
    // `spaces` staff spaces right of its start, `height` staff spaces high,
    // and records it with the truth code.
    void DrawNotationMark(int id, int code, int spaces, double height)
    {
        const std::vector<GlyphFont> music = FindGroupFonts(EFontGroup::Music, "/nonexistent");
        ASSERT_EQ(music.size(), 1u);
        ASSERT_FALSE(m_page->Staves().empty());
        const TrainingStaff& staff = m_page->Staves().front();
        const QPainterPath glyph = NotationOutline(music.front(), id, 100.0);
        ASSERT_FALSE(glyph.isEmpty()) << id;
        const QRectF bounds = glyph.boundingRect();
        const double scale = height * staff.spacing / bounds.height();
        const QPointF at(staff.left + spaces * staff.spacing, staff.lineYs.back() + 4 * staff.spacing);
        const QPainterPath placed = QTransform().translate(at.x(), at.y()).scale(scale, scale).translate(-bounds.left(), -bounds.top()).map(glyph);
        TrainingSymbol symbol;
        symbol.code = code;
        symbol.box = m_page->FillPath(placed);
        symbol.staff = 0;
        ASSERT_FALSE(symbol.box.isEmpty());
        m_page->AddSymbol(symbol);
    }

    // Whether every pixel of the column between a staff space above the
    // staff and one below it is paper or staff line.
    bool ColumnFree(const TrainingStaff& staff, int x) const
    {
        const QImage& image = m_page->Image();
        const int top = static_cast<int>(staff.LineY(0, x) - staff.spacing);
        const int bottom = static_cast<int>(staff.LineY(4, x) + staff.spacing);
        for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom); ++y) {
            if (image.constScanLine(y)[x] >= 128)
                continue;
            bool line = false;
            for (int index = 0; index < 5 && !line; ++index)
                line = std::abs(y - staff.LineY(index, x)) <= staff.thickness / 2.0 + 1.5;
            if (!line)
                return false;
        }
        return true;
    }

    // Draws glyph `id` of the notation font on the first staff, `height`
    // staff spaces high round its middle line, in the first stretch of the
    // staff at least five staff spaces wide where nothing else stands, and
    // records it with the truth code and the staff's lines as its related
    // box.
    void DrawNotationSign(int id, int code, double height)
    {
        const std::vector<GlyphFont> music = FindGroupFonts(EFontGroup::Music, "/nonexistent");
        ASSERT_EQ(music.size(), 1u);
        ASSERT_FALSE(m_page->Staves().empty());
        const TrainingStaff& staff = m_page->Staves().front();
        const int room = static_cast<int>(5 * staff.spacing);
        int start = -1;
        for (int x = static_cast<int>(staff.left + 4 * staff.spacing), run = 0; x < staff.right - staff.spacing && start < 0; ++x) {
            run = ColumnFree(staff, x) ? run + 1 : 0;
            if (run == room)
                start = x - room + 1;
        }
        ASSERT_GE(start, 0) << "no room on the staff for glyph " << id;
        const QPainterPath glyph = NotationOutline(music.front(), id, 100.0);
        ASSERT_FALSE(glyph.isEmpty()) << id;
        const QRectF bounds = glyph.boundingRect();
        const double scale = height * staff.spacing / bounds.height();
        const double left = start + 1.5 * staff.spacing;
        const QPainterPath placed = QTransform()
                                        .translate(left, staff.LineY(2, left))
                                        .scale(scale, scale)
                                        .translate(-bounds.left(), -bounds.center().y())
                                        .map(glyph);
        TrainingSymbol symbol;
        symbol.code = code;
        symbol.box = m_page->FillPath(placed);
        symbol.staff = 0;
        ASSERT_FALSE(symbol.box.isEmpty());
        const int centre = (2 * symbol.box.left() + symbol.box.width() - 1) / 2;
        symbol.related = QRect(QPoint(symbol.box.left(), static_cast<int>(std::lround(staff.LineY(0, centre)))),
                               QPoint(symbol.box.right(), static_cast<int>(std::lround(staff.LineY(4, centre)))));
        m_page->AddSymbol(symbol);
    }

    static constexpr int kDpi = 300;
    std::vector<SampleRecipe> m_recipes;
    // The blobs the checks find committed.
    std::function<tarvix::NetworkBlob(const std::string&)> m_blobOf = tarvix::GetNetworkBlob;
    std::unique_ptr<CTrainingPage> m_page;
    tarvix::Tarvix m_engine;
};

TEST_F(TrainedNetworksTest, EveryNetworkHasItsBlob)
{
    ExpectEveryBlob();
}

// With one blob taken away, the checks of the blobs and the network's own
// checks fail, naming it.
TEST_F(TrainedNetworksTest, AMissingBlobFails)
{
    ASSERT_NO_FATAL_FAILURE(Draw(kStemsAndHeads));
    m_blobOf = [](const std::string& name) { return name == "flagNet" ? tarvix::NetworkBlob() : tarvix::GetNetworkBlob(name); };
    EXPECT_NONFATAL_FAILURE(ExpectEveryBlob(), "flagNet: no committed blob");
    EXPECT_NONFATAL_FAILURE(Expect("flagNet", "flag", 202, &tarvix::Tarvix::RecognizeFlag, 202), "flagNet: no committed blob");
}

TEST_F(TrainedNetworksTest, StemsHeadsFlagsAndTiesAnswerAtTheCallersRectangles)
{
    ASSERT_NO_FATAL_FAILURE(Draw(kStemsAndHeads));
    const auto barline = [](const TrainingSymbol& symbol) { return symbol.box.height() > 2 * symbol.box.width(); };
    Expect("stemMiddlesNet", "stem-middle", 191, &tarvix::Tarvix::RecognizeStemMiddle, 191);
    Expect("stemMiddlesNet", "stem-middle", kInkBarline, &tarvix::Tarvix::RecognizeStemMiddle, 171, barline);
    Expect("noteheadsNet", "notehead", 170, &tarvix::Tarvix::RecognizeNotehead, 170);
    Expect("noteheadsNet", "notehead", 169, &tarvix::Tarvix::RecognizeNotehead, 169);
    Expect("solidNoteheadsNet", "solid-head", 170, &tarvix::Tarvix::RecognizeSolidNotehead, 170);
    Expect("solidNoteheadsNet", "solid-head", 169, &tarvix::Tarvix::RecognizeSolidNotehead, 169);
    Expect("flagNet", "flag", 202, &tarvix::Tarvix::RecognizeFlag, 202);
    Expect("flagNet", "flag", 203, &tarvix::Tarvix::RecognizeFlag, 203);
    Expect("wholeNotesNet", "whole", 97, &tarvix::Tarvix::RecognizeWholeNote, 97);
    // One whole note stands on the staff's second line, the other in the
    // space above it; each network is asked about its own at the window
    // finder's square.
    Expect("wholeNotesOnLinesNet", "whole-line", 97, &tarvix::Tarvix::RecognizeWholeNoteOnLine, 97);
    Expect("wholeNotesOnSpacesNet", "whole-space", 97, &tarvix::Tarvix::RecognizeWholeNoteOnSpace, 97);
    // The tie under the heads of stems up opens upward.
    Expect("shortTieNet", "short-tie", 207, &tarvix::Tarvix::RecognizeShortTie, 207);
}

// The finder of further heads along a stem asks the network of its head's
// place, on a line or in a space, about the square on the head.
TEST_F(TrainedNetworksTest, HeadsOnStemsAnswerOnLinesAndInSpaces)
{
    ASSERT_NO_FATAL_FAILURE(Draw(kStemsAndHeads));
    const struct {
        const char* network;
        const char* framing;
        tarvix::SymbolData (tarvix::Tarvix::*recognize)(const tarvix::Rect&);
    } callers[] = {
        {"stemNotesLinesNet", "stem-note-line", &tarvix::Tarvix::RecognizeStemNoteOnLine},
        {"stemNotesSpacesNet", "stem-note-space", &tarvix::Tarvix::RecognizeStemNoteOnSpace},
    };
    for (const auto& caller : callers) {
        if (!Committed(caller.network))
            continue;
        const Recognize recognize = caller.recognize;
        const auto ask = [recognize](tarvix::Tarvix& engine, const tarvix::Rect& rect) { return (engine.*recognize)(rect); };
        int asked = 0;
        for (const int head : {169, 170})
            asked += Ask(caller.network, caller.framing, head, ask, 169, nullptr, 0.0f);
        EXPECT_GT(asked, 0) << caller.network << ": no head on the page that its caller asks about";
    }
}

TEST_F(TrainedNetworksTest, RestsAndDotsAnswerAtTheirChecksSquares)
{
    ASSERT_NO_FATAL_FAILURE(Draw(kRests));
    Expect("restsNet", "rest", 112, &tarvix::Tarvix::RecognizeRest, 194);
    Expect("restsNet", "rest", 114, &tarvix::Tarvix::RecognizeRest, 114);
    Expect("restsNet", "rest", 115, &tarvix::Tarvix::RecognizeRest, 115);
    Expect("restsNet", "rest", 116, &tarvix::Tarvix::RecognizeRest, 116);
    Expect("restsNet", "rest", 117, &tarvix::Tarvix::RecognizeRest, 117);
    Expect("restsNet", "rest", 170, &tarvix::Tarvix::RecognizeRest, 171);
    Expect("dotNet", "dot", 15, &tarvix::Tarvix::RecognizeDot, 15);
    Expect("dotNet", "dot", 170, &tarvix::Tarvix::RecognizeDot, 171);
}

// The importer carries no trill or pedal marks: the notation font's are
// drawn below the staff of a drawn score.
TEST_F(TrainedNetworksTest, TrillAndPedalMarksAnswerAtTheirChecksSquares)
{
    ASSERT_NO_FATAL_FAILURE(Draw(kRests));
    constexpr int kNotationTrill = 70;
    constexpr int kNotationPedalPress = 115;
    constexpr int kNotationPedalRelease = 116;
    ASSERT_NO_FATAL_FAILURE(DrawNotationMark(kNotationTrill, kMarkTrill, 8, 1.6));
    ASSERT_NO_FATAL_FAILURE(DrawNotationMark(kNotationPedalPress, kMarkPedalPress, 20, 2.0));
    ASSERT_NO_FATAL_FAILURE(DrawNotationMark(kNotationPedalRelease, kMarkPedalRelease, 32, 1.8));
    Load();
    Expect("TrillNet", "trill", kMarkTrill, &tarvix::Tarvix::RecognizeTrill, 201);
    Expect("pedalsNet", "pedal", kMarkPedalPress, &tarvix::Tarvix::RecognizePedal, 158);
    Expect("pedalsNet", "pedal", kMarkPedalRelease, &tarvix::Tarvix::RecognizePedal, 159);
    Expect("pedalsNet", "pedal", kMarkTrill, &tarvix::Tarvix::RecognizePedal, 171);
}

// Time-signature numbers as the program draws them; the one-bar repeat
// sign, common and cut time and fingerings 1 to 5 that the importer does
// not carry drawn with the notation font; augmentation dots, staccato marks
// and repeat dots.
TEST_F(TrainedNetworksTest, SignsNumbersFingeringsAndDotsAnswerAtTheirChecksSquares)
{
    ASSERT_NO_FATAL_FAILURE(Draw(kSignatures));
    constexpr int kNotationMeasureRepeat = 118;
    constexpr int kNotationCommonTime = 41;
    constexpr int kNotationCutTime = 42;
    constexpr int kNotationFClef = 25;
    constexpr int kNotationSharp = 31;
    constexpr int kNotationFingeringZero = 78;
    ASSERT_NO_FATAL_FAILURE(DrawNotationSign(kNotationMeasureRepeat, 193, 2.0));
    ASSERT_NO_FATAL_FAILURE(DrawNotationSign(kNotationCommonTime, 125, 2.0));
    ASSERT_NO_FATAL_FAILURE(DrawNotationSign(kNotationCutTime, 126, 3.0));
    // The sign checks see a clef as any other mark on the staff.
    ASSERT_NO_FATAL_FAILURE(DrawNotationSign(kNotationFClef, kInkMark, 3.3));
    ASSERT_NO_FATAL_FAILURE(DrawNotationSign(kNotationSharp, kInkMark, 2.6));
    for (int digit = 1; digit <= 5; ++digit)
        ASSERT_NO_FATAL_FAILURE(DrawNotationMark(kNotationFingeringZero + digit, 17 + digit, 8 * digit, 1.3));
    Load();
    // 3 over 4, 6 over 8, 12 over 8.
    for (const int code : { 174, 175, 177, 179, 183 })
        Expect("timeSignNumbersNet", "time-number", code, &tarvix::Tarvix::RecognizeTimeSignNumber, code);
    Expect("SimileMarkNet", "simile", 193, &tarvix::Tarvix::RecognizeSimileMark, 193);
    Expect("SimileMarkNet", "simile", kInkMark, &tarvix::Tarvix::RecognizeSimileMark, 171);
    Expect("semicircleTimeSignNet", "semicircle", 125, &tarvix::Tarvix::RecognizeSemicircleTimeSign, 125);
    Expect("semicircleTimeSignNet", "semicircle", 126, &tarvix::Tarvix::RecognizeSemicircleTimeSign, 126);
    Expect("semicircleTimeSignNet", "semicircle", kInkMark, &tarvix::Tarvix::RecognizeSemicircleTimeSign, 171);
    for (int code = 18; code <= 22; ++code)
        Expect("SingleDigitsNet", "fingering", code, &tarvix::Tarvix::RecognizeSingleDigit, code);
    Expect("dotNet", "dot", 15, &tarvix::Tarvix::RecognizeDot, 15);
}

// Accidentals before notes, as the program draws them, at the symbol
// network glue's box (the component's box with its staff lines), each
// answered with the glue's least confidence.
TEST_F(TrainedNetworksTest, AccidentalsAnswerAtTheGluesBoxes)
{
    ASSERT_NO_FATAL_FAILURE(Draw(kAccidentals));
    constexpr float kGlueConfidence = 0.5f;
    for (const int code : { 120, 121, 122 })
        Expect("musicalSymbolsNet", "symbol", code, RecognizeMusicalSymbol, code, nullptr, kGlueConfidence);
}

// A line of text in DejaVu Sans at 40 px is read through the engine into its
// characters, in their order (look-alikes by the recipe's groups); a
// rectangle without ink gives nothing.
TEST_F(TrainedNetworksTest, ATextLineIsReadIntoItsCharacters)
{
    ASSERT_TRUE(Committed("all"));
    const SampleRecipe* recipe = FindRecipe(m_recipes, "AllNet");
    ASSERT_NE(recipe, nullptr);
    const std::vector<GlyphFont> fonts = FindGroupFonts(EFontGroup::Text);
    const auto sans = std::find_if(fonts.begin(), fonts.end(), [](const GlyphFont& font) {
        return font.design == "DejaVu Sans" && font.font.style() == QFont::StyleNormal && font.font.weight() == QFont::Normal;
    });
    ASSERT_NE(sans, fonts.end()) << "DejaVu Sans (fonts-dejavu-core) must be installed";
    const QString line = QStringLiteral("Allegro ma non troppo 120");
    m_page = std::make_unique<CTrainingPage>(trainer::DrawTextLine(*sans, line, 40.0));
    Load();
    std::vector<std::shared_ptr<tarvix::ComplexSymbolData>> symbols;
    m_engine.RecognizeText(tarvix::Rect { 0, 0, m_page->Width(), m_page->Height() }, symbols, 4);
    std::vector<int> truth, read;
    for (const uint character : line.toUcs4())
        if (character != ' ')
            truth.push_back(CharacterCode(static_cast<char32_t>(character)));
    std::string text;
    for (const auto& symbol : symbols) {
        ASSERT_FALSE(symbol->candidates.empty());
        read.push_back(symbol->candidates.front().code);
        text += static_cast<char>(symbol->candidates.front().code + 31);
    }
    EXPECT_EQ(read.size(), truth.size()) << text;
    EXPECT_EQ(trainer::CharactersRight(truth, read, recipe->lookAlikes), static_cast<int>(truth.size())) << text;

    symbols.clear();
    m_engine.RecognizeText(tarvix::Rect { 0, 0, m_page->Width(), 20 }, symbols, 4);
    EXPECT_TRUE(symbols.empty());
}

} // namespace
} // namespace ov::samples
