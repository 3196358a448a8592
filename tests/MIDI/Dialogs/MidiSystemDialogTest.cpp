// The measure properties dialog: a 3/4 system at 120 in C opening on its
// values, the tempo field's rules and the bar's widening, a key and mode
// chosen, and a numerator the list cannot show kept on OK.

#include "MIDI/Dialogs/MidiSystemDialog.h"

#include "MIDI/MetaEvents/MidiTempo.h"
#include "MIDI/MidiModelTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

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

// Opens the measure properties dialog on the first system of a small model and works its fields by
// object name while DoModal is blocking. TempoModel supplies the system and a tempo of 120, a
// ModalDriver callback edits the widgets and closes the dialog, and the chosen values are then
// read from the dialog object. Leaving the tempo field is imitated by calling its kill-focus
// handler directly. The model is declared before the dialog in each test, so the system outlives
// the dialog that was given a pointer to it.
template <typename Widget>
Widget* MeasureChild(QWidget* modal, const char* name)
{
    return modal->findChild<Widget*>(QString::fromLatin1(name));
}

// The dialog is closed through its real button, so the code behind OK or Cancel runs as it would
// for a user.
void PressMeasureButton(QWidget* modal, QDialogButtonBox::StandardButton button)
{
    modal->findChild<QDialogButtonBox*>()->button(button)->click();
}

// Two systems, the first with the numerator asked for over 4 and the second in 4/4.
struct TempoModel {
    explicit TempoModel(int numerator) : m({ { numerator, 4 }, { 4, 4 } })
    {
        // The tempo event has to be ensured first, because the next line uses the pointer without
        // checking it.
        m.model.EnsureTempoEvent();
        m.model.GetTempoEvent()->SetBpm(120);
    }
    CMidiSystem* System() const { return m.part->GetSystemAt(0); }
    MidiOnlyModel m;
};

// The callback first reads what the dialog shows, then changes key and mode, so one run covers
// both opening and OK. Meter and tempo are left alone and must come back as 3/4 and 120.
TEST(MidiSystemDialogTest, ASystemOpensOnItsValues)
{
    TempoModel built(3);
    CMidiSystemDialog dialog(built.System());
    std::vector<std::string> shown;
    int bar = 0;
    bool major = false;
    ModalDriver driver({ [&](QWidget* modal) {
        for (const char* name : { "comboBoxTimeSignNum", "comboBoxTimeSignDen", "comboBoxKeySign" })
            shown.push_back(MeasureChild<QComboBox>(modal, name)->currentText().toStdString());
        shown.push_back(MeasureChild<QLineEdit>(modal, "lineEdit")->text().toStdString());
        bar = MeasureChild<QScrollBar>(modal, "scrollBar")->value();
        major = MeasureChild<QAbstractButton>(modal, "radioButtonMajor")->isChecked();
        // The list position is not the key number: index 4 comes back as -3, where a negative
        // value counts flats.
        MeasureChild<QComboBox>(modal, "comboBoxKeySign")->setCurrentIndex(4);
        MeasureChild<QAbstractButton>(modal, "radioButtonMinor")->click();
        PressMeasureButton(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{ "3", "4", "No Key Signature", "120" }));
    EXPECT_EQ(bar, 120);
    EXPECT_TRUE(major);
    EXPECT_EQ(dialog.GetNumerator(), 3);
    EXPECT_EQ(dialog.GetDenominator(), 4);
    EXPECT_EQ(dialog.GetKey(), -3) << "3 flats";
    EXPECT_EQ(dialog.m_nMode, 1);
    EXPECT_EQ(dialog.m_nTempo, 120);
}

// The first half types one text per fresh dialog and compares the field before and after leaving
// it. The second half follows the bar down to its lower end and then presses OK on an emptied
// field.
TEST(MidiSystemDialogTest, TheTempoFieldAndItsBar)
{
    struct Case {
        const char* typed;
        const char* whileTyped;
        const char* afterLeaving;
        int low;
        int high;
    };
    // The bar starts at 20 to 300 and widens on the side where a typed value falls outside: 400
    // raises the maximum, 5 lowers the minimum. Zero and texts with letters give way to 120 at
    // once, while an empty field is accepted during typing and returns to 120 on leaving.
    const Case cases[] = {
        { "400", "400", "400", 20, 400 }, { "5", "5", "5", 5, 300 },       { "0", "120", "120", 20, 300 },
        { "00", "120", "120", 20, 300 },  { "1a", "120", "120", 20, 300 }, { "", "", "120", 20, 300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TempoModel built(4);
        CMidiSystemDialog dialog(built.System());
        std::string whileTyped;
        std::string afterLeaving;
        int low = 0;
        int high = 0;
        ModalDriver driver({ [&](QWidget* modal) {
            auto* field = MeasureChild<QLineEdit>(modal, "lineEdit");
            // Inserting over a selection acts as an edit and keeps the field's undo history, which
            // setText would clear.
            field->selectAll();
            field->insert(QString::fromLatin1(c.typed));
            whileTyped = field->text().toStdString();
            dialog.OnTempoKillFocus();
            afterLeaving = field->text().toStdString();
            low = MeasureChild<QScrollBar>(modal, "scrollBar")->minimum();
            high = MeasureChild<QScrollBar>(modal, "scrollBar")->maximum();
            PressMeasureButton(modal, QDialogButtonBox::Cancel);
        } });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(whileTyped, c.whileTyped);
        EXPECT_EQ(afterLeaving, c.afterLeaving);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
    }

    TempoModel built(4);
    CMidiSystemDialog dialog(built.System());
    std::vector<int> steps;
    ModalDriver driver({ [&](QWidget* modal) {
        auto* field = MeasureChild<QLineEdit>(modal, "lineEdit");
        auto* bar = MeasureChild<QScrollBar>(modal, "scrollBar");
        field->selectAll();
        field->insert(QStringLiteral("25"));
        dialog.OnTempoKillFocus();
        // A page down from 25 stops at the minimum of 20, and the single step after it cannot go
        // lower. The third entry is the field's text, which must have followed the bar.
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        steps.push_back(bar->value());
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        steps.push_back(bar->value());
        steps.push_back(field->text().toInt());
        // OK reads an emptied field by the focus-out rule: the last tempo.
        field->selectAll();
        field->insert(QString());
        PressMeasureButton(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(steps, (std::vector<int>{ 20, 20, 20 }));
    // The last tempo is the 20 set through the bar, not the 120 the dialog opened with.
    EXPECT_EQ(dialog.m_nTempo, 20);
}

// With 33 the numerator list has no current item, index -1, and OK must then keep the system's own
// numerator instead of taking one from the list.
TEST(MidiSystemDialogTest, ANumeratorTheListCannotShowIsKept)
{
    TempoModel built(33);
    ASSERT_EQ(built.System()->GetNumerator(), 33);
    CMidiSystemDialog dialog(built.System());
    int chosen = 0;
    ModalDriver driver({ [&](QWidget* modal) {
        chosen = MeasureChild<QComboBox>(modal, "comboBoxTimeSignNum")->currentIndex();
        PressMeasureButton(modal, QDialogButtonBox::Ok);
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(dialog.GetNumerator(), 33);
    EXPECT_EQ(dialog.GetDenominator(), 4);
}

} // namespace
} // namespace ov
