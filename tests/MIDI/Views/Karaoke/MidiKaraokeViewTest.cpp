// The karaoke view offscreen on a small MIDI-only document with lyric
// events: the lines it lays out, the ball at its ticks, the two ways of
// scrolling, the text-size option and the fading of sung syllables.

#include "MIDI/Views/Karaoke/MidiKaraokeView.h"

#include "MIDI/MetaEvents/MidiLyricText.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Playback/PlayTimeHint.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "MIDI/Views/MidiViewWorldFixture.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "QtKit/Themes/Theme.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "UI/ViewWindowFixture.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <string>
#include <vector>

namespace ov {
namespace {

// White and black have equal channels, so each fade between them is a grey that is easy to
// compute. COLORREF keeps red in its lowest byte, which makes kSung blue.
constexpr COLORREF kBackground = 0xFFFFFF;
constexpr COLORREF kText = 0x000000;
constexpr COLORREF kSung = 0xFF0000;

class MidiKaraokeViewTest : public MidiViewWorldFixture<CMidiKaraokeView> {
protected:
    MidiKaraokeViewTest() : MidiViewWorldFixture(RUNTIME_CLASS(CMidiKaraokeView)) {}

    // Puts a private set of settings in place of the application's, so that each test starts from
    // known values: no dashes, ball scrolling (1), a bounce per quarter (0) and text size 2. The
    // base fixture is set up first, as the client size is set on what it provides.
    void SetUp() override
    {
        MidiViewWorldFixture::SetUp();
        // The application's pointer is kept for TearDown. The settings are a member of the
        // fixture, so a pointer left on them would dangle once the fixture is destroyed.
        m_previousSettings = GetAppPropertiesOwner();
        settings.BeginValueDefinitions(false);
        settings.DefineBool(CMidiKaraokeView::kSettingShowDashes, false, false);
        settings.DefineInt(CMidiKaraokeView::kSettingScrolling, false, 1);
        settings.DefineInt(CMidiKaraokeView::kSettingBallFrequency, false, 0);
        settings.DefineInt(CMidiKaraokeView::kSettingTextSize, false, 2);
        settings.BeginOptionDefinitions(false);
        const CTheme& theme = GetCurrentTheme();
        settings.DefineDword(theme.GetColorSettingId(kColorSettingKaraokeBackground), false, kBackground);
        settings.DefineDword(theme.GetColorSettingId(kColorSettingKaraokeSung), false, kSung);
        settings.DefineDword(theme.GetColorSettingId(kColorSettingKaraokeText), false, kText);
        GetAppPropertiesOwner() = &settings;
        // The expected numbers rest on this size: a tenth of the width is 60, the x of the play
        // point, and a third of the height is 100, the band in which the ball bounces.
        SetClientSize(600, 300);
    }
    void TearDown() override
    {
        GetAppPropertiesOwner() = m_previousSettings;
        MidiViewWorldFixture::TearDown();
    }

    // A lyric event ("text" plus its separator) at the tick of system 0's
    // measure of the track.
    void Sing(int system, int track, LONG tick, const char* text)
    {
        // A failing ASSERT leaves this helper but not the test that called it, which goes on
        // without the lyric.
        CMidiMeasure* measure = world.m.Measure(system, track);
        ASSERT_NE(CMidiLyricText::Insert(world.recorder, *measure, tick, CString(text)), nullptr);
    }

    // An update without sender or hint. Tests call it after inserting lyrics and before reading
    // lines, which would otherwise not yet hold them.
    void Refresh() { view->OnUpdate(nullptr, 0, nullptr); }

    // The line of the track.
    const TKaraokeLine& Line(int track) { return view->GetLine(*world.m.part->GetTrack(track)); }

    // Copies the texts, so the result stays valid when a later update lays the lines out again.
    std::vector<std::string> Texts(int track)
    {
        std::vector<std::string> texts;
        for (const TKaraokeSyllable& syllable : Line(track).syllables)
            texts.push_back(std::string(syllable.text));
        return texts;
    }

