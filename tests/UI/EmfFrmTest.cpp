// The score window, offscreen: its close button runs the Close command with
// the save question, its arrangement commands reach it through the command
// actions, and its activation hands the open Set Playback Range dialog its
// document's model.

#include "UI/EmfFrm.h"

#include "MIDI/Dialogs/MidiPlayRangeDialog.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "UI/ActionRegistry.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "UI/ScoreWindowFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QMessageBox>

namespace ov {
namespace {

using EMFFrameTest = test::ScoreWindowFixture;

// Answers the first message box with the button and keeps its text.
test::ModalDriver::Step Answer(QMessageBox::StandardButton button, QString* text)
{
    // The step runs later, inside the modal loop, and writes through the text pointer, so the
    // caller's string has to live as long as the driver.
    return [button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        *text = box->text();
        // Fails with a message when the box does not offer the button, instead of clicking through
        // null.
        ASSERT_NE(box->button(button), nullptr);
        box->button(button)->click();
    };
}

TEST_F(EMFFrameTest, TheFirstScoreWindowOpensMaximised)
{
    EXPECT_TRUE(m_bOpenedMaximised);
}

TEST_F(EMFFrameTest, TheCloseButtonAsksToSaveAndCancelKeepsTheWindow)
{
    // An unmodified document would close without a question, and the driver would have nothing to
    // answer.
    m_pDocument->SetModifiedFlag(TRUE);
    // A QPointer turns null when its object is deleted, so it can be compared after the window is
    // gone, which a plain pointer could not.
    const QPointer<QMdiSubWindow> subWindow(m_pSubWindow);
    QString question;
    {
        test::ModalDriver driver({Answer(QMessageBox::Cancel, &question)});
        m_pSubWindow->close();
        // The close command does its work in later events. The loop gives them up to 20 rounds and
        // then lets the check below fail instead of waiting for ever.
        for (int i = 0; i < 20 && !driver.Finished(); ++i)
            Settle();
        EXPECT_TRUE(driver.Finished()) << "the save question was asked";
    }
    EXPECT_TRUE(question.contains("Save changes")) << question.toStdString();
    Settle();
    EXPECT_NE(subWindow, nullptr) << "Cancel keeps the window";

    {
        // Cancel has left the document modified, so the same question comes again and can now be
        // answered with No.
        test::ModalDriver driver({Answer(QMessageBox::No, &question)});
        m_pSubWindow->close();
        for (int i = 0; i < 20 && subWindow != nullptr; ++i)
            Settle();
    }
    EXPECT_EQ(subWindow, nullptr) << "No closes it without saving";
}

TEST_F(EMFFrameTest, TheArrangementCommandsAreTheActiveScoreWindows)
{
    // The arrangement commands go to the active score window, so this one is activated before they
    // are triggered.
    m_pFrame->ActivateFrame(-1);
    Settle();
    CActionRegistry* registry = GetActionRegistry();
    OVQtAction* vertical = registry->FindAction(CEMFFrame::kSideBySideCommand);
    OVQtAction* horizontal = registry->FindAction(CEMFFrame::kStackedCommand);
    OVQtAction* overlay = registry->FindAction(CEMFFrame::kOverlayCommand);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(overlay, nullptr);
    vertical->trigger();
    Settle();
    EXPECT_EQ(m_pFrame->GetLayoutMode(), CEMFSplitter::kSideBySide);
    // The check marks are read after a refresh, which asks the window's update handlers for the
    // state of each action.
    registry->UpdateAllActions();
    EXPECT_TRUE(vertical->isChecked());
    EXPECT_FALSE(horizontal->isChecked());
    EXPECT_FALSE(overlay->isChecked());
    EXPECT_FALSE(overlay->isEnabled()) << "the overlay is not offered";
}

TEST_F(EMFFrameTest, ActivationHandsThePlayRangeDialogTheWindowsModel)
{
    CMidi* model = m_pDocument->GetMidiModel();
    ASSERT_NE(model, nullptr);
    // A second document with a model of its own, so that a change of model in the dialog can be
    // seen.
    COrvella4Doc other;
    CMidi* otherModel = other.MakeMidiOnlyModel();
    ASSERT_NE(otherModel, nullptr);
    CMidiPart* part = otherModel->InsertNewPart(0);
    // Three measures of 4/4, one per pass, which give the dialog 3 as its last measure.
    for (int measure = 0; measure < 3; ++measure)
        part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
    other.OnPlayRange();
    CMidiPlayRangeDialog* dialog = CMidiPlayRangeDialog::GetInstance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->GetMidi(), otherModel);
    EXPECT_EQ(dialog->m_nLastMeasure, 3);

    constexpr UINT kActive = 1;
    // Called directly, so the test does not depend on a real change of activation offscreen.
    m_pFrame->OnActivate(kActive, nullptr, FALSE);
    EXPECT_EQ(dialog->GetMidi(), model);
    EXPECT_EQ(dialog->m_nLastMeasure, model->GetMeasureCount());
    // Were the window's model also three measures long, a last measure left over from the other
    // model would pass the check above; this one rules that out.
    EXPECT_NE(dialog->m_nLastMeasure, 3);

    dialog->SetMidi(nullptr);
    // Deferred deletions otherwise wait for an event loop. Sending them here lets them happen
    // while the other document still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace ov
