// The file settings dialog: a 3/8 part in D major opening on its values, a
// part without a key event, a default tempo past the bar's end, the name
// set handed out, and a time base that is not a number kept open.

#include "MIDI/Dialogs/MidiFileDialog.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Model/MidiSystem.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::MidiOnlyModel;
using test::ModalDriver;

// Searches the whole tree below the modal by object name and widget type. The callers use the
// pointer without a null check, so each name passed must exist in the dialog's form with exactly
// that type or a derived one.
template <typename Widget>
Widget* FileChild(QWidget* modal, const char* name)
{
    return modal->findChild<Widget*>(QString::fromLatin1(name));
}

void PressFileButton(QWidget* modal, QDialogButtonBox::StandardButton button)
{
    modal->findChild<QDialogButtonBox*>()->button(button)->click();
}

// Gathers the fields in a fixed order: numerator, denominator, key, mode, tempo. The expected
// lists in the cases rely on that order. "Minor" stands for an unchecked Major button; the Minor
// button itself is not read.
std::vector<std::string> Shown(QWidget* modal)
{
    std::vector<std::string> shown;
    for (const char* name : { "comboBoxTimeSignNum", "comboBoxTimeSignDen", "comboBoxKeySign" })
        shown.push_back(FileChild<QComboBox>(modal, name)->currentText().toStdString());
    shown.push_back(FileChild<QAbstractButton>(modal, "radioButtonMajor")->isChecked() ? "Major" : "Minor");
    shown.push_back(FileChild<QLineEdit>(modal, "lineEdit")->text().toStdString());
    return shown;
}

TEST(MidiFileDialogTest, APartOpensOnItsFirstSystem)
{
    struct Case {
        bool key;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        { true, { "3", "8", "2 sharps", "Major", "120" } },
        { false, { "3", "8", "No Key Signature", "Major", "120" } },
    };
    // A new model is built per case, so the key signature set for the first case can't leak into
    // the one that expects none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        MidiOnlyModel m({ { 3, 8 }, { 3, 8 } });
        // The tempo event has to exist before the next line dereferences it.
        m.model.EnsureTempoEvent();
        m.model.GetTempoEvent()->SetBpm(120);
        if (c.key)
            m.part->GetFirstSystem()->SetKeySignature(0, 2, 0);
        CMidiFileDialog dialog(m.part);
        std::vector<std::string> shown;
        // The driver is set up before DoModal, which returns only once the step has pressed a
        // button. The texts are copied out while the dialog is still open.
        ModalDriver driver({ [&](QWidget* modal) {
            shown = Shown(modal);
            PressFileButton(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(MidiFileDialogTest, ADefaultTempoPastTheBarAndTheNameSetHandedOut)
{
    MidiOnlyModel m({ { 4, 4 } });
    m.model.EnsureTempoEvent();
    m.model.GetTempoEvent()->SetBpm(500);
    std::string tempo;
    int bar = 0;
    std::vector<std::string> sets;
    ModalDriver driver({ [&](QWidget* modal) {
        tempo = FileChild<QLineEdit>(modal, "lineEdit")->text().toStdString();
        bar = FileChild<QScrollBar>(modal, "scrollBar")->value();
        auto* list = FileChild<QComboBox>(modal, "comboBoxIdSystem");
        for (int index = 0; index < list->count(); ++index)
            sets.push_back(list->itemText(index).toStdString());
        // Indexes count from 0, so 2 picks the third name, "Roland GS", and comes back unchanged
        // as request.nameSet.
        list->setCurrentIndex(2);
        PressFileButton(modal, QDialogButtonBox::Ok);
    } });
    SMidiFileSettingsRequest request;
    // An assertion rather than an expectation, because the request is worth reading only after OK.
    ASSERT_TRUE(GetScoreDialogs().MidiFileSettings(nullptr, *m.part, request));
    EXPECT_EQ(tempo, "500");
    // A scroll bar limits its value to its maximum, so the field can read 500 while the bar stands
    // at 300. The request carries the 500, which shows that the tempo is taken from the text and
    // not from the bar.
    EXPECT_EQ(bar, 300) << "the bar keeps its range until the tempo is next shown";
    EXPECT_EQ(sets, (std::vector<std::string>{ "General Midi", "MT32", "Roland GS", "Yamaha XG", "Numeric",
                                                "GeneralUser GS", "Custom" }));
    EXPECT_EQ(request.nameSet, 2) << "Roland GS";
    EXPECT_EQ(request.beatsPerMinute, 500);
    EXPECT_EQ(request.numerator, 4);
    EXPECT_EQ(request.denominator, 4);
}

TEST(MidiFileDialogTest, ATimeBaseThatIsNotANumberKeepsTheDialogOpen)
{
    MidiOnlyModel m({ { 4, 4 } });
    CMidiFileDialog dialog(m.part);
    bool stayed = false;
    ModalDriver driver({ [&](QWidget* modal) {
        auto* timeBase = FileChild<QComboBox>(modal, "comboBoxTimeBase");
        // "x480" has no leading digit, so OK refuses it and the window stays up. "240 ticks"
        // passes because the number is read up to the first character that isn't a digit, giving
        // 240.
        timeBase->setEditText(QStringLiteral("x480"));
        PressFileButton(modal, QDialogButtonBox::Ok);
        stayed = modal->isVisible();
        timeBase->setEditText(QStringLiteral("240 ticks"));
        // The second OK is what ends DoModal; without an accepted value the modal loop would go
        // on.
        PressFileButton(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(dialog.GetTimeBase(), 240);
}

} // namespace
} // namespace ov
