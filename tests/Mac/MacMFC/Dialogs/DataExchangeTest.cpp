// The exchange functions on the exchange form: number texts through the
// validated exchange, texts, buttons, combo boxes, sliders, bound control
// objects and the validations.

#include "Mac/MacMFC/Dialogs/DataExchange.h"

#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Dialogs/TestDialogs.h"

#include <gtest/gtest.h>

#include <QtWidgets/QButtonGroup>

#include <string>

namespace ov {
namespace {

using test::CExchangeDialog;
using test::ModalDriver;

// Runs a test's own exchange function through the dialog's UpdateData. A test sets the widgets or
// its variables, calls Exchange with FALSE to load the form or TRUE to save from it, and then
// checks the other side. The dialog is created without a modal loop, so the form can be changed
// between two exchanges.
class DataExchangeTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dialog.Create(MAKEINTRESOURCE(4711))); }

    // Runs the exchange in one direction; a message box that shows is
    // answered and its text kept in m_message.
    BOOL Exchange(BOOL save, const CExchangeDialog::Exchange& exchange)
    {
        // Cleared first, so that an empty m_message afterwards means this exchange showed no
        // message box.
        m_message.clear();
        m_dialog.m_exchange = exchange;
        // A message box would block inside UpdateData, so the driver that answers it must be in
        // place beforehand.
        ModalDriver driver({test::AnswerMessageBox(&m_message)});
        const BOOL result = m_dialog.UpdateData(save);
        // The function refers to local variables of the test. Dropping it here keeps a later
        // UpdateData from writing to variables that no longer exist.
        m_dialog.m_exchange = {};
        return result;
    }

    Ui::ExchangeForm& Form() { return m_dialog.Form(); }

    CExchangeDialog m_dialog;
    QString m_message;
};

// A number text, whether it is taken, and the value it gives.
template <typename T>
struct NumberCase {
    // When accepted is false, value is not used: the tests then expect the variable to keep its
    // starting value.
    const char* text;
    bool accepted;
    T value;
};

TEST_F(DataExchangeTest, IntegerTextsAreValidatedToTheMembersRange)
{
    // An empty text counts as 0 and leading zeros are fine, but a blank, a point or a sign in the
    // middle refuses the whole text. Both ends of the int range are taken and the next number
    // beyond each is refused, as is one that would overflow 64 bits. The smallest int is written
    // as a difference because 2147483648 is not an int literal.
    const NumberCase<int> cases[] = {
        {"12", true, 12},
        {"-12", true, -12},
        {"", true, 0},
        {"0042", true, 42},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"12a", false, 0},
        {"1-2", false, 0},
        {" 1", false, 0},
        {"1.5", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Form().intEdit->setText(c.text);
        // -77 is not the value of any row, so an unwanted write would show.
        int value = -77;
        const BOOL ok = Exchange(TRUE, [&](CDataExchange* pDX) { DDX_Text(pDX, test::kIdIntEdit, value); });
        EXPECT_EQ(ok != FALSE, c.accepted);
        EXPECT_EQ(value, c.accepted ? c.value : -77) << "a refused text leaves the member alone";
        EXPECT_EQ(m_message, c.accepted ? QString() : QStringLiteral("Please enter an integer"));
    }
}

TEST_F(DataExchangeTest, UnsignedAndLongTextsStayInTheirRanges)
{
    // A minus sign is refused with the message for positive integers; -1 must not wrap round to
    // 4294967295.
    const NumberCase<UINT> unsignedCases[] = {
        {"4294967295", true, 4294967295u},
        {"0", true, 0u},
        {"4294967296", false, 0u},
        {"-1", false, 0u},
    };
    for (const auto& c : unsignedCases) {
        SCOPED_TRACE(c.text);
        Form().intEdit->setText(c.text);
        UINT value = 77;
        const BOOL ok = Exchange(TRUE, [&](CDataExchange* pDX) { DDX_Text(pDX, test::kIdIntEdit, value); });
        EXPECT_EQ(ok != FALSE, c.accepted);
        EXPECT_EQ(value, c.accepted ? c.value : 77u);
        EXPECT_EQ(m_message, c.accepted ? QString() : QStringLiteral("Please enter a positive integer"));
    }
    // A long has 64 bits on the Mac, yet the exchange holds it to the 32-bit range: 2147483648
    // would fit the variable and is still refused.
    const NumberCase<long> longCases[] = {
        {"-2147483648", true, -2147483648L},
        {"2147483648", false, 0L},
    };
    for (const auto& c : longCases) {
        SCOPED_TRACE(c.text);
        Form().intEdit->setText(c.text);
        long value = 77;
        const BOOL ok = Exchange(TRUE, [&](CDataExchange* pDX) { DDX_Text(pDX, test::kIdIntEdit, value); });
        EXPECT_EQ(ok != FALSE, c.accepted);
        EXPECT_EQ(value, c.accepted ? c.value : 77L);
    }
}

