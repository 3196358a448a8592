// The Transpose dialog run modally: the range it opens on, the key or clef
// on the scroll bar and the names beside it, the key, clef and part each
// change mode keeps, the controls each mode enables, the hidden "Transpose
// Symbols", and the program's run of it: saved choices preset it, OK clamps
// and saves them, Cancel saves nothing.

#include "Dialogs/TransposeDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Dialogs/TransposeSettings.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScopedAppOptions.h"
#include "Score/Pagging/ScoreSelection.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;
using test::ScopedAppOptions;

// Defines the settings the program's run of the dialog loads and saves, with the defaults a test
// starts from. The flags default 6 is 2 + 4, which by the bit order checked in the load test means
// adjust stems and transpose symbols on, the rest off. Direction 2 is the closest move.
void DefineTransposeSettings(IPropertiesOwner& settings)
{
    settings.BeginValueDefinitions(false);
    settings.DefineInt(TTransposeSettings::kFlagsValue, false, 6);
    settings.DefineInt(TTransposeSettings::kChangeTypeValue, false, 1);
    settings.DefineInt(TTransposeSettings::kDirectionValue, false, 2);
    settings.DefineInt(TTransposeSettings::kStepsValue, false, 0);
    settings.DefineInt(TTransposeSettings::kOctavesValue, false, 0);
    settings.DefineInt(TTransposeSettings::kStrategyValue, false, 0);
}

// Reads the stored value straight from the application's owner, so a check after a run sees what
// was saved and not what the request carries.
int Setting(UINT id)
{
    return GetAppPropertiesOwner()->GetInt(id);
}

template <typename Widget>
Widget* Child(QWidget* modal, const char* name)
{
    return ProgramDialogsFixture::Child<Widget>(modal, name);
}

QScrollBar* Bar(QWidget* modal)
{
    return Child<QScrollBar>(modal, "scrollBar");
}

// Sends the action through the slider as an arrow or trough click does, so slots on
// actionTriggered run too; setting the value directly would skip them. Steps past an end stop
// there.
void Scroll(QWidget* modal, QAbstractSlider::SliderAction action, int times = 1)
{
    for (int i = 0; i < times; ++i)
        Bar(modal)->triggerAction(action);
}

std::string Text(QWidget* modal, const char* name)
{
    return Child<QLabel>(modal, name)->text().toStdString();
}

// Also false when a parent of the widget is disabled, since Qt counts a child of a disabled widget
// as disabled.
bool Enabled(QWidget* modal, const char* name)
{
    return Child<QWidget>(modal, name)->isEnabled();
}

// Puts text into the edit unchecked, so out-of-range numbers such as 20 steps can reach the
// dialog's own checks on OK. A failed assertion leaves only this helper; the calling step goes on.
void TypeInto(QWidget* modal, const char* spin, const char* text)
{
    // The dialog reads the number from the spin box's buddy edit.
    QLineEdit* edit = Child<OVQtSpinBox>(modal, spin)->GetBuddyEdit();
    ASSERT_NE(edit, nullptr);
    // With the edit's signals blocked, slots connected to it do not react to the new text, which
    // stays as typed until the dialog reads it.
    const QSignalBlocker blocker(edit);
    edit->setText(QString::fromLatin1(text));
}

// Builds the requests and runs the dialog, either directly or through the program. GoogleTest
// makes a new fixture for each test, so the definitions are handed to the options anew and one
// test's saved choices are not the next one's presets.
class TransposeDlgTest : public testing::Test {
protected:
    TransposeDlgTest() : m_options(DefineTransposeSettings) {}

    // Bars 1 to 12 of three staves, the second one current.
    STransposeRequest Request(bool withSelection)
    {
        STransposeRequest request;
        request.lowestMeasure = 1;
        request.highestMeasure = 12;
        request.measureFrom = withSelection ? 3 : 1;
        request.measureThrough = withSelection ? 5 : 12;
        // Staff indices start at 0, so current staff 1 is Viola. The part combo box has an entry
        // for all parts in front, which puts Viola at index 2 there.
        request.staffNames = { CString("Violin"), CString("Viola"), CString("Cello") };
        request.currentStaff = 1;
        request.useSelection = withSelection;
        // The request only points at the fixture's selection, so it must not outlive the fixture.
        request.selection = withSelection ? &m_selection : nullptr;
        return request;
    }

