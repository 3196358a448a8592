// The jukebox dialog run modally over the engine with the test's clock:
// its form, the playlist edits acting on the jukebox at once, "Play this
// list" held back while a model plays, and the pause stored only by OK.

#include "UI/Jukebox/JukeboxDialog.h"

#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/Jukebox.h"
#include "MIDI/Playback/PlaybackTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using Playlist = std::vector<std::string>;

// Gives the tests a jukebox of their own on top of the playback engine. The static helpers find
// the form's widgets by object name, so steps without captures can use them too, and the playlist
// helpers work on the live jukebox, so a step can look at it while the dialog is still open.
class JukeboxDialogTest : public test::PlaybackEngineTest {
protected:
    // GetInstance(true) must give a jukebox here, as the reference is bound to it for the whole
    // test. The engine fixture is the base class, so it is constructed before this runs.
    JukeboxDialogTest() : jukebox(*CJukebox::GetInstance(true)) {}
    // Runs before the base destructor, so the jukebox goes while the engine part of the fixture
    // still stands. The next test then starts with a fresh playlist and pause.
    ~JukeboxDialogTest() override { delete CJukebox::GetInstance(false); }

    void SetPlaylist(const Playlist& paths)
    {
        // Replaces the playlist in place, so entries of an earlier case, as in the loop over the
        // moves, don't add up.
        jukebox.GetPlaylist().clear();
        for (const std::string& path : paths)
            jukebox.GetPlaylist().emplace_back(path.c_str());
    }
    Playlist GetPlaylist() const
    {
        Playlist paths;
        for (const CString& path : jukebox.GetPlaylist())
            paths.emplace_back(static_cast<const char*>(path));
        return paths;
    }

    // Runs the dialog modally; the step sees its widget and ends it. The
    // dialog's result.
    INT_PTR Run(const std::function<void(QWidget*)>& step)
    {
        CJukeboxDialog dialog;
        // The driver has to be there before DoModal, which doesn't return until the dialog has
        // ended. The step must therefore end the dialog itself, by OK or Cancel in these tests.
        test::ModalDriver driver({ step });
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    static QPushButton* Button(QWidget* modal, const char* name) { return modal->findChild<QPushButton*>(name); }
    static QPushButton* Box(QWidget* modal, QDialogButtonBox::StandardButton which)
    {
        // The modal must have a child named "buttonBox", since the result of the search is used
        // without a check.
        return modal->findChild<QDialogButtonBox*>("buttonBox")->button(which);
    }
    static QListWidget* List(QWidget* modal) { return modal->findChild<QListWidget*>("listWidget"); }
    static std::vector<std::string> Rows(QWidget* modal)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < List(modal)->count(); ++row)
            rows.push_back(List(modal)->item(row)->text().toStdString());
        return rows;
    }
    // The selected row, -1 for none.
    static int Selected(QWidget* modal)
    {
        const QList<QListWidgetItem*> items = List(modal)->selectedItems();
        // Anything but exactly one selected item counts as none. The check also keeps front() away
        // from an empty list.
        return items.size() == 1 ? List(modal)->row(items.front()) : -1;
    }
    // Row -1 is allowed: Qt then has no current item, which the moves use for the case without a
    // selection.
    static void Select(QWidget* modal, int row) { List(modal)->setCurrentRow(row); }

    CJukebox& jukebox;
};

