// The message box with a do-not-show-again check box: button sets and their
// results, own texts and default button, Esc, the check state, and the
// preparation that each showing needs.

#include "QtKit/Dialogs/CheckedMessageBox.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

#include <vector>

namespace ov {
namespace {

using test::ModalDriver;

// "Do not display this dialog box in the future"
constexpr UINT kCheckText = 30;
// "Orvella 64 User Guide", "Would you like to open the Orvella 64 User
// Guide now? ..."
constexpr UINT kCaption = 64217;
constexpr UINT kMessage = 64218;
// "Abort", "Retry", "Ignore"
constexpr UINT kAbort = 24598;
constexpr UINT kRetry = 24599;
constexpr UINT kIgnore = 24600;

// The three buttons of a shown box, in their order.
std::vector<QPushButton*> Buttons(QWidget* modal)
{
    // The order here is the index that the tests use: 0 is the button box's Ok, 1 its Cancel and 2
    // the separate pushButton1. Hidden buttons are returned too, so an index means the same button
    // however few the box shows.
    auto* box = modal->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return {box->button(QDialogButtonBox::Ok), box->button(QDialogButtonBox::Cancel),
            modal->findChild<QPushButton*>(QStringLiteral("pushButton1"))};
}

QCheckBox* CheckBox(QWidget* modal)
{
    return modal->findChild<QCheckBox*>(QStringLiteral("checkBox1"));
}

void PressEscape(QWidget* modal)
{
    // The key goes to the widget with the focus, as a typed key would. Qt passes a key press that
    // this widget ignores up to its parents, which is how Esc reaches the dialog. Without a
    // focused widget the event is sent to the dialog itself.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(modal->focusWidget() != nullptr ? modal->focusWidget() : modal, &press);
}

// The two vectors run in parallel: entry i of the results belongs to entry i of the texts, and i
// is also the index into Buttons(). This holds because a set with fewer buttons fills the places
// from the front.
struct ButtonSetCase {
    UINT style;
    std::vector<QString> texts; // the visible buttons
    std::vector<int> results;   // per visible button
};

TEST(CheckedMessageBoxTest, EachButtonOfEachSetEndsTheBoxWithItsResult)
{
    // The rows cover the six known sets, 0 to 5, and then two set values above them. Both of those
    // must fall back to a single OK button. In 15 | MB_ICONQUESTION, which is 0x2F, the icon bits
    // must not change that.
    const ButtonSetCase cases[] = {
        {MB_OK, {"OK"}, {IDOK}},
        {MB_OKCANCEL, {"OK", "Cancel"}, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {"Abort", "Retry", "Ignore"}, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, {"Yes", "No", "Cancel"}, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {"Yes", "No"}, {IDYES, IDNO}},
        {MB_RETRYCANCEL, {"Retry", "Cancel"}, {IDRETRY, IDCANCEL}},
        {7, {"OK"}, {IDOK}},
        {15 | MB_ICONQUESTION, {"OK"}, {IDOK}},
    };
    for (const ButtonSetCase& c : cases) {
        // A click ends the modal run, so a set needs one run per button. MB_YESNOCANCEL is shown
        // three times, with button 0, 1 and 2 pressed, and must give IDYES, IDNO and IDCANCEL. The
        // box and the driver are new for each run, so nothing carries over.
        for (std::size_t pressed = 0; pressed < c.results.size(); ++pressed) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << ", button " << pressed);
            std::vector<QString> shown;
            // The step has to be in place before the box is shown, because DoModalWithText does
            // not return until the step has clicked a button. The captured variables are therefore
            // read only after that call.
            ModalDriver driver({[&](QWidget* modal) {
                for (QPushButton* button : Buttons(modal)) {
                    // isHidden tells whether the button itself was hidden, whatever the state of
                    // its parents, so it separates the unused buttons of a set from the others.
                    if (!button->isHidden())
                        shown.push_back(button->text());
                }
                Buttons(modal)[pressed]->click();
            }});
            CCheckedMessageBox box;
            EXPECT_EQ(box.DoModalWithText("Caption", "Message", "Check", c.style, 0), c.results[pressed]);
            EXPECT_TRUE(driver.Finished());
            EXPECT_FALSE(driver.Stalled());
            EXPECT_EQ(shown, c.texts);
        }
    }
}