TEST_F(DataExchangeTest, RealTextsAreReadAsFarAsTheNumberGoes)
{
    // 400 nines lie beyond the largest double, about 1.8e308, so this well-formed number has to be
    // refused for its size.
    const std::string huge(400, '9');
    // Comma and point both serve as the decimal separator, and a second separator ends the number:
    // "1,2.3" gives 1.2 and the rest is ignored. A blank, an exponent or a misplaced minus, by
    // contrast, refuses the whole text.
    const NumberCase<double> cases[] = {
        {"1.5", true, 1.5},
        {"-.5", true, -0.5},
        {"12", true, 12.0},
        {"7.", true, 7.0},
        {"", true, 0.0},
        {"1,5", true, 1.5},
        {"-12,5", true, -12.5},
        {"1.2.3", true, 1.2},
        {"1,2.3", true, 1.2},
        {",5", true, 0.5},
        {"1 5", false, 0.0},
        {"1e5", false, 0.0},
        {"--1", false, 0.0},
        {"1-", false, 0.0},
        {huge.c_str(), false, 0.0},
    };
    for (const auto& c : cases) {
        // The trace is cut to 12 characters so that the row of 400 digits does not flood the
        // output.
        SCOPED_TRACE(std::string(c.text).substr(0, 12));
        Form().doubleEdit->setText(c.text);
        double value = -7.25;
        const BOOL ok = Exchange(TRUE, [&](CDataExchange* pDX) { DDX_Text(pDX, test::kIdDoubleEdit, value); });
        EXPECT_EQ(ok != FALSE, c.accepted);
        EXPECT_DOUBLE_EQ(value, c.accepted ? c.value : -7.25);
        EXPECT_EQ(m_message, c.accepted ? QString() : QStringLiteral("Please enter an real value"));
    }
}

TEST_F(DataExchangeTest, AnUntouchedRealKeepsItsPrecision)
{
    double value = 3.14159;
    const auto exchange = [&](CDataExchange* pDX) { DDX_Text(pDX, test::kIdDoubleEdit, value); };
    // Loading shows two decimals, so the edit holds less than the variable does.
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_EQ(Form().doubleEdit->text(), QStringLiteral("3.14"));
    // The edit still reads "3.14", just as 3.14159 is shown, so saving must not replace the
    // variable with the rounded 3.14. The text "3.15" below differs from what was loaded and is
    // therefore read.
    ASSERT_TRUE(Exchange(TRUE, exchange));
    EXPECT_DOUBLE_EQ(value, 3.14159) << "the user changed nothing";
    Form().doubleEdit->setText("3.15");
    ASSERT_TRUE(Exchange(TRUE, exchange));
    EXPECT_DOUBLE_EQ(value, 3.15);
}

TEST_F(DataExchangeTest, NumbersAreLoadedInTheirFormats)
{
    int i = -5;
    // Above the largest int, so a signed conversion would show up as a negative number.
    UINT u = 4000000000u;
    // 0.666... has to be rounded to 0.67, not cut to 0.66.
    double d = 2.0 / 3.0;
    ASSERT_TRUE(Exchange(FALSE, [&](CDataExchange* pDX) {
        DDX_Text(pDX, test::kIdIntEdit, i);
        DDX_Text(pDX, test::kIdTextEdit, u);
        DDX_Text(pDX, test::kIdDoubleEdit, d);
    }));
    EXPECT_EQ(Form().intEdit->text(), QStringLiteral("-5"));
    EXPECT_EQ(Form().textEdit->text(), QStringLiteral("4000000000"));
    EXPECT_EQ(Form().doubleEdit->text(), QStringLiteral("0.67"));
}

