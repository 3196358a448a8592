// The in-place editors of event parameters on an offscreen parent: the
// lists the kinds fill and select, colours by channel and by voice, typed
// characters refused, an edit box reading its text only when left and
// telling nobody, a list telling the parent of a choice, Enter and leaving,
// Escape refreshing a list.

#include "MIDI/Params/MidiParamEditors.h"

#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiTimeSignature.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Params/MidiChannelParam.h"
#include "MIDI/Params/MidiHexDataParam.h"
#include "MIDI/Params/MidiKeySignatureParams.h"
#include "MIDI/Params/MidiMetrumParams.h"
#include "MIDI/Params/MidiNumericParam.h"
#include "MIDI/Params/MidiParamSettings.h"
#include "MIDI/Params/MidiPitchParam.h"
#include "Score/Staves/Staff.h"
#include "TaskEventScope.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <memory>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;

// A parent window that records the parameters its editors report.
class RecordingParent : public CWnd {
public:
    // Notes the parameter carried in lParam and then passes the message on like any other, so the
    // base class still sees it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kMidiParamChangedMessage)
            reported.push_back(reinterpret_cast<CMidiParam*>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }

    // Borrowed pointers in the order of arrival. Repeated reports of one parameter are kept, as
    // the tests count them.
    std::vector<CMidiParam*> reported;
};

// The members end in reverse order: the parent wrapper goes before its widget, and the settings
// outlive both, so the editors can read formats and colours throughout a test.
class MidiParamEditorsTest : public testing::Test {
protected:
    MidiParamEditorsTest() : m_form(std::make_unique<QWidget>()) { m_form->resize(400, 300); }
    void SetUp() override { ASSERT_TRUE(m_parent.Attach(m_form.get())); }

    static CRect Cell() { return CRect(10, 10, 90, 28); }

    // The event goes straight to the control's widget and is handled before the call returns, so
    // neither real focus nor a visible window is needed. A character key needs its text as well,
    // because a line edit inserts the text and not the key code.
    static void Press(CWnd& control, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(control.GetSafeHwnd(), &press);
    }

    // Delivers the focus event by hand; the application's real focus does not move.
    static void LoseFocus(CWnd& control)
    {
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(control.GetSafeHwnd(), &leave);
    }

    // A control that is no combo box gives an empty list, so a wrong editor shows up as a failed
    // comparison and not as a null access.
    static std::vector<QString> Entries(CWnd& control)
    {
        std::vector<QString> entries;
        auto* list = qobject_cast<QComboBox*>(control.GetSafeHwnd());
        for (int index = 0; list != nullptr && index < list->count(); ++index)
            entries.push_back(list->itemText(index));
        return entries;
    }

    test::TaskEventScope m_tasks;
    test::MidiParamSettings m_settings{ 1, 1 };
    std::unique_ptr<QWidget> m_form;
    RecordingParent m_parent;
};

TEST_F(MidiParamEditorsTest, KeySignatureList)
{
    CMidiMetaKeySignature key(1);
    key.SetKey(-2);
    // Declared before its editor, so the parameter is still there when the editor is destroyed.
    CMidiKeySignatureParam param(&key, 5, CString());
    const std::unique_ptr<CWnd> editor = param.CreateEditor(Cell(), &m_parent, 7);
    auto* list = dynamic_cast<CComboBox*>(editor.get());
    ASSERT_NE(list, nullptr);
    const std::vector<QString> entries = Entries(*list);
    // The entries run from seven flats to seven sharps, so the index is the key plus 7: -2 is
    // entry 5, C is entry 7 and three sharps are entry 10.
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries.front(), "7 b");
    EXPECT_EQ(entries[7], "C");
    EXPECT_EQ(entries.back(), "7 #");
    EXPECT_EQ(list->GetCurSel(), 5) << "two flats";
    EXPECT_EQ(list->GetDlgCtrlID(), 7);

    auto* combo = qobject_cast<QComboBox*>(list->GetSafeHwnd());
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test emits
    // it itself. The two signals together must lead to one report.
    combo->setCurrentIndex(10);
    emit combo->activated(10);
    EXPECT_EQ(param.GetValue(), 3) << "three sharps";
    // The value is checked before the event loop runs, the report after it.
    QCoreApplication::processEvents();
    ASSERT_EQ(m_parent.reported.size(), 1u);
    EXPECT_EQ(m_parent.reported.front(), &param);

    // The choice changes the parameter and not the key signature, which still holds -2 for Escape
    // to bring back.
    combo->setCurrentIndex(7);
    emit combo->activated(7);
    EXPECT_EQ(param.GetValue(), 0) << "C";
    Press(*list, Qt::Key_Escape);
    EXPECT_EQ(param.GetValue(), -2) << "Escape reads the event again";
    EXPECT_EQ(list->GetCurSel(), 5);
}