TEST(CheckedMessageBoxTest, EscapeAndClosingAreIgnoredByABoxWithOneButton)
{
    // Starts at 0, so the check after the run also fails when the step never ran. It becomes 2
    // only if the box is still visible after both attempts to end it.
    int ignored = 0;
    ModalDriver driver({[&](QWidget* modal) {
        PressEscape(modal);
        modal->close();
        ignored = modal->isVisible() ? 2 : 0;
        // After the ignored Esc and close, the button is what ends the run and lets
        // DoModalWithText return.
        Buttons(modal)[0]->click();
    }});
    CCheckedMessageBox box;
    EXPECT_EQ(box.DoModalWithText("Caption", "Message", "Check", MB_OK, 0), IDOK);
    EXPECT_EQ(ignored, 2) << "the box stayed open through Esc and close";
    EXPECT_FALSE(driver.Stalled());

    // The same box object is shown again, now with two buttons. MB_YESNO has no cancel result, so
    // here Esc must end the box with IDNO.
    ModalDriver escape({[](QWidget* modal) { PressEscape(modal); }});
    EXPECT_EQ(box.DoModalWithText("Caption", "Message", "Check", MB_YESNO, 0), IDNO) << "Esc is the second button";
    EXPECT_FALSE(escape.Stalled());
}

TEST(CheckedMessageBoxTest, TheCheckStateComesBackAsTheBoxShowedItAlsoOnNo)
{
    // stateIn and stateOut are the caller's variable before and after the call, while shownTicked
    // is what the check box displayed before any click. The button is an index into Buttons().
    struct Case {
        bool withState;
        int stateIn;
        bool toggle;
        int button;
        int result;
        bool shownTicked;
        int stateOut;
    };
    // Without a state variable the check box starts ticked. With one, 1 shows a tick and 0 shows
    // none. In the second row 0 comes up unticked, the click ticks it, and the state comes back as
    // 1 although the answer is No. The third row does the reverse and ends with Cancel.
    const Case cases[] = {
        {false, 0, false, 0, IDYES, true, -1},
        {true, 0, true, 1, IDNO, false, 1},
        {true, 1, true, 2, IDCANCEL, true, 0},
        {true, 0, false, 0, IDYES, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.stateIn << ", button " << c.button);
        bool shownTicked = false;
        ModalDriver driver({[&](QWidget* modal) {
            // Read before the click below, since that click changes the very state being recorded.
            shownTicked = CheckBox(modal)->isChecked();
            if (c.toggle)
                CheckBox(modal)->click();
            Buttons(modal)[c.button]->click();
        }});
        int state = c.stateIn;
        EXPECT_EQ(CheckedMessageBox(kCaption, kMessage, kCheckText, MB_YESNOCANCEL, c.withState ? &state : nullptr),
                  c.result);
        EXPECT_EQ(shownTicked, c.shownTicked);
        // Without a state variable nothing was handed to the call, so the -1 of the first row is a
        // filler and is not compared.
        if (c.withState) {
            EXPECT_EQ(state, c.stateOut);
        }
    }
}

TEST(CheckedMessageBoxTest, OwnButtonTextsMakeOneTwoOrThreeButtonsAndTheDefaultTakesTheFocus)
{
    // A text id of 0 leaves that button out. defaultButton counts from 1, as the tested function
    // does, while chosen counts from 0, as Buttons() does: 2 in the call means index 1 here.
    struct Case {
        UINT second;
        UINT third;
        int defaultButton;
        std::vector<QString> texts;
        int chosen; // the button made the default, -1 for the form's own
    };
    // The first row asks for button 3 in a box that has one, and the second passes -1. Neither
    // names a shown button, so no choice is expected. The last two name the second and the third
    // button, which are there.
    const Case cases[] = {
        {0, 0, 3, {"Abort"}, -1},
        {kRetry, 0, -1, {"Abort", "Retry"}, -1},
        {kRetry, 0, 2, {"Abort", "Retry"}, 1},
        {kRetry, kIgnore, 3, {"Abort", "Retry", "Ignore"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.texts.size() << " buttons, default " << c.defaultButton);
        std::vector<QString> shown;
        int focused = -1;
        int defaultButton = -1;
        // Counted separately because defaultButton keeps just the last default found, which would
        // hide a second one.
        int defaults = 0;
        QString caption;
        ModalDriver driver({[&](QWidget* modal) {
            caption = modal->windowTitle();
            const std::vector<QPushButton*> buttons = Buttons(modal);
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                // Hidden buttons are skipped, but i still counts them, so focused and
                // defaultButton stay indexes into the full three.
                if (buttons[i]->isHidden())
                    continue;
                shown.push_back(buttons[i]->text());
                if (buttons[i]->hasFocus())
                    focused = static_cast<int>(i);
                if (buttons[i]->isDefault()) {
                    defaultButton = static_cast<int>(i);
                    ++defaults;
                }
            }
            // The first button is shown in every row, so this click can end any of the boxes. Its
            // result is not part of this test.
            buttons[0]->click();
        }});
        CheckedMessageBoxButtons(kCaption, kMessage, kCheckText, kAbort, c.second, c.third, MB_ICONQUESTION, nullptr,
                                 c.defaultButton);
        EXPECT_EQ(shown, c.texts);
        EXPECT_EQ(caption, "Orvella 64 User Guide");
        EXPECT_LE(defaults, 1);
        if (c.chosen >= 0) {
            EXPECT_EQ(focused, c.chosen);
            EXPECT_EQ(defaultButton, c.chosen);
        } else {
            // Where no default was chosen, the test does not fix which widget has the focus. It
            // just rules out the second and third button.
            EXPECT_NE(focused, 1);
            EXPECT_NE(focused, 2);
        }
    }
}