TEST_F(DataExchangeTest, LoadingNeverLooksLikeTheUsersChange)
{
    int changes = 0;
    // One counter listens to all four controls, so a single signal from any of them during loading
    // fails the test.
    QObject::connect(Form().intEdit, &QLineEdit::textChanged, [&] { ++changes; });
    QObject::connect(Form().checkBox, &QCheckBox::stateChanged, [&] { ++changes; });
    QObject::connect(Form().comboBox, qOverload<int>(&QComboBox::currentIndexChanged), [&] { ++changes; });
    QObject::connect(Form().radioA, &QRadioButton::toggled, [&] { ++changes; });
    int number = 4;
    int check = 1;
    int index = 2;
    int radio = 1;
    ASSERT_TRUE(Exchange(FALSE, [&](CDataExchange* pDX) {
        DDX_Text(pDX, test::kIdIntEdit, number);
        DDX_Check(pDX, test::kIdCheckBox, check);
        DDX_CBIndex(pDX, test::kIdComboBox, index);
        DDX_Radio(pDX, test::kIdRadioA, radio);
    }));
    EXPECT_EQ(changes, 0);
    // Without this check an exchange that loaded nothing would pass as silent.
    EXPECT_EQ(Form().comboBox->currentIndex(), 2);
}

TEST_F(DataExchangeTest, TextsOfEditsLabelsGroupBoxesAndButtons)
{
    CString text("Grüße");
    CString title("Titel");
    ASSERT_TRUE(Exchange(FALSE, [&](CDataExchange* pDX) {
        DDX_Text(pDX, test::kIdTextEdit, text);
        DDX_Text(pDX, test::kIdLabel, text);
        DDX_Text(pDX, test::kIdGroupBox, title);
        DDX_Text(pDX, test::kIdPushButton, title);
    }));
    EXPECT_EQ(Form().textEdit->text(), QStringLiteral("Grüße"));
    EXPECT_EQ(Form().label->text(), QStringLiteral("Grüße"));
    EXPECT_EQ(Form().groupBox->title(), QStringLiteral("Titel"));
    EXPECT_EQ(Form().pushButton->text(), QStringLiteral("Titel"));

    // Both widgets are changed by hand before saving, so the test can tell which of them is read
    // back.
    Form().textEdit->setText("neu");
    Form().groupBox->setTitle("anders");
    int lastId = 0;
    ASSERT_TRUE(Exchange(TRUE, [&](CDataExchange* pDX) {
        DDX_Text(pDX, test::kIdTextEdit, text);
        DDX_Text(pDX, test::kIdGroupBox, title);
        // No control has the id 999. The exchange still succeeds, and title keeps its value.
        DDX_Text(pDX, 999, title);
        lastId = pDX->m_idLastControl;
    }));
    EXPECT_STREQ(text, "neu");
    EXPECT_STREQ(title, "Titel") << "a group box is only loaded";
    EXPECT_EQ(lastId, 999) << "a missing control still becomes the last control";
}

TEST_F(DataExchangeTest, CheckBoxesKeepThreeStates)
{
    // 5 is no valid state. Loading corrects the variable itself to 0, besides clearing the box.
    int check = 5;
    const auto exchange = [&](CDataExchange* pDX) { DDX_Check(pDX, test::kIdCheckBox, check); };
    // Ticked first, so that the unchecked state afterwards must come from the exchange.
    Form().checkBox->setChecked(true);
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_EQ(check, 0) << "a value outside 0..2 loads as 0";
    EXPECT_EQ(Form().checkBox->checkState(), Qt::Unchecked);
    check = 2;
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_EQ(Form().checkBox->checkState(), Qt::PartiallyChecked);
    // Set to 0 so that the 2 read below can come only from the half-checked box.
    check = 0;
    ASSERT_TRUE(Exchange(TRUE, exchange));
    EXPECT_EQ(check, 2);
}