    // Draws at the tick into a picture of the client size.
    QImage DrawAt(LONG tick)
    {
        // Drawing is also what moves the ball and the offsets, so tests call this for its effect
        // even when they ignore the picture. The device context lets go of the painter before the
        // painter ends, and the painter ends before the image is handed out.
        QImage image(600, 300, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        CDC dc;
        dc.Attach(&painter);
        view->DrawLyrics(dc, tick);
        dc.Detach();
        painter.end();
        return image;
    }

    IPropertiesOwner settings;

private:
    IPropertiesOwner* m_previousSettings = nullptr;
};

// The marked measure adds "Hap" and "py " a second time, 480 ticks later: 0 and 120 become 480 and
// 600. The two empty texts at the end are blanks of measures without lyrics.
TEST_F(MidiKaraokeViewTest, ARepeatedMeasureSingsThePreviousMeasuresLyricsAgain)
{
    Sing(0, 1, 0, "Hap-");
    Sing(0, 1, 120, "py ");
    world.m.Measure(1, 1)->SetRepeatLast(true);
    settings.SetInt(CMidiKaraokeView::kSettingScrolling, 0);
    Refresh();
    EXPECT_EQ(Texts(1), (std::vector<std::string>{"Hap", "py ", "Hap", "py ", "", ""}));
    const TKaraokeLine& line = Line(1);
    ASSERT_EQ(line.syllables.size(), 6u);
    EXPECT_EQ(line.syllables[2].start, 480) << "the repeat sings at its own system's time";
    EXPECT_EQ(line.syllables[3].start, 600);
    EXPECT_EQ(line.syllables[4].xRight - line.syllables[4].xLeft, CMidiKaraokeView::kBlankWidth);
    EXPECT_GT(line.height, 0);
    EXPECT_EQ(Line(2).height, 0) << "a track without lyrics is not drawn";
}

// The ball rests at the bottom of its band on each beat and touches 0 half way between. At
// frequency 0 the beat is 240 ticks, so the top is at 120; at frequency 2 it is 240 / 4 = 60, so
// the top is at 30.
TEST_F(MidiKaraokeViewTest, TheBallBouncesOncePerQuarterOrItsFraction)
{
    Sing(0, 1, 0, "la ");
    Refresh();
    const int band = 300 / 3;
    const struct {
        int frequency;
        LONG tick;
        int top;
    } cases[] = {
        {0, 0, band - CMidiKaraokeView::kBallSize}, {0, 120, 0}, {0, 240, band - CMidiKaraokeView::kBallSize},
        {2, 30, 0}, {2, 60, band - CMidiKaraokeView::kBallSize},
    };
    for (const auto& entry : cases) {
        settings.SetInt(CMidiKaraokeView::kSettingBallFrequency, entry.frequency);
        Refresh();
        DrawAt(entry.tick);
        EXPECT_EQ(view->GetBallPosition().y, entry.top) << "frequency " << entry.frequency << " at " << entry.tick;
    }
    // The loop leaves frequency 2 set, so the beat is now a quarter of a single tick, which is 0
    // in whole numbers. Drawing must survive that without dividing by it.
    world.m.model.SetDivision(1);
    DrawAt(7);
    EXPECT_GE(view->GetBallPosition().y, 0) << "a division of 1 still draws";
}

TEST_F(MidiKaraokeViewTest, LyricScrollingKeepsThePlayPointAtATenthOfTheWidth)
{
    Sing(0, 1, 0, "one ");
    Sing(0, 1, 120, "two ");
    Sing(0, 1, 240, "three ");
    settings.SetInt(CMidiKaraokeView::kSettingScrolling, 0);
    Refresh();
    // The offset is read after DrawAt, because drawing sets it: when a syllable becomes current,
    // the line scrolls to xLeft - 60, which puts its left edge under the ball.
    for (const int index : {1, 2}) {
        const TKaraokeSyllable& syllable = Line(1).syllables[static_cast<std::size_t>(index)];
        DrawAt(syllable.start);
        EXPECT_EQ(syllable.xLeft - Line(1).offset, 60) << "a new current syllable starts at the ball";
        EXPECT_EQ(view->GetBallPosition().x, 60);
    }
}

// In this mode the lines share one offset. At -60 the first syllable is drawn at xLeft + 60, and
// the ball is expected one pixel left of that.
TEST_F(MidiKaraokeViewTest, BallScrollingNeverPagesBelowMinusATenth)
{
    Sing(0, 1, 0, "one ");
    Sing(0, 1, 240, "two ");
    Refresh();
    ASSERT_TRUE(view->IsBallScrolling());
    DrawAt(0);
    EXPECT_EQ(view->GetCommonOffset(), -60) << "a point near the left edge pages back at most to minus a tenth";
    EXPECT_EQ(view->GetBallPosition().x, Line(1).syllables[0].xLeft + 60 - 1);
}

TEST_F(MidiKaraokeViewTest, SmallestStoresZeroAndDrawsWithTwentyPixels)
{
    Refresh();
    view->OnTextSize(CMidiKaraokeView::kSmallestTextCommand);
    EXPECT_EQ(settings.GetInt(CMidiKaraokeView::kSettingTextSize), 0);
    EXPECT_EQ(view->GetTextSize(), 20);
    // The loop relies on the size commands having consecutive ids, with kLargestTextCommand the
    // lowest. Exactly the command of the stored size may be checked, as in a radio group.
    for (UINT id = CMidiKaraokeView::kLargestTextCommand; id <= CMidiKaraokeView::kSmallestTextCommand; ++id) {
        auto state = test::CommandState(id);
        view->OnUpdateTextSize(&state);
        EXPECT_EQ(state.m_nCheck, id == CMidiKaraokeView::kSmallestTextCommand ? 1 : 0) << id;
    }
    view->OnScrolling(CMidiKaraokeView::kLyricScrollingCommand);
    EXPECT_EQ(settings.GetInt(CMidiKaraokeView::kSettingScrolling), 0);
    view->OnBallFrequency(CMidiKaraokeView::kSixteenthBallCommand);
    EXPECT_EQ(view->GetBallFactor(), 4);
    view->OnShowDashes();
    EXPECT_TRUE(settings.GetBool(CMidiKaraokeView::kSettingShowDashes));
}

// The first part checks the formula alone, the second looks for its colour in a drawn picture. For
// x 30 and a ball at 60, 255 * 30 / 60 is 127 in whole numbers, and 255 - 127 = 128, or 0x80 in
// each channel.
TEST_F(MidiKaraokeViewTest, ASungSyllableAtHalfTheBallsXIsHalfFaded)
{
    Refresh();
    EXPECT_EQ(view->FadedColour(30, 60), 0x808080U) << "255 - 255 * 30 / 60 in whole numbers";
    EXPECT_EQ(view->FadedColour(0, 60), kBackground);
    EXPECT_EQ(view->FadedColour(120, 60), kText) << "right of the ball the text colour";
    EXPECT_EQ(view->FadedColour(10, 0), kText) << "a ball at the edge divides by nothing";

    settings.SetInt(CMidiKaraokeView::kSettingTextSize, 4);
    settings.SetInt(CMidiKaraokeView::kSettingScrolling, 0);
    Sing(0, 1, 0, "H ");
    // The second syllable is made wide so that a play point 30 pixels right of the first one's
    // centre still falls inside it. The two ASSERTs on point guard this, since the tick below is
    // computed from the second syllable.
    Sing(0, 1, 120, "MMMMMMMMMM ");
    Sing(0, 1, 240, "x ");
    Refresh();
    const TKaraokeLine& line = Line(1);
    ASSERT_GE(line.syllables.size(), 3u);
    const TKaraokeSyllable& sung = line.syllables[0];
    const TKaraokeSyllable& current = line.syllables[1];
    // With the ball at a tenth of the width (60), the play point at the
    // sung syllable's centre plus 30 puts that centre at 30.
    const int point = (sung.xLeft + sung.xRight) / 2 + 30;
    ASSERT_GE(point, current.xLeft);
    ASSERT_LT(point, current.xRight);
    // The inverse of the movement along a line: pixels into the syllable, times the 120 ticks to
    // the next start, divided by its width. The division rounds down to a whole tick, which is why
    // the centre is compared with a tolerance of 2.
    const LONG tick = current.start + (point - current.xLeft) * 120 / (current.xRight - current.xLeft);
    const QImage picture = DrawAt(tick);
    // Has to follow DrawAt, which sets the line's offset for this tick. The expected colour is
    // then taken from the real centre, not from the ideal 30.
    const int centre = (sung.xLeft + sung.xRight) / 2 - line.offset;
    EXPECT_NEAR(centre, 30, 2);
    const COLORREF expected = view->FadedColour(centre, 60);
    // Unpacks the COLORREF from its lowest byte up: red, green, blue.
    const QColor faded(static_cast<int>(expected & 0xFF), static_cast<int>((expected >> 8) & 0xFF),
                       static_cast<int>((expected >> 16) & 0xFF));
    int found = 0;
    // The line of track 1 starts right below the ball's band of 100 rows. The left bound is
    // clipped to 0 because a scrolled syllable can begin outside the picture. One exact match is
    // enough, as smoothed glyph edges may have other shades.
    for (int y = 100; y < 100 + line.height; ++y) {
        for (int x = std::max(0, sung.xLeft - line.offset); x < sung.xRight - line.offset; ++x)
            found += picture.pixelColor(x, y) == faded ? 1 : 0;
    }
    EXPECT_GT(found, 0) << "the sung syllable's ink is in the faded colour";
}

} // namespace
} // namespace ov