    // Runs a dialog the test built itself, so its fields can be preset before and read after. The
    // step has to end the dialog with OK or Cancel, because DoModal does not return until then.
    static INT_PTR Run(CTransposeDlg& dialog, const std::function<void(QWidget*)>& step)
    {
        // The driver must exist before DoModal is entered, since that call blocks and the step
        // runs inside its modal loop.
        ModalDriver driver({ step });
        const INT_PTR result = dialog.DoModal();
        // Catches a step that was not reached, whose expectations would otherwise be skipped
        // without a failure.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    // The program's run of the dialog on the request.
    static bool RunProgram(STransposeRequest& request, const std::function<void(QWidget*)>& step)
    {
        // Same driving as in Run, but the dialog is made by the program's own code, which presets
        // it from the saved settings and writes the choices back to the settings and the request
        // on OK.
        ModalDriver driver({ step });
        const bool ok = GetScoreDialogs().Transpose(nullptr, request);
        EXPECT_TRUE(driver.Finished());
        return ok;
    }

    ScopedAppOptions m_options;
    CScoreSelection m_selection;
};

TEST_F(TransposeDlgTest, TheRangeOpensOnTheSelectionWhenOneCame)
{
    for (const bool withSelection : { false, true }) {
        CTransposeDlg dialog(Request(withSelection));
        // With a selection the dialog opens on "selected" and the part is locked; without one it
        // opens on "entire" and "selected" cannot be picked. The bar fields stay disabled in both
        // cases until the measure range is clicked.
        Run(dialog, [&](QWidget* modal) {
            EXPECT_EQ(Child<QRadioButton>(modal, "radioButtonEntire")->isChecked(), !withSelection);
            EXPECT_EQ(Child<QRadioButton>(modal, "radioButtonSelected")->isChecked(), withSelection);
            EXPECT_EQ(Enabled(modal, "radioButtonSelected"), withSelection);
            EXPECT_EQ(Enabled(modal, "comboBoxPart"), !withSelection) << withSelection;
            EXPECT_FALSE(Enabled(modal, "spinBoxMeasureFrom"));
            Child<QRadioButton>(modal, "radioButtonMeasure")->click();
            EXPECT_TRUE(Enabled(modal, "spinBoxMeasureFrom"));
            EXPECT_TRUE(Enabled(modal, "spinBoxMeasureThrough"));
            EXPECT_TRUE(Enabled(modal, "comboBoxPart"));
            ProgramDialogsFixture::Ok(modal);
        });
        // Switching to the measure range keeps the bars that came with the request: 3 to 5 with a
        // selection, 1 to 12 without.
        EXPECT_EQ(dialog.m_nRange, CTransposeDlg::kRangeMeasures);
        EXPECT_EQ(dialog.m_nMeasureFrom, withSelection ? 3 : 1);
        EXPECT_EQ(dialog.m_nMeasureThrough, withSelection ? 5 : 12);
    }
}

TEST_F(TransposeDlgTest, AThroughBeforeFromKeepsTheDialogOpen)
{
    CTransposeDlg dialog(Request(false));
    QString message;
    // Three steps for two windows: the first OK is refused and brings up a message box, and once
    // that is answered the same dialog is on top again for the third step.
    ModalDriver driver({ [](QWidget* modal) {
                            Child<QRadioButton>(modal, "radioButtonMeasure")->click();
                            TypeInto(modal, "spinBoxMeasureFrom", "4");
                            TypeInto(modal, "spinBoxMeasureThrough", "3");
                            ProgramDialogsFixture::Ok(modal);
                        },
                         test::AnswerMessageBox(&message),
                         [](QWidget* modal) {
                             // Only the through bar is retyped; the 4 typed before the refusal
                             // must still be in the from field, and 9 lies within 4 to 12.
                             TypeInto(modal, "spinBoxMeasureThrough", "9");
                             ProgramDialogsFixture::Ok(modal);
                         } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_FALSE(driver.Stalled());
    // The lower bound is the from bar just typed, not the request's lowest bar 1; the upper bound
    // is the request's highest bar 12.
    EXPECT_EQ(message, QStringLiteral("Please enter an integer between 4 and 12."));
    EXPECT_EQ(dialog.m_nMeasureFrom, 4);
    EXPECT_EQ(dialog.m_nMeasureThrough, 9);
}

TEST_F(TransposeDlgTest, EachModeKeepsItsKeyClefAndPart)
{
    CTransposeDlg dialog(Request(false));
    dialog.InitFromMeasure(nullptr);
    // Set after InitFromMeasure so that this value stands. It is negative, a flat key, and differs
    // from the key chosen below, so the starting key and the chosen key can be told apart.
    dialog.m_nStartingKey = -2;
    Run(dialog, [&](QWidget* modal) {
        QComboBox* part = Child<QComboBox>(modal, "comboBoxPart");
        QComboBox* voice = Child<QComboBox>(modal, "comboBoxPartVoice");
        ASSERT_EQ(part->count(), 4);
        EXPECT_EQ(part->itemText(2), "Viola");
        EXPECT_EQ(part->currentIndex(), 0);
        // The scroll bar runs opposite to the key number: three steps down from 0 give position
        // -3, which is key 3, three sharps. The bar starts at 0 although the starting key is -2.
        Scroll(modal, QAbstractSlider::SliderSingleStepSub, 3);
        EXPECT_EQ(dialog.GetKey(), 3);
        // Leaves Cello as the part of key mode; clef mode gets Violin and pitch mode Viola further
        // down, so a mix-up between the modes would show.
        part->setCurrentIndex(3);

        Child<QRadioButton>(modal, "radioButtonChangeClef")->click();
        EXPECT_EQ(Bar(modal)->minimum(), 1);
        EXPECT_EQ(Bar(modal)->value(), 1) << "the clef the measure starts with";
        EXPECT_EQ(part->currentIndex(), 2) << "the current staff";
        // m_nKey is what applies in the current mode and falls back to the starting key here,
        // while the 3 chosen in key mode is kept aside and comes back with that mode.
        EXPECT_EQ(dialog.m_nKey, -2) << "the clef change keeps the starting key";
        // Clef positions start at 1 and are not negated, so three steps up give clef 4.
        Scroll(modal, QAbstractSlider::SliderSingleStepAdd, 3);
        EXPECT_EQ(dialog.GetClef(), 4);
        part->setCurrentIndex(1);
        EXPECT_TRUE(Enabled(modal, "spinBoxNOctaves"));
        EXPECT_FALSE(Enabled(modal, "checkBoxMoveNotes"));

        Child<QRadioButton>(modal, "radioButtonChangeKey")->click();
        // Back in key mode the position -3 and the part Cello return, untouched by the clef and
        // part chosen in between.
        EXPECT_EQ(Bar(modal)->value(), -3);
        EXPECT_EQ(part->currentIndex(), 3);
        EXPECT_EQ(dialog.m_nClef, 1) << "the key change keeps the starting clef";
        EXPECT_FALSE(Enabled(modal, "spinBoxNOctaves"));

        Child<QRadioButton>(modal, "radioButtonChangeClef")->click();
        EXPECT_EQ(Bar(modal)->value(), 4);
        EXPECT_EQ(part->currentIndex(), 1);

        Child<QRadioButton>(modal, "radioButtonChangePitch")->click();
        // Pitch mode has not been visited yet, so it opens on all parts. A voice can be chosen
        // only once a single part is picked.
        EXPECT_EQ(part->currentIndex(), 0);
        EXPECT_FALSE(Enabled(modal, "scrollBar"));
        EXPECT_TRUE(Enabled(modal, "spinBoxNSteps"));
        EXPECT_TRUE(Enabled(modal, "checkBoxEnharmonic"));
        EXPECT_FALSE(Enabled(modal, "comboBoxPartVoice")) << "all parts";
        part->setCurrentIndex(2);
        EXPECT_TRUE(Enabled(modal, "comboBoxPartVoice"));
        voice->setCurrentIndex(2);

        // Leaving pitch mode drops the voice as well as disabling its box, so the voice 2 chosen
        // above cannot slip into a key change.
        Child<QRadioButton>(modal, "radioButtonChangeKey")->click();
        EXPECT_FALSE(Enabled(modal, "comboBoxPartVoice"));
        EXPECT_EQ(voice->currentIndex(), 0);
        EXPECT_EQ(Bar(modal)->value(), -3);
        ProgramDialogsFixture::Ok(modal);
    });
    // After OK the fields hold the values of the mode that was active: part 3 from key mode, not
    // the 1 of clef mode or the 2 of pitch mode.
    EXPECT_EQ(dialog.GetChangeType(), CTransposeDlg::kChangeKey);
    EXPECT_EQ(dialog.GetKey(), 3);
    EXPECT_EQ(dialog.m_nPartIndex, 3);
    EXPECT_EQ(dialog.m_nVoiceIndex, 0);
}

TEST_F(TransposeDlgTest, PageStepsGoToTheMiddleOrTheEndAndTheNamesFollow)
{
    CTransposeDlg dialog(Request(false));
    Run(dialog, [&](QWidget* modal) {
        EXPECT_EQ(Text(modal, "labelMajor"), "C Major");
        EXPECT_EQ(Text(modal, "labelMinor"), "A Minor");
        Scroll(modal, QAbstractSlider::SliderSingleStepSub, 3);
        EXPECT_EQ(Text(modal, "labelMajor"), "A Major");
        EXPECT_EQ(Text(modal, "labelMinor"), "F# Minor");
        // The rows run in sequence, each from where the one before ended: -3 to -7, to 0, to 7, a
        // single step that stays at the end, and back to 0. Negative positions are sharps,
        // positive ones flats.
        const struct {
            QAbstractSlider::SliderAction action;
            int position;
            const char* major;
            const char* minor;
        } steps[] = {
            { QAbstractSlider::SliderPageStepSub, -7, "C# Major", "A# Minor" },
            { QAbstractSlider::SliderPageStepAdd, 0, "C Major", "A Minor" },
            { QAbstractSlider::SliderPageStepAdd, 7, "Cb Major", "Ab Minor" },
            { QAbstractSlider::SliderSingleStepAdd, 7, "Cb Major", "Ab Minor" },
            { QAbstractSlider::SliderPageStepSub, 0, "C Major", "A Minor" },
        };
        for (const auto& step : steps) {
            Scroll(modal, step.action);
            EXPECT_EQ(Bar(modal)->value(), step.position);
            EXPECT_EQ(Text(modal, "labelMajor"), step.major);
            EXPECT_EQ(Text(modal, "labelMinor"), step.minor);
        }
        // Position -2 is two sharps, D major. The labels must go on showing it after the switch,
        // although the scroll bar then holds a clef.
        Scroll(modal, QAbstractSlider::SliderSingleStepSub, 2);
        Child<QRadioButton>(modal, "radioButtonChangeClef")->click();
        Scroll(modal, QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(Bar(modal)->value(), 5) << "the middle of the clefs";
        EXPECT_EQ(Text(modal, "labelMajor"), "D Major") << "key mode's key";
        EXPECT_EQ(Text(modal, "labelMinor"), "B Minor");
        ProgramDialogsFixture::Ok(modal);
    });
    EXPECT_EQ(dialog.GetClef(), 5);
}

TEST_F(TransposeDlgTest, TransposeSymbolsIsHiddenAndOffSoNoNewChordIsAskedFor)
{
    CTransposeDlg dialog(Request(false));
    // Both options are preset on, so the test shows that the dialog itself turns the first one
    // off.
    dialog.m_nTransposeSymbols = 1;
    dialog.m_nAskForNewChord = 1;
    Run(dialog, [&](QWidget* modal) {
        auto* symbols = Child<QCheckBox>(modal, "checkBoxTransposeSymbols");
        // Asks whether the box would show if the dialog did, so the answer depends on the box
        // being hidden and not on the state of the window.
        EXPECT_FALSE(symbols->isVisibleTo(modal));
        EXPECT_FALSE(symbols->isChecked());
        EXPECT_FALSE(Enabled(modal, "checkBoxAskForNewChord"));
        EXPECT_TRUE(Child<QCheckBox>(modal, "checkBoxAskForNewChord")->isChecked());
        ProgramDialogsFixture::Ok(modal);
    });
    // The symbols option comes back as 0, while the ask option keeps its 1: its box was disabled
    // but stayed checked.
    EXPECT_EQ(dialog.m_nTransposeSymbols, 0);
    EXPECT_EQ(dialog.m_nAskForNewChord, 1);
}

TEST_F(TransposeDlgTest, TheDirectionFollowsMoveNotesAndTheRadios)
{
    // One number holds both the check box and the radios: 0 leaves the notes where they are, 1
    // moves up, -1 down and 2 to the closest. With 0 the closest radio is still checked but
    // disabled.
    const struct {
        int preset;
        bool moveNotes;
        const char* radio;
    } cases[] = { { 0, false, "radioButtonMoveClosest" },
                  { 1, true, "radioButtonMoveUp" },
                  { 2, true, "radioButtonMoveClosest" },
                  { -1, true, "radioButtonMoveDown" } };
    for (const auto& c : cases) {
        CTransposeDlg dialog(Request(false));
        dialog.m_nDirection = c.preset;
        Run(dialog, [&](QWidget* modal) {
            EXPECT_EQ(Child<QCheckBox>(modal, "checkBoxMoveNotes")->isChecked(), c.moveNotes) << c.preset;
            EXPECT_TRUE(Child<QRadioButton>(modal, c.radio)->isChecked()) << c.preset;
            EXPECT_EQ(Enabled(modal, "radioButtonMoveClosest"), c.moveNotes) << c.preset;
            ProgramDialogsFixture::Ok(modal);
        });
        // An OK without changes must return the preset, including 0, where the checked closest
        // radio must not turn the result into 2.
        EXPECT_EQ(dialog.GetDirection(), c.preset);
    }
    CTransposeDlg dialog(Request(false));
    dialog.m_nDirection = 0;
    Run(dialog, [&](QWidget* modal) {
        // The check box has to be clicked first: the radios are disabled while it is off, and a
        // click on a disabled button does nothing in Qt.
        Child<QCheckBox>(modal, "checkBoxMoveNotes")->click();
        Child<QRadioButton>(modal, "radioButtonMoveDown")->click();
        ProgramDialogsFixture::Ok(modal);
    });
    EXPECT_EQ(dialog.GetDirection(), -1);
}

TEST_F(TransposeDlgTest, SettingsLoadAsStoredWithTheStrategyFolded)
{
    // The flags cover none, all five (31), 1 + 4 and 2 + 16. A strategy of 7 reads as 1, while -3
    // passes unchanged, so only the upper side is folded.
    const struct {
        int flags;
        int strategy;
        int readStrategy;
    } cases[] = { { 0, 0, 0 }, { 31, 1, 1 }, { 5, 7, 1 }, { 18, -3, -3 } };
    for (const auto& c : cases) {
        IPropertiesOwner& owner = *GetAppPropertiesOwner();
        owner.SetInt(TTransposeSettings::kFlagsValue, c.flags);
        owner.SetInt(TTransposeSettings::kStrategyValue, c.strategy);
        TTransposeSettings settings;
        settings.Load();
        EXPECT_EQ(settings.enharmonic, c.flags & 1) << c.flags;
        EXPECT_EQ(settings.adjustStems, (c.flags >> 1) & 1) << c.flags;
        EXPECT_EQ(settings.transposeSymbols, (c.flags >> 2) & 1) << c.flags;
        EXPECT_EQ(settings.askForNewChord, (c.flags >> 3) & 1) << c.flags;
        EXPECT_EQ(settings.moveRests, (c.flags >> 4) & 1) << c.flags;
        EXPECT_EQ(settings.strategy, c.readStrategy) << c.strategy;
        // Load and Save must give back the same flags. Bit 4 for the symbols survives here, as in
        // case 5; it is the dialog that clears it.
        settings.Save();
        EXPECT_EQ(Setting(TTransposeSettings::kFlagsValue), c.flags);
    }
}

TEST_F(TransposeDlgTest, OkClampsTheShiftsAndSavesTheChoices)
{
    STransposeRequest request = Request(false);
    const bool ok = RunProgram(request, [](QWidget* modal) {
        Child<QRadioButton>(modal, "radioButtonChangePitch")->click();
        // Both numbers lie outside the limits, and the OK pulls them in: 20 steps become 12 and -5
        // octaves become -2, in the request as well as in the settings.
        TypeInto(modal, "spinBoxNSteps", "20");
        TypeInto(modal, "spinBoxNOctaves", "-5");
        Child<QCheckBox>(modal, "checkBoxEnharmonic")->click();
        Child<QCheckBox>(modal, "checkBoxMoveRests")->click();
        Child<QComboBox>(modal, "comboBoxStrategy")->setCurrentIndex(0);
        ProgramDialogsFixture::Ok(modal);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(request.changeType, CTransposeDlg::kChangePitch);
    EXPECT_EQ(request.semitones, 12);
    EXPECT_EQ(request.octaves, -2);
    EXPECT_TRUE(request.enharmonic);
    EXPECT_TRUE(request.moveRests);
    EXPECT_FALSE(request.transposeSymbols);
    EXPECT_EQ(request.strategy, 0);
    EXPECT_EQ(request.direction, 2);
    EXPECT_EQ(Setting(TTransposeSettings::kChangeTypeValue), 2);
    EXPECT_EQ(Setting(TTransposeSettings::kStepsValue), 12);
    EXPECT_EQ(Setting(TTransposeSettings::kOctavesValue), -2);
    EXPECT_EQ(Setting(TTransposeSettings::kStrategyValue), 0);
    EXPECT_EQ(Setting(TTransposeSettings::kDirectionValue), 2);
    // Starts from the default 6: the two clicks add enharmonic and move rests, adjust stems stays,
    // and the symbols bit goes because its hidden box is off.
    EXPECT_EQ(Setting(TTransposeSettings::kFlagsValue),
              TTransposeSettings::kFlagEnharmonic | TTransposeSettings::kFlagAdjustStems |
                  TTransposeSettings::kFlagMoveRests);
}

TEST_F(TransposeDlgTest, TheSavedChoicesPresetTheDialogAndCancelSavesNothing)
{
    IPropertiesOwner& owner = *GetAppPropertiesOwner();
    // Stored before the run, since the program reads the settings when it sets up the dialog. Only
    // move rests is on, so adjust stems must come up unchecked despite its default.
    owner.SetInt(TTransposeSettings::kFlagsValue, TTransposeSettings::kFlagMoveRests);
    owner.SetInt(TTransposeSettings::kChangeTypeValue, 0);
    owner.SetInt(TTransposeSettings::kDirectionValue, -1);
    owner.SetInt(TTransposeSettings::kStepsValue, 5);
    STransposeRequest request = Request(false);
    const bool ok = RunProgram(request, [](QWidget* modal) {
        EXPECT_TRUE(Child<QRadioButton>(modal, "radioButtonChangeKey")->isChecked()) << "always the key change";
        EXPECT_TRUE(Child<QRadioButton>(modal, "radioButtonMoveDown")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(modal, "checkBoxMoveRests")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(modal, "checkBoxAdjustStems")->isChecked());
        EXPECT_EQ(Child<QAbstractSpinBox>(modal, "spinBoxNSteps")->text(), "5");
        // These two clicks would change the stored change type and clear the move rests flag if
        // Cancel saved anything, which is what the checks after the run rely on.
        Child<QRadioButton>(modal, "radioButtonChangePitch")->click();
        Child<QCheckBox>(modal, "checkBoxMoveRests")->click();
        ProgramDialogsFixture::Cancel(modal);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Setting(TTransposeSettings::kFlagsValue), TTransposeSettings::kFlagMoveRests);
    EXPECT_EQ(Setting(TTransposeSettings::kChangeTypeValue), 0);
    EXPECT_EQ(Setting(TTransposeSettings::kDirectionValue), -1);
}

} // namespace
} // namespace ov