TEST_F(MidiParamEditorsTest, ListsOfTheOtherKinds)
{
    // The index is 127 minus the pitch, so 60 is found at entry 67 and entry 0 stands for 127.
    CMidiPitchParam pitch(60, nullptr, 4, CString());
    const std::unique_ptr<CWnd> pitches = pitch.CreateEditor(Cell(), &m_parent, 1);
    ASSERT_EQ(Entries(*pitches).size(), 128u);
    auto* pitchList = dynamic_cast<CComboBox*>(pitches.get());
    EXPECT_EQ(pitchList->GetCurSel(), 67);
    pitchList->SetCurSel(0);
    EXPECT_TRUE(pitch.ReadFromControl(*pitchList));
    EXPECT_EQ(pitch.GetValue(), 127) << "the first entry is the highest note";

    // The 3/8 metre of the model is what the numerator below reads as 3.
    MidiOnlyModel model({ { 3, 8 } });
    auto* signature = new CMidiTimeSignature(model.model.NewId());
    model.Measure(0, 0)->AddEvent(*signature);
    CMidiMetrumDenominator denominator(signature, 6, CString());
    denominator.SetValue(8);
    const std::unique_ptr<CWnd> powers = denominator.CreateEditor(Cell(), &m_parent, 2);
    auto* powerList = dynamic_cast<CComboBox*>(powers.get());
    ASSERT_NE(powerList, nullptr);
    EXPECT_EQ(Entries(*powerList), (std::vector<QString>{ "1", "2", "4", "8", "16", "32", "64" }));
    // The entries are powers of two, so the index is the exponent: 8 is entry 3, and entry 5 gives
    // 32.
    EXPECT_EQ(powerList->GetCurSel(), 3);
    powerList->SetCurSel(5);
    EXPECT_TRUE(denominator.ReadFromControl(*powerList));
    EXPECT_EQ(denominator.GetValue(), 32);

    CMidiMetrumNumerator numerator(signature, 5, CString());
    EXPECT_EQ(numerator.GetValue(), 3);
    const std::unique_ptr<CWnd> numbers = numerator.CreateEditor(Cell(), &m_parent, 3);
    // Numerators start at 1, so the value 3 is entry 2.
    EXPECT_EQ(Entries(*numbers).size(), 32u);
    EXPECT_EQ(dynamic_cast<CComboBox*>(numbers.get())->GetCurSel(), 2);

    CMidiMetaKeySignature key(1);
    key.SetMode(1);
    CMidiTonalityParam mode(&key, 6, CString());
    const std::unique_ptr<CWnd> modes = mode.CreateEditor(Cell(), &m_parent, 4);
    EXPECT_EQ(Entries(*modes), (std::vector<QString>{ "major", "minor" }));
    EXPECT_EQ(dynamic_cast<CComboBox*>(modes.get())->GetCurSel(), 1);
}

TEST_F(MidiParamEditorsTest, ChannelListsAreColoured)
{
    MidiOnlyModel model({ { 4, 4 } });
    // The event lies in track 1, the track that is linked to a staff further down; that link
    // decides between channels and voices.
    auto* event = model.Add(*model.Measure(0, 1), 0, CMidiTrackEvent::kControlChange);
    event->SetChannel(2);

    CMidiChannelParam channels(2, event, 1, CString());
    EXPECT_FALSE(channels.IsVoiceMode());
    const std::unique_ptr<CWnd> channelEditor = channels.CreateEditor(Cell(), &m_parent, 1);
    auto* channelList = dynamic_cast<CColorCombo*>(channelEditor.get());
    ASSERT_NE(channelList, nullptr);
    const std::vector<QString> entries = Entries(*channelList);
    ASSERT_EQ(entries.size(), 16u);
    // The numbers are padded to three characters. They count from 1 while the value counts from 0,
    // so channel value 2 selects the entry that reads 3.
    EXPECT_EQ(entries.front(), "  1");
    EXPECT_EQ(entries.back(), " 16");
    // The settings define the colour as 0x010000 x channel + 0x20, which for channel 5 is
    // 0x050020.
    EXPECT_EQ(channelList->GetItemColor(5), 0x050020u) << "channel colour 1284 + 5";
    EXPECT_EQ(channelList->GetCurSel(), 2);

    CStaff staff(77);
    // The event is unchanged. Linking its track to a staff is enough for a parameter made
    // afterwards to offer four voices instead of sixteen channels.
    model.part->GetTrack(1)->LinkScoreObject(&staff);
    CMidiChannelParam voices(1, event, 1, CString());
    EXPECT_TRUE(voices.IsVoiceMode());
    const std::unique_ptr<CWnd> voiceEditor = voices.CreateEditor(Cell(), &m_parent, 2);
    auto* voiceList = dynamic_cast<CColorCombo*>(voiceEditor.get());
    ASSERT_NE(voiceList, nullptr);
    EXPECT_EQ(Entries(*voiceList), (std::vector<QString>{ "  1", "  2", "  3", "  4" }));
    for (int voice = 0; voice < 4; ++voice)
        EXPECT_EQ(voiceList->GetItemColor(voice), 0x40u + static_cast<COLORREF>(voice)) << "voice colour " << voice;
    voiceList->SetCurSel(3);
    EXPECT_TRUE(voices.ReadFromControl(*voiceList));
    EXPECT_EQ(voices.GetValue(), 3);
    // The staff is a local declared after the model and so dies first; without this the track
    // would keep a pointer to a dead staff.
    model.part->GetTrack(1)->LinkScoreObject(nullptr);
}