TEST_F(DataExchangeTest, RadioButtonsAloneAndInGroups)
{
    // A radio button outside a group is exchanged as 0 or 1 for its own state; for the group a
    // single variable holds the index of the checked button.
    int radioA = 1;
    int radioB = 0;
    int group = 2;
    const auto exchange = [&](CDataExchange* pDX) {
        DDX_Radio(pDX, test::kIdRadioA, radioA);
        DDX_Radio(pDX, test::kIdRadioB, radioB);
        DDX_Radio(pDX, test::kIdGroupRadio, group);
    };
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_TRUE(Form().radioA->isChecked());
    EXPECT_TRUE(Form().group2->isChecked());

    radioA = 0;
    group = -1;
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_FALSE(Form().radioA->isChecked()) << "an exclusive radio button can be cleared";
    EXPECT_TRUE(Form().group2->isChecked()) << "a negative group index changes nothing";

    // Checking radioB and group1 by hand gives saving a state that differs from all that was
    // loaded.
    Form().radioB->setChecked(true);
    Form().group1->setChecked(true);
    ASSERT_TRUE(Exchange(TRUE, exchange));
    EXPECT_EQ(radioA, 0);
    EXPECT_EQ(radioB, 1);
    EXPECT_EQ(group, 1);

    // Qt does not let the checked button of an exclusive group be unchecked, so the group has to
    // stop being exclusive before it can be emptied.
    Form().buttonGroup->setExclusive(false);
    Form().group1->setChecked(false);
    ASSERT_TRUE(Exchange(TRUE, exchange));
    EXPECT_EQ(group, -1) << "no checked button in the group";
}

TEST_F(DataExchangeTest, ComboBoxesByIndexAndByText)
{
    int index = 1;
    CString text("blau");
    CString plain("drei");
    // The first combo box is exchanged by index and the editable one by its text. In the first
    // list index 1 is "zwei" and index 2 is "drei".
    const auto exchange = [&](CDataExchange* pDX) {
        DDX_CBIndex(pDX, test::kIdComboBox, index);
        DDX_CBString(pDX, test::kIdEditCombo, text);
    };
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_EQ(Form().comboBox->currentText(), QStringLiteral("zwei"));
    EXPECT_EQ(Form().editCombo->currentText(), QStringLiteral("blau"));
    ASSERT_TRUE(Exchange(FALSE, [&](CDataExchange* pDX) { DDX_CBString(pDX, test::kIdComboBox, plain); }));
    EXPECT_EQ(Form().comboBox->currentIndex(), 2) << "a plain combo box selects the item";

    index = 7;
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_EQ(Form().comboBox->currentIndex(), -1) << "an index outside the list clears the selection";
    // The selection was just cleared, so picking item 0 shows that saving replaces the 7 in index.
    Form().comboBox->setCurrentIndex(0);
    Form().editCombo->setEditText("grün");
    ASSERT_TRUE(Exchange(TRUE, exchange));
    EXPECT_EQ(index, 0);
    EXPECT_STREQ(text, "grün");
}

TEST_F(DataExchangeTest, SlidersAndScrollBarsByPosition)
{
    // The two positions differ in both directions, so mixing up the controls would be noticed.
    int slider = 30;
    int scroll = 20;
    const auto exchange = [&](CDataExchange* pDX) {
        DDX_Slider(pDX, test::kIdSlider, slider);
        DDX_Scroll(pDX, test::kIdScrollBar, scroll);
    };
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_EQ(Form().slider->value(), 30);
    EXPECT_EQ(Form().scrollBar->value(), 20);
    Form().slider->setValue(55);
    Form().scrollBar->setValue(5);
    ASSERT_TRUE(Exchange(TRUE, exchange));
    EXPECT_EQ(slider, 55);
    EXPECT_EQ(scroll, 5);
}

TEST_F(DataExchangeTest, MaxCharsCountsCharactersAndLimitsTheEdit)
{
    CString value("Grüße");
    // The text exchange goes first in both directions: when saving, the length check has to see
    // the text just read. When loading, the check sets the edit's limit to 10 instead of judging
    // the text.
    const auto exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, test::kIdTextEdit, value);
        DDV_MaxChars(pDX, value, 10);
    };
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_EQ(Form().textEdit->maxLength(), 10);
    // A QLineEdit cuts what it is given to its maximum length. The limit is raised so that an
    // overlong text can get into the edit and it is the validation that decides.
    Form().textEdit->setMaxLength(100);
    // Ten characters, but twelve bytes in UTF-8, since ä and ö take two each. A check that counted
    // bytes would refuse it.
    Form().textEdit->setText("Käsebrötch");
    EXPECT_TRUE(Exchange(TRUE, exchange)) << "ten characters, more bytes";
    Form().textEdit->setMaxLength(100);
    // Eleven characters, one more than allowed; the edit would have cut them to ten at its own
    // limit.
    Form().textEdit->setText("12345678901");
    EXPECT_FALSE(Exchange(TRUE, exchange));
    EXPECT_EQ(m_message, QStringLiteral("Please enter text shorter than 10 characters"));
}