TEST_F(JukeboxDialogTest, TheFormShowsThePlaylistsNamesUnselectedAndThePause)
{
    // One path has a folder, one has none and one has two levels of folders; the rows expected
    // below are just the part after the last slash.
    SetPlaylist({ "/music/one.mid", "two.enf", "/music/sub/three.xml" });
    jukebox.SetPause(3);
    QString title;
    QSize size;
    std::vector<std::string> rows;
    // Starts at a value other than the expected -1, so the check can't pass if the step never ran.
    // The pause and the maximum start at -1 for the same reason.
    int selected = 0;
    int pause = -1;
    int maximum = -1;
    QString play;
    QString close;
    const INT_PTR result = Run([&](QWidget* modal) {
        title = modal->windowTitle();
        size = modal->size();
        rows = Rows(modal);
        selected = Selected(modal);
        const auto* slider = modal->findChild<QSlider*>("pauseSlider");
        pause = slider->value();
        maximum = slider->maximum();
        play = Box(modal, QDialogButtonBox::Ok)->text();
        close = Box(modal, QDialogButtonBox::Cancel)->text();
        Box(modal, QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(title.toStdString(), "Jukebox");
    EXPECT_GE(size.width(), 642);
    EXPECT_GE(size.height(), 350);
    EXPECT_EQ(rows, (std::vector<std::string>{ "one.mid", "two.enf", "three.xml" }));
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(pause, 3);
    EXPECT_EQ(maximum, CJukeboxDialog::kMaximumPause);
    EXPECT_EQ(play.toStdString(), "Play this list");
    EXPECT_EQ(close.toStdString(), "Close Jukebox");
}

TEST_F(JukeboxDialogTest, RemoveTakesTheFirstEntryOfAPathListedTwiceEvenFromTheSecondRow)
{
    // The first and the last path are equal, so the result shows which of the two went. Removing
    // row 2 itself would leave a, b; the expected b, a means the entry at row 0 was taken.
    SetPlaylist({ "/music/a.mid", "/music/b.enf", "/music/a.mid" });
    Playlist withoutSelection;
    Playlist afterRemove;
    std::vector<std::string> rows;
    int selected = 0;
    Run([&](QWidget* modal) {
        // Without a selected row, Remove must leave the playlist as it is, which is why the list
        // is copied before a row is selected.
        Button(modal, "remove")->click();
        // Copied while the dialog is open, which shows that the edit reaches the jukebox at once
        // and doesn't wait for the dialog to end.
        withoutSelection = GetPlaylist();
        Select(modal, 2);
        Button(modal, "remove")->click();
        afterRemove = GetPlaylist();
        rows = Rows(modal);
        selected = Selected(modal);
        Box(modal, QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(withoutSelection, (Playlist{ "/music/a.mid", "/music/b.enf", "/music/a.mid" })) << "no row selected";
    EXPECT_EQ(afterRemove, (Playlist{ "/music/b.enf", "/music/a.mid" }));
    EXPECT_EQ(rows, (std::vector<std::string>{ "b.enf", "a.mid" }));
    EXPECT_EQ(selected, -1) << "nothing stays selected";
}

// One press of a move button: the row selected before it, then the playlist and the selected row
// expected after it, where -1 stands for no selection.
struct MoveCase {
    int row;
    const char* button;
    Playlist playlist;
    int selected;
};

TEST_F(JukeboxDialogTest, MovesSwapWithTheNeighbourAndDoNothingAtTheEnds)
{
    const Playlist start{ "/m/a.mid", "/m/b.mid", "/m/c.mid" };
    // The selection follows the moved entry: with b at row 1 of a, b, c, "moveup" gives b, a, c
    // and selects row 0, while "movedown" gives a, c, b and selects row 2. The first two rows
    // press against an end, and the last has nothing selected; these three leave the list and the
    // selection alone.
    const MoveCase cases[] = {
        { 0, "moveup", start, 0 },
        { 2, "movedown", start, 2 },
        { 1, "moveup", { "/m/b.mid", "/m/a.mid", "/m/c.mid" }, 0 },
        { 1, "movedown", { "/m/a.mid", "/m/c.mid", "/m/b.mid" }, 2 },
        { -1, "moveup", start, -1 },
    };
    for (const MoveCase& move : cases) {
        SetPlaylist(start);
        // -2 is neither a row nor the -1 for no selection, so it can't be mistaken for a result of
        // Selected.
        int selected = -2;
        Run([&](QWidget* modal) {
            Select(modal, move.row);
            Button(modal, move.button)->click();
            selected = Selected(modal);
            // The dialog ends by Cancel, yet the moved order is expected in the jukebox, so Cancel
            // doesn't take playlist edits back.
            Box(modal, QDialogButtonBox::Cancel)->click();
        });
        EXPECT_EQ(GetPlaylist(), move.playlist) << move.button << " on row " << move.row;
        EXPECT_EQ(selected, move.selected) << move.button << " on row " << move.row;
    }
}

TEST_F(JukeboxDialogTest, AddAppendsTheChosenFilesInOrderAndKeepsTheSelection)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Creates the two files, empty, in a folder that is deleted with the QTemporaryDir at the end
    // of the test.
    for (const char* name : { "first.mid", "second.enf" }) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SetPlaylist({ "/m/a.mid", "/m/b.mid" });
    QString title;
    QStringList filters;
    std::vector<std::string> rows;
    int selected = -2;
    // One step for each modal that comes to the top, in order: the jukebox dialog, the file dialog
    // opened by the click on "add", and the jukebox dialog again once the file dialog has gone.
    test::ModalDriver driver({ [](QWidget* modal) {
                                  Select(modal, 1);
                                  Button(modal, "add")->click();
                              },
                              [&](QWidget* modal) {
                                  auto* files = qobject_cast<QFileDialog*>(modal);
                                  ASSERT_NE(files, nullptr);
                                  title = files->windowTitle();
                                  filters = files->nameFilters();
                                  files->setDirectory(folder.path());
                                  // Several names in one line are quoted and separated by spaces,
                                  // and they are taken relative to the directory set just before.
                                  files->findChild<QLineEdit*>("fileNameEdit")
                                      ->setText("\"first.mid\" \"second.enf\"");
                                  // QFileDialog declares accept() protected while QDialog has it
                                  // public, so the call goes through the base class. It is
                                  // virtual, so the file dialog's own version still runs.
                                  static_cast<QDialog*>(files)->accept();
                              },
                              // The jukebox dialog, on top again.
                              [&](QWidget* modal) {
                                  rows = Rows(modal);
                                  selected = Selected(modal);
                                  Box(modal, QDialogButtonBox::Cancel)->click();
                              } });
    CJukeboxDialog dialog;
    dialog.DoModal();
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(title.toStdString(), "Select one or more files to open");
    EXPECT_EQ(filters.size(), 4);
    const std::string path = folder.path().toStdString();
    // The new paths are full ones, folder included, and follow the two old entries in the order
    // typed, while the rows show just the file names.
    EXPECT_EQ(GetPlaylist(), (Playlist{ "/m/a.mid", "/m/b.mid", path + "/first.mid", path + "/second.enf" }));
    EXPECT_EQ(rows, (std::vector<std::string>{ "a.mid", "b.mid", "first.mid", "second.enf" }));
    EXPECT_EQ(selected, 1) << "the selected row stays selected";
}

// A model of one track and one 4/4 system at a millisecond a tick, with a
// note of 100 ticks, playing for the test's document.
struct PlayedModel {
    PlayedModel(IMidiDocument& document, CMidiInstrument& instrument)
        : model(std::make_unique<CMidi>(&document))
    {
        // The part needs its track and its system before the note can be added, because the note
        // goes into the measure where the two meet.
        CMidiPart* part = model->InsertNewPart(0);
        part->AppendTrack(std::make_unique<CMidiTrack>(model->NewId(), part, false));
        part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
        // Makes sure there is a tempo event, as the next line uses GetTempoEvent() without a
        // check.
        model->EnsureTempoEvent();
        model->GetTempoEvent()->SetTempo(120000);
        auto* note = new CMidiNote(model->NewId(), 60, 100, 0, 100);
        part->GetSystemAt(0)->GetTrackMeasure(*part->GetTrack(1))->AddEvent(*note);
        note->SetInstrument(&instrument);
    }
    std::unique_ptr<CMidi> model;
};

TEST_F(JukeboxDialogTest, PlayThisListIsDisabledWhileAModelPlaysAndEnabledAfter)
{
    PlayedModel played(document, instrument);
    std::vector<bool> enabled;
    Run([&](QWidget* modal) {
        QPushButton* play = Box(modal, QDialogButtonBox::Ok);
        enabled.push_back(play->isEnabled());
        played.model->Play();
        // Lets pending events run before the button is read again, so that a change posted by Play
        // has been handled. The same is done after Stop.
        QCoreApplication::processEvents();
        enabled.push_back(play->isEnabled());
        played.model->Stop();
        QCoreApplication::processEvents();
        enabled.push_back(play->isEnabled());
        Box(modal, QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(enabled, (std::vector<bool>{ true, false, true }));

    // Here playback starts before the dialog exists, so the button has to be right from the moment
    // of opening and can't rely on a change seen while open.
    played.model->Play();
    // Starts as true, the value that fails, so a step that didn't run would be noticed.
    bool enabledWhileOpening = true;
    Run([&](QWidget* modal) {
        enabledWhileOpening = Box(modal, QDialogButtonBox::Ok)->isEnabled();
        Box(modal, QDialogButtonBox::Cancel)->click();
    });
    played.model->Stop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(enabledWhileOpening) << "a dialog opened during playback";
}

TEST_F(JukeboxDialogTest, OkStoresThePauseAndCloseLeavesIt)
{
    jukebox.SetPause(2);
    // The order matters: Cancel runs first and must leave the stored 2 although the slider stood
    // at 4, then OK stores 4. The other way round, Cancel would find 4 already stored.
    const struct {
        QDialogButtonBox::StandardButton button;
        INT_PTR result;
        int pause;
    } cases[] = {
        { QDialogButtonBox::Cancel, IDCANCEL, 2 },
        { QDialogButtonBox::Ok, IDOK, 4 },
    };
    for (const auto& run : cases) {
        const INT_PTR result = Run([&](QWidget* modal) {
            modal->findChild<QSlider*>("pauseSlider")->setValue(4);
            Box(modal, run.button)->click();
        });
        EXPECT_EQ(result, run.result);
        EXPECT_EQ(jukebox.GetPause(), run.pause);
    }
}

} // namespace
} // namespace ov
