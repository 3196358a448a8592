// A MIDI console row of a score's staff in the started program, offscreen:
// the voice colour in the "Part/Color" mode is one undo step of the part
// templates, and a part name from the template table, typed in another
// letter case, takes the template's name and program in one undo step that
// gives the saved score back.

#include "MIDI/Dialogs/TrPlayRow.h"

#include "Dialogs/ScopedDataFolder.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "QtKit/Console/OVQtMidiConsoleChannelsWidget.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>

#include <memory>
#include <vector>

namespace ov {
namespace {

// The colour mode setting and its "Part/Color" value.
constexpr UINT kColourMode = 160;
constexpr DWORD kColourByTemplate = 2;

// Builds one console row by hand for the first track of the score that has a staff. The row works
// on the document of the window fixture, so its edits land in that document's undo history.
class TrPlayRowTest : public test::ScoreWindowFixture {
protected:
    void SetUp() override
    {
        test::ScoreWindowFixture::SetUp();
        // A failed ASSERT in the base class leaves only the base SetUp, so it is checked here
        // before the document is used.
        if (HasFatalFailure())
            return;
        // A known template table replaces the document's own. More than three entries are required
        // because a test picks the entry at index 3.
        CInstrumentTemplateList defaults;
        ASSERT_TRUE(defaults.ResetToDefaults());
        ASSERT_GT(defaults.GetCount(), 3);
        m_pDocument->GetScore()->SetInstrumentTemplates(defaults);
        // The colour mode belongs to the application and not to the document; it is kept here so
        // that TearDown can put it back for later tests.
        m_savedMode = App().GetDword(kColourMode);
        CMidi* model = m_pDocument->GetMidiModel();
        ASSERT_NE(model, nullptr);
        CMidiPart* part = model->GetPart(0);
        // Stops at the first track with a staff; tracks without one have no voice instrument or
        // template row to test.
        for (int index = 0; index < part->GetTrackCount() && m_pTrack == nullptr; ++index) {
            if (part->GetTrack(index)->GetStaff() != nullptr)
                m_pTrack = part->GetTrack(index);
        }
        ASSERT_NE(m_pTrack, nullptr);
        m_pStaff = m_pTrack->GetStaff();
        CMidiInstrument* instrument = m_pStaff->GetVoiceInstrument(0);
        ASSERT_NE(instrument, nullptr);
        // One column for each kind, at the position equal to its number, so that the tests can ask
        // the row for the widget of a kind.
        std::vector<CTrPlayRow::SColumn> columns;
        for (int kind = 0; kind < CTrPlayRow::kColumns; ++kind)
            columns.push_back({ kind, kind });
        m_pRow = std::make_unique<CTrPlayRow>(0, &m_strip);
        m_pRow->Create(CRect(), CTrPlayRow::kFirstId, nullptr, m_pTrack, instrument, columns.data(),
                       CTrPlayRow::kColumns);
        // Connects the widgets once they exist. The tests work through clicks and typed text,
        // which reach the row by these signals.
        m_pRow->ConnectSignals();
    }
    void TearDown() override
    {
        // The row points to the track, the instrument and the strip, so it goes before the base
        // class takes the document down.
        m_pRow.reset();
        App().SetDword(kColourMode, m_savedMode);
        test::ScoreWindowFixture::TearDown();
    }

    test::ScopedDataFolder m_dataFolder;
    OVQtMidiConsoleChannelsWidget m_strip;
    std::unique_ptr<CTrPlayRow> m_pRow;
    // Owned by the document, like the staff; valid until the base TearDown.
    CMidiTrack* m_pTrack = nullptr;
    CStaff* m_pStaff = nullptr;
    DWORD m_savedMode = 0;
};

TEST_F(TrPlayRowTest, AVoiceColourInThePartColourModeIsOneUndoStep)
{
    // Set before the click because the row reads the mode then; in another mode it shows a message
    // instead of the colour dialog.
    App().SetDword(kColourMode, kColourByTemplate);
    CScore& score = *m_pDocument->GetScore();
    COperationHistory& history = m_pDocument->GetHistory();
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    const int steps = history.GetUndoCount();
    // The staff must be tied to a template, since in this mode the colour is stored in that
    // template's entry and not in the voice.
    const int row = m_pStaff->GetTemplateRow();
    ASSERT_GE(row, 0);
    test::ModalDriver driver({ [](QWidget* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        // Inside the step a failed ASSERT leaves the lambda alone, so the dialog is not accepted
        // and the test body goes on to its own checks.
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(QColor(1, 2, 3));
        dialog->accept();
    } });
    qobject_cast<QAbstractButton*>(m_pRow->GetColumnWidget(CTrPlayRow::kVoice))->click();
    EXPECT_TRUE(driver.Finished());
    // A COLORREF holds red in the lowest byte, so red 1, green 2, blue 3 read as 0x030201.
    EXPECT_EQ(score.GetInstrumentTemplates().GetTemplate(row).color, static_cast<COLORREF>(0x030201));
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

TEST_F(TrPlayRowTest, ATemplateNameTakesItsLetterCaseAndProgramInOneUndoStep)
{
    CScore& score = *m_pDocument->GetScore();
    COperationHistory& history = m_pDocument->GetHistory();
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    const int steps = history.GetUndoCount();
    const int chosen = 3;
    const TInstrumentTemplate& entry = score.GetInstrumentTemplates().GetTemplate(chosen);
    const QString name = QString::fromUtf8(TemplateName(entry));
    auto* names = qobject_cast<QComboBox*>(m_pRow->GetColumnWidget(CTrPlayRow::kPartList));
    ASSERT_NE(names, nullptr);
    // findText with its default flags respects letter case, so this proves that the template's
    // exact spelling is in the list before a lower-case form is typed.
    ASSERT_GE(names->findText(name), 0) << "the template table's names are offered";
    // Changes the text without choosing an entry, so the row itself has to match the typed name to
    // the template regardless of case.
    names->setEditText(name.toLower());
    EXPECT_EQ(QString::fromUtf8(m_pTrack->GetName()), name);
    EXPECT_EQ(m_pStaff->GetTemplateRow(), chosen);
    EXPECT_EQ(m_pStaff->GetVoiceProgram(0), entry.program);
    // Name, template row and program have all changed, yet the count goes up by one, so a single
    // Undo must restore the three together.
    EXPECT_EQ(history.GetUndoCount(), steps + 1);
    history.Undo();
    EXPECT_EQ(test::SavedScoreBytes(score), before);
}

} // namespace
} // namespace ov
