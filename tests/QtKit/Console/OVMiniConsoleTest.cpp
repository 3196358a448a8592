/*
 * Drives the mini console, its floating dialog and its control strips against fakes, without a
 * main window or a player. The fixture acts as the console's host: the console asks it for the
 * active document and for positions, and hands it the tempo messages, which are recorded. The fake
 * midi answers with the ticks a test sets and records each locate, while the fake document records
 * the transport commands. The host, the settings owner and the followed midi are global state, so
 * they have to be put back before the objects of a test go away.
 */
#include "QtKit/Console/OVMiniConsole.h"

#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "QtKit/Console/MiniConsoleHost.h"
#include "QtKit/Console/OVMiniConsoleWidget.h"
#include "QtKit/Controls/OVToolBoxSlider.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtWidgets/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ov {
namespace {

// A piece of measures of 1000 ticks from tick 0 to 4000.
class MiniConsoleTestMidi : public IMiniConsoleMidi {
public:
    int GetPlayRangeStart() const override { return 0; }
    int GetPlayRangeEnd() const override { return 4000; }
    // Any negative part gives tick 0. Otherwise nBeat has no influence: measure 2 with tick 0 is
    // tick 2000 whatever the beat.
    int MeasureBeatToTick(int nMeasure, int nBeat, int nTick) const override
    {
        return nMeasure < 0 || nBeat < 0 || nTick < 0 ? 0 : nMeasure * 1000 + nTick;
    }
    int TickToMeasure(int nTick) const override { return nTick / 1000; }
    bool IsPlaying() const override { return playing; }
    bool IsPaused() const override { return paused; }
    bool HasTransport() const override { return true; }
    int GetTransportPosition() const override { return position; }
    void Locate(int nTick) override { locates.push_back(nTick); }

    // Independent of paused: a paused player can have both flags set, as in the play/pause test.
    bool playing = false;
    bool paused = false;
    int position = 0;
    std::vector<int> locates;
};

class MiniConsoleTestDocument : public IMiniConsoleDocument {
public:
    IMiniConsoleMidi* GetMiniConsoleMidi() override { return &midi; }
    void Rewind() override { calls.push_back(1171); }
    void Stop() override { calls.push_back(1172); }
    void PlayPause() override { calls.push_back(1173); }

    MiniConsoleTestMidi midi;
    // The ids in the order of the calls, so one comparison checks both which commands arrived and
    // their sequence.
    std::vector<int> calls;
};

// Settings that keep the console's geometry.
class MiniConsoleTestSettings {
public:
    MiniConsoleTestSettings()
        : m_saved(GetAppPropertiesOwner())
    {
        // The geometry starts out empty, so a non-empty value later shows that it was saved. The
        // global pointer is switched only once the definition is in place.
        m_settings.BeginValueDefinitions(true);
        m_settings.DefineBinary(kSettingMiniConsoleGeometry, true, {});
        GetAppPropertiesOwner() = &m_settings;
    }
    // Runs before m_settings is destroyed, so the global pointer does not outlast the owner it
    // points to.
    ~MiniConsoleTestSettings() { GetAppPropertiesOwner() = m_saved; }

    IPropertiesOwner m_settings;

private:
    IPropertiesOwner* m_saved;
};

// Stands in for the main window: owns the console, installs itself as the
// host and records the engine messages.
class OVMiniConsoleTest : public testing::Test, public IMiniConsoleHost {
protected:
    void SetUp() override
    {
        // The host is set before the console is created, so a host call made during creation
        // already arrives here.
        m_savedHost = GetMiniConsoleHost();
        GetMiniConsoleHost() = this;
        m_window.resize(600, 400);
        ASSERT_TRUE(m_console.CreateFromId(static_cast<UINT>(-1)));
    }
    // Runs before the members are destroyed: m_console goes away with the saved host back in
    // place.
    void TearDown() override { GetMiniConsoleHost() = m_savedHost; }