TEST_F(DataExchangeTest, RangeMessageShowsTheBounds)
{
    int value = 7;
    // The value is read before it is checked, so the check judges what stands in the edit. Loading
    // writes the 7 there unchecked; saving reads it back and refuses it, as 7 is above 5.
    const auto exchange = [&](CDataExchange* pDX) {
        DDX_Text(pDX, test::kIdIntEdit, value);
        DDV_MinMaxInt(pDX, value, -1, 5);
    };
    EXPECT_TRUE(Exchange(FALSE, exchange)) << "loading does not validate";
    EXPECT_FALSE(Exchange(TRUE, exchange));
    EXPECT_EQ(m_message, QStringLiteral("Please enter an integer between -1 and 5."));
    // The bound itself is allowed: 5 passes in -1..5.
    Form().intEdit->setText("5");
    EXPECT_TRUE(Exchange(TRUE, exchange));
}

TEST_F(DataExchangeTest, ControlObjectsAreBoundToTheirWidgets)
{
    // An object that GetDlgItem made for the widget gives way to the member.
    CWnd* made = m_dialog.GetDlgItem(test::kIdIntEdit);
    ASSERT_NE(made, nullptr);
    CEdit edit;
    const auto exchange = [&](CDataExchange* pDX) { DDX_Control(pDX, test::kIdIntEdit, edit); };
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_EQ(edit.GetSafeHwnd(), Form().intEdit);
    EXPECT_EQ(CWnd::FromWidget(Form().intEdit), &edit);
    EXPECT_EQ(edit.GetParent(), &m_dialog);
    EXPECT_EQ(m_dialog.GetDlgItem(test::kIdIntEdit), &edit);
    // The exchange also runs when saving; binding an object that is already bound must change
    // nothing.
    ASSERT_TRUE(Exchange(TRUE, exchange));
    EXPECT_EQ(m_dialog.GetDlgItem(test::kIdIntEdit), &edit);
    // The member outlives the dialog's widgets here, so it must not keep a pointer to the
    // destroyed edit.
    m_dialog.DestroyWindow();
    EXPECT_EQ(edit.GetSafeHwnd(), nullptr) << "the member lets go of the widget with the dialog";
}

TEST_F(DataExchangeTest, ButtonObjectsBindToEveryKindOfButton)
{
    CButton push;
    CButton check;
    CButton radio;
    CButton group;
    // One control class serves push button, check box, radio button and group box, and each object
    // must end up at the widget of its own id.
    const auto exchange = [&](CDataExchange* pDX) {
        DDX_Control(pDX, test::kIdPushButton, push);
        DDX_Control(pDX, test::kIdCheckBox, check);
        DDX_Control(pDX, test::kIdRadioA, radio);
        DDX_Control(pDX, test::kIdGroupBox, group);
    };
    ASSERT_TRUE(Exchange(FALSE, exchange));
    EXPECT_EQ(push.GetSafeHwnd(), Form().pushButton);
    EXPECT_EQ(check.GetSafeHwnd(), Form().checkBox);
    EXPECT_EQ(radio.GetSafeHwnd(), Form().radioA);
    EXPECT_EQ(group.GetSafeHwnd(), Form().groupBox);

    // The check state reaches the widget and comes back from it.
    check.SetCheck(BST_CHECKED);
    EXPECT_TRUE(Form().checkBox->isChecked());
    Form().checkBox->setChecked(false);
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    radio.SetCheck(BST_CHECKED);
    EXPECT_TRUE(Form().radioA->isChecked());

    // An id no button carries binds nothing.
    CButton none;
    // The id belongs to the number edit, which is not a button. The exchange succeeds all the same
    // and the object stays without a widget.
    ASSERT_TRUE(Exchange(FALSE, [&](CDataExchange* pDX) { DDX_Control(pDX, test::kIdIntEdit, none); }));
    EXPECT_EQ(none.GetSafeHwnd(), nullptr);
}

} // namespace
} // namespace ov