TEST_F(MidiParamEditorsTest, EditBoxRefusesLettersAndChecksItsTextOnlyWhenLeft)
{
    // Without an event the parameter just holds its value, which is enough to watch when the
    // editor writes to it.
    CMidiNumericParam param(5, nullptr, 5, CString());
    const std::unique_ptr<CWnd> editor = param.CreateEditor(Cell(), &m_parent, 9);
    auto* edit = dynamic_cast<CMidiParamEdit*>(editor.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_STREQ(edit->GetRuntimeClass()->m_lpszClassName, "CMidiParamEdit");
    auto* line = qobject_cast<QLineEdit*>(edit->GetSafeHwnd());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "5") << "the edit box shows the value";
    // Puts the cursor behind the 5, so that typing 2 gives 52 and not 25.
    line->setCursorPosition(1);
    Press(*edit, Qt::Key_A, "a");
    EXPECT_EQ(line->text(), "5") << "a letter is refused";
    Press(*edit, Qt::Key_2, "2");
    EXPECT_EQ(line->text(), "52");
    // The box already shows 52 here, and the event loop is run so that a delayed reading would
    // show up too.
    Press(*edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(param.GetValue(), 5) << "Enter reads nothing";
    LoseFocus(*edit);
    QCoreApplication::processEvents();
    EXPECT_EQ(param.GetValue(), 52) << "leaving the box reads it";
    EXPECT_TRUE(m_parent.reported.empty()) << "an edit box reports nothing";

    CMidiHexDataParam hex(0, nullptr, nullptr, 5, CString());
    const std::unique_ptr<CWnd> hexEditor = hex.CreateEditor(Cell(), &m_parent, 10);
    // SetWindowText bypasses the key filter, so the text is judged when the box is left. The
    // lower-case digit makes the whole text fail: F0 is not kept either.
    hexEditor->SetWindowText("F0 7e");
    LoseFocus(*hexEditor);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hex.GetBytes().empty()) << "a lower-case digit is refused";
    hexEditor->SetWindowText("F0 7E");
    LoseFocus(*hexEditor);
    EXPECT_EQ(hex.GetBytes(), (std::vector<BYTE>{ 0xF0, 0x7E }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_parent.reported.empty());
}

TEST_F(MidiParamEditorsTest, AListReportsAChoiceAndItsValueWhenLeft)
{
    MidiOnlyModel model({ { 4, 4 } });
    auto* event = model.Add(*model.Measure(0, 1), 0, CMidiTrackEvent::kControlChange);
    event->SetChannel(2);
    CMidiChannelParam channels(2, event, 1, CString());
    const std::unique_ptr<CWnd> editor = channels.CreateEditor(Cell(), &m_parent, 1);
    // Stricter than a cast to CColorCombo: the editor must be the class that reports to the
    // parent.
    auto* list = dynamic_cast<CMidiColorParamCombo*>(editor.get());
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->GetRuntimeClass()->m_lpszClassName, "CMidiColorParamCombo");
    auto* combo = qobject_cast<QComboBox*>(list->GetSafeHwnd());
    // Changes the index without emitting activated, so the index change alone must make the list
    // read and report.
    combo->setCurrentIndex(4);
    QCoreApplication::processEvents();
    EXPECT_EQ(channels.GetValue(), 4) << "the choice is read at once";
    ASSERT_EQ(m_parent.reported.size(), 1u);
    // The value is still 4, so the second report comes from leaving the list and not from a
    // change.
    LoseFocus(*list);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_parent.reported.size(), 2u) << "leaving the list reports its value";
    EXPECT_EQ(m_parent.reported.back(), &channels);
}

} // namespace
} // namespace ov