    COVMiniConsole* GetMiniConsole() override { return &m_console; }
    IMiniConsoleDocument* GetActiveScoreDocument() override { return m_pActive; }
    bool GetActiveScoreViewTop(int& nTop) override
    {
        // Written even without an active document; the return value tells whether there is a view.
        nTop = 200;
        return m_pActive != nullptr;
    }
    CRect GetCentralAreaScreenRect() override { return CRect(100, 50, 700, 450); }
    void SendMidiMessage(DWORD message, int nTime) override
    {
        // A message with any other time fails the test that caused it.
        EXPECT_EQ(nTime, -1);
        m_messages.push_back(message);
    }

    // Declared before m_console, so it is constructed earlier and destroyed later: the console
    // lives entirely with the substituted settings.
    MiniConsoleTestSettings m_settings;
    QWidget m_window;
    COVMiniConsole m_console;
    IMiniConsoleDocument* m_pActive = nullptr;
    std::vector<DWORD> m_messages;
    IMiniConsoleHost* m_savedHost = nullptr;
};

TEST(COVMiniConsoleWidget, StripIsBoundAndFixed)
{
    COVMiniConsoleWidget strip;
    EXPECT_EQ(strip.size(), QSize(240, 45));
    EXPECT_EQ(strip.GetTempoSlider()->GetId(), 1175);
    EXPECT_EQ(strip.GetTempoSlider()->size(), QSize(120, 26));
    EXPECT_EQ(strip.GetMeasureSlider()->GetId(), 64712);
    EXPECT_EQ(strip.GetMeasureSlider()->size(), QSize(180, 14));
    EXPECT_EQ(strip.GetNumberBox()->size(), QSize(24, 18));
    EXPECT_EQ(strip.GetNumberBox()->buttonSymbols(), QAbstractSpinBox::NoButtons);
    EXPECT_EQ(strip.GetTempoMinimum(), 0);
    EXPECT_EQ(strip.GetTempoMaximum(), 100);
}

TEST(COVMiniConsoleWidget, SetPositionEmitsNothing)
{
    COVMiniConsoleWidget strip;
    strip.SetMeasureTimeRange(0, 4000);
    // The ranges are set before the signals are connected, so whatever setting them may emit is
    // not counted.
    strip.SetMeasureNumberRange(1, 5);
    int emitted = 0;
    QObject::connect(&strip, &COVMiniConsoleWidget::measureTimeChanged, [&emitted] { ++emitted; });
    QObject::connect(&strip, &COVMiniConsoleWidget::measureNumberChanged, [&emitted] { ++emitted; });
    strip.SetPosition(2500, 3);
    EXPECT_EQ(strip.GetMeasureSlider()->GetValue(), 2500);
    EXPECT_EQ(strip.GetNumberBox()->value(), 3);
    EXPECT_EQ(emitted, 0);
}

TEST(COVMiniConsole, TempoValuesBecomeScaleMessages)
{
    struct TTempo {
        int nValue;
        DWORD expected;
    };
    // The message carries two numbers that scale the tempo, one shifted left by 12 bits and one in
    // the low bits. The middle value 50 gives 100 over 100, the notated tempo. Below it the low
    // number grows up to 300, a third of the tempo at 0; above it the shifted number grows up to
    // 300. 25 is halfway down, hence 100 + 200 / 2 = 200.
    const TTempo cases[] = {
        {0, 0x9D000000 | (100 << 12) | 300},
        {25, 0x9D000000 | (100 << 12) | 200},
        {50, 0x9D000000 | (100 << 12) | 100},
        {100, 0x9D000000 | (300 << 12) | 100},
    };
    for (const TTempo& c : cases)
        EXPECT_EQ(COVMiniConsole::TempoMessage(c.nValue, 0, 100), c.expected) << c.nValue;
    // 0x64 is 100, so an empty range also gives 100 over 100.
    EXPECT_EQ(COVMiniConsole::TempoMessage(7, 7, 7), 0x9D064064u) << "an empty range divides by nothing";
}

TEST_F(OVMiniConsoleTest, TempoSliderSendsAndSpringsBack)
{
    COVMiniConsoleSlider* tempo = m_console.GetOwnWidget()->GetTempoSlider();
    // x = 60 is the middle of the slider's 120 pixels, so the press changes nothing and sends
    // nothing. x = 200 lies past the right end and counts as the maximum 100: 300 is 0x12C, which
    // gives 0x9D12C064.
    tempo->OnLButtonDown(MK_LBUTTON, CPoint(60, 10));
    tempo->OnMouseMove(MK_LBUTTON, CPoint(200, 10));
    tempo->OnLButtonUp(0, CPoint(200, 10));
    EXPECT_EQ(m_messages, (std::vector<DWORD>{0x9D12C064, 0x9D064064}))
        << "three times the tempo at the right end, the notated tempo on release";
}

TEST_F(OVMiniConsoleTest, MeasureDragLocatesWhenStoppedNotWhenPlaying)
{
    // A further strip beside the console's own, so a change on one can be seen to reach the other.
    COVMiniConsoleWidget* strip = m_console.CreateWidget(&m_window);
    MiniConsoleTestMidi midi;
    COVMiniConsole::SetFollowedMidi(&midi);
    EXPECT_EQ(COVMiniConsole::GetFollowedMidi(), &midi);
    // The ranges come from the followed midi: ticks 0 to 4000, and tick 4000 lies in measure 4
    // counted from 0, which is number 5 in the box.
    EXPECT_EQ(strip->GetMeasureSlider()->GetMaximum(), 4000);
    EXPECT_EQ(strip->GetNumberBox()->maximum(), 5);

    // 2500 / 1000 is measure 2, which begins at tick 2000. Only the locate is rounded down; the
    // sliders keep 2500, and the number box, counting from 1, shows 3.
    strip->GetMeasureSlider()->SetValue(2500, false);
    EXPECT_EQ(midi.locates, (std::vector<int>{2000})) << "to the start of the measure";
    EXPECT_EQ(m_console.GetCurrentMeasure(), 2);
    EXPECT_EQ(m_console.GetOwnWidget()->GetMeasureSlider()->GetValue(), 2500) << "every strip follows";
    EXPECT_EQ(m_console.GetOwnWidget()->GetNumberBox()->value(), 3);

    m_console.GetOwnWidget()->GetNumberBox()->setValue(1);
    EXPECT_EQ(midi.locates.back(), 0) << "measure number 1 locates to the first tick";

    // During playback a drag moves neither the transport nor the other strip, whose slider still
    // shows the 0 of the locate above.
    midi.playing = true;
    strip->GetMeasureSlider()->SetValue(3500, false);
    EXPECT_EQ(midi.locates.size(), 2u) << "no locate while playing";
    EXPECT_EQ(m_console.GetOwnWidget()->GetMeasureSlider()->GetValue(), 0);

    // A position before the first tick is shown as 0, also on the strip that was just dragged to
    // 3500.
    midi.position = -50;
    COVMiniConsole::OnTransportPosition(&midi);
    EXPECT_EQ(strip->GetMeasureSlider()->GetValue(), 0);
    midi.position = 1200;
    COVMiniConsole::OnTransportPosition(&midi);
    EXPECT_EQ(strip->GetMeasureSlider()->GetValue(), 1200);
    EXPECT_EQ(strip->GetNumberBox()->value(), 2);
    // The followed midi is shared by the whole class and this one is local, so it has to be
    // dropped before the function ends.
    COVMiniConsole::SetFollowedMidi(nullptr);
}

TEST_F(OVMiniConsoleTest, WithoutModelTheMeasureControlsOnlyMoveThemselves)
{
    COVMiniConsoleWidget* strip = m_console.CreateWidget(&m_window);
    // Only a followed midi links the strips: without one the 70 is not passed on to the console's
    // own strip.
    strip->GetMeasureSlider()->SetValue(70, false);
    EXPECT_EQ(strip->GetMeasureSlider()->GetValue(), 70);
    EXPECT_EQ(m_console.GetOwnWidget()->GetMeasureSlider()->GetValue(), 50);
}

TEST_F(OVMiniConsoleTest, FloatingConsoleHidesTheStrips)
{
    m_window.show();
    COVMiniConsoleWidget* first = m_console.CreateWidget(&m_window);
    COVMiniConsoleWidget* second = m_console.CreateWidget(&m_window);
    QDialog* dialog = m_console.GetDialogWidget();
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(dialog->isVisible());

    m_console.SetShown(true);
    EXPECT_TRUE(m_console.IsShown());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(second->isHidden());

    // close() already hides the dialog; the further hide() must leave the strips shown and the
    // console's state as it is.
    dialog->close();
    dialog->hide();
    EXPECT_FALSE(m_console.IsShown());
    EXPECT_FALSE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    EXPECT_FALSE(m_settings.m_settings.GetBinary(kSettingMiniConsoleGeometry).empty()) << "the geometry is saved";
}

TEST_F(OVMiniConsoleTest, DefaultPositionBesideTheScoreView)
{
    COVMiniConsoleWidget* strip = m_console.CreateWidget(&m_window);
    // No document is active yet, so the central area, with its corner at (100, 50), decides the
    // place.
    m_console.ShowAtDefaultPosition();
    EXPECT_TRUE(m_console.IsShown());
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(m_console.GetDialogWidget()->pos(), QPoint(130, 110)) << "the central area's corner + (30, 60)";
    MiniConsoleTestDocument document;
    // With an active document the top of the score view is known, 200 in this fixture, and another
    // rule applies. The second call moves a dialog that is already shown.
    m_pActive = &document;
    m_console.ShowAtDefaultPosition();
    EXPECT_EQ(m_console.GetDialogWidget()->pos(), QPoint(1050, 248));
    m_console.SetShown(false);
}

TEST_F(OVMiniConsoleTest, CommandsNeedAnActiveScoreDocument)
{
    MiniConsoleTestDocument document;
    CTestCmdUI state;
    // Being enabled is not enough: without a document the command state stays disabled and the
    // rewind is dropped.
    m_console.SetEnabled(TRUE);
    m_console.OnUpdateCommand(&state);
    EXPECT_FALSE(state.m_bEnabled) << "no active score document";
    m_console.OnRewind();
    EXPECT_TRUE(document.calls.empty());

    m_pActive = &document;
    m_console.OnUpdateCommand(&state);
    EXPECT_TRUE(state.m_bEnabled);
    // Disabling affects the strip and the command state only. A command called directly still
    // reaches the document, as the recorded ids show.
    m_console.SetEnabled(FALSE);
    EXPECT_FALSE(m_console.GetOwnWidget()->isEnabled());
    m_console.OnUpdateCommand(&state);
    EXPECT_FALSE(state.m_bEnabled);
    m_console.OnRewind();
    m_console.OnStop();
    m_console.OnPlayPause();
    EXPECT_EQ(document.calls, (std::vector<int>{1171, 1172, 1173}));
}

TEST_F(OVMiniConsoleTest, PlayPauseIsCheckedWhilePlaying)
{
    FakeCommandActions actions;
    // The update has to find the action by this id and make it checkable itself.
    QAction* playPause = actions.Add(1173);
    MiniConsoleTestDocument document;
    COVMiniConsole::SetFollowedMidi(&document.midi);
    document.midi.playing = true;
    // 3100 / 1000 is measure 3, counted from 0.
    document.midi.position = 3100;
    COVMiniConsole::OnPlaybackUpdate(&m_console, &document, 12);
    EXPECT_FALSE(playPause->isChecked()) << "another hint changes nothing";
    COVMiniConsole::OnPlaybackUpdate(&m_console, &document, COVMiniConsole::kPlaybackHint);
    EXPECT_TRUE(playPause->isCheckable());
    EXPECT_TRUE(playPause->isChecked());
    EXPECT_EQ(m_console.GetCurrentMeasure(), 3);
    // playing stays true, so this shows that a pause alone removes the check mark.
    document.midi.paused = true;
    COVMiniConsole::OnPlaybackUpdate(&m_console, &document, COVMiniConsole::kPlaybackHint);
    EXPECT_FALSE(playPause->isChecked());
    // The midi belongs to the local document, so it must not be followed any longer than this
    // function runs.
    COVMiniConsole::SetFollowedMidi(nullptr);
}

} // namespace
} // namespace ov