TEST(CheckedMessageBoxTest, AskTwoButtonsHidesTheCheckBoxAndAnswersYesOrNo)
{
    bool checkBoxHidden = false;
    ModalDriver driver({[&](QWidget* modal) {
        checkBoxHidden = CheckBox(modal)->isHidden();
        Buttons(modal)[1]->click();
    }});
    CCheckedMessageBox box;
    // The results go by position and not by text: the second button reads "Retry" here and still
    // answers IDNO.
    EXPECT_EQ(box.AskTwoButtons(kCaption, "Question?", kAbort, kRetry), IDNO);
    EXPECT_TRUE(checkBoxHidden);
}

TEST(CheckedMessageBoxTest, AStyleWithoutIconBitsShowsTheWarningPicture)
{
    QImage shown;
    QImage warning;
    ModalDriver driver({[&](QWidget* modal) {
        auto* label = modal->findChild<QLabel*>(QStringLiteral("label"));
        // Both pictures are copied into images while the label is alive, since the test compares
        // them after the box has ended.
        shown = label->pixmap(Qt::ReturnByValue).toImage();
        const int size = label->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, label);
        // The expected picture comes from the label's own style and at that style's message box
        // size, so the comparison holds on whatever platform style the test runs with.
        warning = label->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, label).pixmap(size).toImage();
        Buttons(modal)[0]->click();
    }});
    CCheckedMessageBox box;
    box.DoModalWithText("Caption", "Message", "Check", MB_OK | 48, 0);
    // Two null images compare equal, so the comparison below would prove nothing without this
    // check.
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, warning);
}

TEST(CheckedMessageBoxTest, DoModalShowsNothingUnlessAShowingOperationPreparedIt)
{
    bool shown = false;
    ModalDriver driver({[&](QWidget* modal) {
        shown = true;
        Buttons(modal)[0]->click();
    }});
    CCheckedMessageBox box;
    // Without a preparation there is no window: DoModal returns -1 at once and the waiting step is
    // left for the showing below.
    EXPECT_EQ(box.DoModal(), -1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(box.DoModalWithText("Caption", "Message", "Check", MB_OK, 0), IDOK);
    EXPECT_TRUE(shown);
    // Cleared so that the last check speaks of the second DoModal alone and not of the showing
    // before it.
    shown = false;
    EXPECT_EQ(box.DoModal(), -1) << "the preparation ended with the window";
    EXPECT_FALSE(shown);
}

TEST(CheckedMessageBoxTest, StandardButtonTextsAreCutToFifteenCharacters)
{
    // The full text, "Orvella 64 User Guide", has 21 characters, and its first 15 end right after
    // "User". "Abort" is shorter than the limit and stays whole.
    EXPECT_EQ(CCheckedMessageBox::StandardButtonText(kCaption).ToQString(), QStringLiteral("Orvella 64 User"));
    EXPECT_EQ(CCheckedMessageBox::StandardButtonText(kAbort).ToQString(), QStringLiteral("Abort"));
}

} // namespace
} // namespace ov
