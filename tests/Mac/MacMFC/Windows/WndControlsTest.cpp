/*
 * Binds a Designer form to a plain CWnd and checks what the window layer does with the form's
 * widgets when they are addressed by control id: the class GetDlgItem makes, and how text,
 * numbers, check states, styles and ids are read and written. The fixture tags the widgets first
 * and attaches the form last; the tests then compare the window object's answer with the Qt widget
 * itself. GetDlgItem makes a window object on first request, so the order of calls matters where
 * parents or bound objects are checked. SetControlIDTest uses loose widgets and looks at the
 * tagging alone.
 */
#include "Mac/MacMFC/Windows/Wnd.h"

#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/Controls/ComboBox.h"
#include "Mac/MacMFC/Controls/DoubleSpinButtonCtrl.h"
#include "Mac/MacMFC/Controls/Edit.h"
#include "Mac/MacMFC/Controls/ListBox.h"
#include "Mac/MacMFC/Controls/ListCtrl.h"
#include "Mac/MacMFC/Controls/ProgressCtrl.h"
#include "Mac/MacMFC/Controls/ScrollBar.h"
#include "Mac/MacMFC/Controls/SliderCtrl.h"
#include "Mac/MacMFC/Controls/SpinButtonCtrl.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/Controls/StaticColor.h"
#include "Mac/MacMFC/Controls/TabCtrl.h"
#include "Mac/MacMFC/Controls/TreeCtrl.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "ui_ControlsForm.h"

#include <gtest/gtest.h>

#include <QtCore/QVariant>
#include <QtWidgets/QTextEdit>

#include <cstring>
#include <memory>
#include <string>

namespace ov {
namespace {

// The ids the form's widgets get, as a dialog's factory gives them.
enum : int {
    // The numbers run on from here, so kCombo is 1001 and kRadioSecond 1022. kMissing lies far
    // outside that run and is given to no widget.
    kEdit = 1000,
    kCombo,
    kEditCombo,
    kCheck,
    kPush,
    kTool,
    kLabel,
    kFrame,
    kSwatch,
    kList,
    kTree,
    kTab,
    kSpin,
    kDoubleSpin,
    kSlider,
    kScroll,
    kProgress,
    kTable,
    kPlain,
    kGroupedRadio,
    kGroup,
    kRadioFirst,
    kRadioSecond,
    kMissing = 4000,
};

// A Designer form bound to a window object, its widgets carrying ids.
class WndControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The widgets exist only after setupUi, so it has to run before the table below copies
        // their pointers.
        m_ui.setupUi(&m_form);
        const struct {
            QObject* widget;
            int id;
            // Three rows name a kind because the Qt class would not lead to it: inference gives a
            // QComboBox kKindComboBox, for instance, and never kKindEditComboBox.
            UINT kind;  // 0: inferred from the widget's class
        } ids[] = {
            {m_ui.lineEdit, kEdit, 0},         {m_ui.comboBox, kCombo, 0},
            {m_ui.editCombo, kEditCombo, kKindEditComboBox},
            {m_ui.checkBox, kCheck, 0},        {m_ui.pushButton, kPush, 0},
            {m_ui.toolButton, kTool, 0},       {m_ui.label, kLabel, 0},
            {m_ui.frame, kFrame, 0},           {m_ui.swatch, kSwatch, kKindStaticColor},
            {m_ui.listWidget, kList, 0},       {m_ui.treeWidget, kTree, 0},
            {m_ui.tabWidget, kTab, 0},         {m_ui.spinBox, kSpin, 0},
            {m_ui.doubleSpinBox, kDoubleSpin, 0}, {m_ui.slider, kSlider, 0},
            {m_ui.scrollBar, kScroll, 0},      {m_ui.progressBar, kProgress, 0},
            {m_ui.tableWidget, kTable, 0},     {m_ui.plainWidget, kPlain, 0},
            {m_ui.groupedRadio, kGroupedRadio, kKindGroupRadioButton},
            {m_ui.groupBox, kGroup, 0},        {m_ui.radioFirst, kRadioFirst, 0},
            {m_ui.radioSecond, kRadioSecond, 0},
        };
        for (const auto& entry : ids)
            SetControlID(entry.widget, entry.id, entry.kind);
        // A fatal failure in SetUp keeps the test body from running, so no test works on an
        // unbound dialog.
        ASSERT_TRUE(m_dialog.Attach(&m_form));
    }

    // Reads through the dialog by id; a missing control gives an empty string.
    CString Text(int nID)
    {
        CString text;
        m_dialog.GetDlgItemText(nID, text);
        return text;
    }

    // Members are destroyed in reverse order, so m_dialog goes before the form it is attached to.
    QWidget m_form;
    Ui::ControlsForm m_ui;
    CWnd m_dialog;
};

// Controls with a runtime class are fetched twice and then looked up from their widget, which
// shows that the object is made once and that id, widget and window object lead to one another.
TEST_F(WndControlsTest, GetDlgItemMakesTheClassOfTheKind)
{
    const struct {
        int id;
        UINT kind;
        const CRuntimeClass* runtimeClass;  // none: no window object
    } cases[] = {
        {kEdit, kKindEdit, RUNTIME_CLASS(CEdit)},
        {kCombo, kKindComboBox, RUNTIME_CLASS(CComboBox)},
        {kEditCombo, kKindEditComboBox, RUNTIME_CLASS(CComboBox)},
        {kCheck, kKindCheckBox, RUNTIME_CLASS(CButton)},
        {kPush, kKindPushButton, RUNTIME_CLASS(CButton)},
        {kTool, kKindPushButton, RUNTIME_CLASS(CButton)},
        {kRadioFirst, kKindRadioButton, RUNTIME_CLASS(CButton)},
        {kGroupedRadio, kKindGroupRadioButton, RUNTIME_CLASS(CButton)},
        {kLabel, kKindStatic, RUNTIME_CLASS(CStatic)},
        {kFrame, kKindStatic, RUNTIME_CLASS(CStatic)},
        {kGroup, kKindGroupBox, RUNTIME_CLASS(CStatic)},
        {kSwatch, kKindStaticColor, RUNTIME_CLASS(CStaticColor)},
        {kList, kKindListBox, RUNTIME_CLASS(CListBox)},
        {kTree, kKindTreeCtrl, RUNTIME_CLASS(CTreeCtrl)},
        {kTab, kKindTabCtrl, RUNTIME_CLASS(CTabCtrl)},
        {kSpin, kKindSpin, RUNTIME_CLASS(CSpinButtonCtrl)},
        {kDoubleSpin, kKindDoubleSpin, RUNTIME_CLASS(CDoubleSpinButtonCtrl)},
        {kSlider, kKindSlider, RUNTIME_CLASS(CSliderCtrl)},
        {kScroll, kKindScrollBar, RUNTIME_CLASS(CScrollBar)},
        {kPlain, kKindWidget, RUNTIME_CLASS(CWnd)},
        {kProgress, kKindProgressBar, nullptr},
        {kTable, kKindListCtrl, nullptr},
        {kMissing, 0, nullptr},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.id);
        CWnd* pControl = m_dialog.GetDlgItem(testCase.id);
        // Null is expected for two reasons: kProgress and kTable are tagged widgets whose kinds
        // get no window object, while kMissing has no widget at all. The kind in these rows is not
        // compared.
        if (testCase.runtimeClass == nullptr) {
            EXPECT_EQ(pControl, nullptr);
            continue;
        }
        // Ends the whole test and not just this case, since the lines below dereference pControl.
        ASSERT_NE(pControl, nullptr);
        EXPECT_EQ(pControl->GetRuntimeClass(), testCase.runtimeClass) << pControl->GetRuntimeClass()->m_lpszClassName;
        // The class alone does not tell the controls apart: check boxes, push buttons and radio
        // buttons are all CButton, and the kind tag carries the difference.
        EXPECT_EQ(pControl->GetKindTag(), testCase.kind);
        EXPECT_TRUE(pControl->IsAutoCreated());
        EXPECT_EQ(m_dialog.GetDlgItem(testCase.id), pControl) << "the same object twice";
        EXPECT_EQ(CWnd::FromWidget(pControl->GetSafeHwnd()), pControl);
        EXPECT_EQ(pControl->GetControlWidget(), pControl->GetSafeHwnd());
        // The outer widget is the form even for a control that sits deeper, such as a radio button
        // inside the group box.
        EXPECT_EQ(pControl->GetOuterWidget(), &m_form);
        EXPECT_EQ(pControl->GetDlgCtrlID(), testCase.id);
        QWidget* widget = nullptr;
        m_dialog.GetDlgItemWidget(testCase.id, &widget);
        EXPECT_EQ(widget, pControl->GetSafeHwnd());
    }
}

TEST_F(WndControlsTest, AControlsParentIsTheWindowObjectOfItsParentWidget)
{
    EXPECT_EQ(m_dialog.GetDlgItem(kEdit)->GetParent(), &m_dialog);
    // Asked for while the group box has no window object, so the search for a parent goes on up to
    // the dialog. The calls must stay in this order: once kGroup has been fetched below, a radio
    // button in the box answers the group instead.
    EXPECT_EQ(m_dialog.GetDlgItem(kRadioFirst)->GetParent(), &m_dialog)
        << "the group box leads to no window object yet";
    CWnd* pGroup = m_dialog.GetDlgItem(kGroup);
    EXPECT_EQ(m_dialog.GetDlgItem(kRadioSecond)->GetParent(), pGroup);
    // The parent and the child map can name different windows: the parent is pGroup, but the
    // dialog holds the entry because GetDlgItem was called on it.
    EXPECT_EQ(m_dialog.FindChild(kRadioSecond), m_dialog.GetDlgItem(kRadioSecond))
        << "registered with the window that made it";
}

TEST_F(WndControlsTest, AWidgetThatLeadsToAWindowObjectKeepsIt)
{
    CEdit edit;
    // Bound before the first GetDlgItem(kEdit), which would otherwise make an object of its own
    // for the widget.
    ASSERT_TRUE(edit.SubclassDlgItem(kEdit, &m_dialog));
    EXPECT_EQ(m_dialog.GetDlgItem(kEdit), &edit);
    EXPECT_FALSE(edit.IsAutoCreated());

    CStatic label;
    ASSERT_TRUE(label.Attach(m_ui.label));
    EXPECT_EQ(m_dialog.GetDlgItem(kLabel), &label) << "found through its widget, not registered";
    // FindChild looks in the child map only. It gives null although GetDlgItem has just returned
    // the label, so that call did not register it either.
    EXPECT_EQ(m_dialog.FindChild(kLabel), nullptr);
}

// Tags widgets with kind 0 and reads back the inferred kind, the id and the style word, then
// covers an object that is no widget and a kind given by the caller.
TEST(SetControlIDTest, KindsFollowTheWidgetClass)
{
    const struct {
        QWidget* widget;
        UINT kind;
        DWORD style;  // 0: no style word
    } cases[] = {
        {new QLineEdit(), kKindEdit, 0},
        {new QLabel(), kKindStatic, 0},
        {new QComboBox(), kKindComboBox, CBS_HASSTRINGS},
        {new QCheckBox(), kKindCheckBox, 0},
        {new QPushButton(), kKindPushButton, 0},
        {new QSpinBox(), kKindSpin, 0},
        {new QDoubleSpinBox(), kKindDoubleSpin, 0},
        {new QProgressBar(), kKindProgressBar, 0},
        {new QToolButton(), kKindPushButton, 0},
        {new QTabWidget(), kKindTabCtrl, 0},
        {new QListWidget(), kKindListBox, LBS_HASSTRINGS},
        {new QTreeWidget(), kKindTreeCtrl, 0},
        {new QTableWidget(), kKindListCtrl, 0},
        {new QScrollBar(), kKindScrollBar, 0},
        {new QSlider(), kKindSlider, 0},
        {new QTextEdit(), kKindStatic, 0},
        {new QRadioButton(), kKindRadioButton, 0},
        {new QGroupBox(), kKindGroupBox, 0},
        {new QWidget(), kKindWidget, 0},
    };
    for (const auto& testCase : cases) {
        // The table holds raw pointers; each round takes ownership of its widget and deletes it at
        // the end.
        std::unique_ptr<QWidget> widget(testCase.widget);
        SetControlID(widget.get(), 77, 0);
        ControlID value;
        // FALSE is the success answer of GetControlIDProperty: the value is filled in and can be
        // compared.
        ASSERT_EQ(GetControlIDProperty(widget.get(), &value), FALSE) << widget->metaObject()->className();
        EXPECT_EQ(value, (ControlID{77, testCase.kind})) << widget->metaObject()->className();
        // An unset property is not the same as a stored 0. Kinds without a default style must
        // leave the property unset.
        EXPECT_EQ(widget->property(kStyleProperty).isValid(), testCase.style != 0);
        if (testCase.style != 0) {
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(widget.get(), GWL_STYLE)), testCase.style);
        }
    }
    // With no widget class to infer from, kind 0 is stored as it was given.
    QObject notAWidget;
    SetControlID(&notAWidget, 5, 0);
    EXPECT_EQ(qvariant_cast<ControlID>(notAWidget.property(kControlIDProperty)), (ControlID{5, 0}));

    QLineEdit marked;
    // By its class a QLineEdit would get no style word at all.
    SetControlID(&marked, 9, kKindEditComboBox);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(&marked, GWL_STYLE)), CBS_HASSTRINGS) << "the given kind decides";
}

TEST_F(WndControlsTest, TextRoundTripsAsUtf8)
{
    const char* const text = "Grüße \xE2\x99\xAA \xF0\x9D\x84\x9E";  // with a character beyond 16 bits
    for (int nID : {kEdit, kLabel, kPush, kGroup, kEditCombo}) {
        m_dialog.SetDlgItemText(nID, text);
        CString read;
        // The returned length counts UTF-8 bytes, as strlen does: 16 for this text, while the
        // QString holds 10 UTF-16 units because the last character takes two.
        EXPECT_EQ(m_dialog.GetDlgItemText(nID, read), static_cast<int>(std::strlen(text))) << nID;
        EXPECT_STREQ(read, text) << nID;
    }
    EXPECT_EQ(m_ui.lineEdit->text(), QString::fromUtf8(text));
    EXPECT_EQ(m_ui.editCombo->currentText(), QString::fromUtf8(text));

    // The literal is split after \x9C because a hex escape swallows all hex digits that follow,
    // and the b and e of the next word would become part of it.
    m_dialog.SetWindowText("Fenster \xE2\x80\x93 \xC3\x9C" "bersicht");
    EXPECT_EQ(m_form.windowTitle(), QString::fromUtf8("Fenster \xE2\x80\x93 \xC3\x9C" "bersicht"));
    CString title;
    m_dialog.GetWindowText(title);
    EXPECT_STREQ(title, "Fenster \xE2\x80\x93 \xC3\x9C" "bersicht");
}

TEST_F(WndControlsTest, TextFollowsTheKindOfTheWindowObject)
{
    m_ui.comboBox->addItems({QStringLiteral("one"), QStringLiteral("two")});
    // Index 1 makes the old text "two", which differs both from the first item and from the text
    // that is about to be refused.
    m_ui.comboBox->setCurrentIndex(1);
    m_dialog.SetDlgItemText(kCombo, "three");
    EXPECT_EQ(m_ui.comboBox->currentText(), QStringLiteral("two")) << "a plain combo box's text is not set";
    EXPECT_STREQ(Text(kCombo), "two");

    // Writing and reading are not symmetric for a check box: the widget shows the new text, yet
    // reading it through the dialog gives an empty string.
    m_dialog.SetDlgItemText(kCheck, "check");
    EXPECT_EQ(m_ui.checkBox->text(), QStringLiteral("check"));
    EXPECT_STREQ(Text(kCheck), "") << "check boxes are not read";

    // Starts with text, to show that GetWindowText leaves the string alone here. GetDlgItemText on
    // a missing id clears it instead.
    CString kept("keep");
    m_dialog.GetDlgItem(kFrame)->GetWindowText(kept);
    EXPECT_STREQ(kept, "keep") << "a static control that is no label has no text";
}

TEST_F(WndControlsTest, SettingTextSendsNoSignal)
{
    int changes = 0;
    QObject::connect(m_ui.lineEdit, &QLineEdit::textChanged, [&changes] { ++changes; });
    m_dialog.SetDlgItemText(kEdit, "quiet");
    EXPECT_EQ(changes, 0);
    // Setting the text directly shows that the connection works, so the count of 0 above was not
    // for want of a listener.
    m_ui.lineEdit->setText(QStringLiteral("loud"));
    EXPECT_EQ(changes, 1);
}

TEST_F(WndControlsTest, ReadingAMissingControlFailsCleanly)
{
    // Holds old text, so the empty string below must come from the failed read.
    CString text("old");
    EXPECT_EQ(m_dialog.GetDlgItemText(kMissing, text), 0);
    EXPECT_STREQ(text, "");
    // Starts TRUE, so the FALSE checked below must have been written by the call.
    BOOL translated = TRUE;
    EXPECT_EQ(m_dialog.GetDlgItemInt(kMissing, &translated), 0u);
    EXPECT_FALSE(translated);
    // Writing to a missing control reports nothing; the test only needs these calls to return.
    m_dialog.SetDlgItemText(kMissing, "nowhere");
    m_dialog.SetDlgItemInt(kMissing, 5);
    EXPECT_EQ(m_dialog.GetDlgItemText(kProgress, text), 0) << "a kind without window object";

    // Never attached to a widget, so it answers as if no control existed.
    CWnd noWidget;
    EXPECT_EQ(noWidget.GetDlgItemText(kEdit, text), 0);
    EXPECT_EQ(noWidget.GetDlgItemInt(kEdit), 0u);
    EXPECT_EQ(noWidget.GetDlgItem(kEdit), nullptr);
}

TEST_F(WndControlsTest, NumbersAreReadAsTheCLibraryReadsThem)
{
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit: "  -17xyz" gives -17, which is 4294967279 as a UINT. A text without digits gives 0,
    // and only the flag tells that from a real " 0". A number too long for the integer types ends
    // at 0xFFFFFFFF with the flag still TRUE.
    const struct {
        const char* text;
        UINT value;
        BOOL number;
    } cases[] = {
        {"42", 42, TRUE}, {"  -17xyz", static_cast<UINT>(-17), TRUE}, {"abc", 0, FALSE}, {"+8", 8, TRUE},
        {"", 0, FALSE}, {"-", 0, FALSE}, {" 0", 0, TRUE}, {"4294967295", 4294967295u, TRUE},
        {"99999999999999999999999", 0xFFFFFFFFu, TRUE},
    };
    for (const auto& testCase : cases) {
        m_dialog.SetDlgItemText(kEdit, testCase.text);
        // Starts as the opposite of the expected flag, so a call that leaves it untouched fails
        // the test.
        BOOL translated = !testCase.number;
        EXPECT_EQ(m_dialog.GetDlgItemInt(kEdit, &translated), testCase.value) << testCase.text;
        EXPECT_EQ(translated, testCase.number) << testCase.text;
    }
    // Without the third argument the value is written as signed: 4294967295 has all 32 bits set
    // and comes out as -1. FALSE asks for unsigned, which makes no difference to 12345.
    m_dialog.SetDlgItemInt(kEdit, 4294967295u);
    EXPECT_STREQ(Text(kEdit), "-1");
    m_dialog.SetDlgItemInt(kEdit, 12345, FALSE);
    EXPECT_STREQ(Text(kEdit), "12345");
}

TEST_F(WndControlsTest, ButtonsAreCheckedById)
{
    int toggles = 0;
    QObject::connect(m_ui.checkBox, &QCheckBox::toggled, [&toggles] { ++toggles; });
    m_dialog.CheckDlgButton(kCheck, 1);
    EXPECT_TRUE(m_ui.checkBox->isChecked());
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(kCheck), 1u);
    m_dialog.CheckDlgButton(kCheck, 2);
    EXPECT_TRUE(m_ui.checkBox->isChecked()) << "state 2 does nothing";
    m_dialog.CheckDlgButton(kCheck, 0);
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(kCheck), 0u);
    EXPECT_EQ(toggles, 0) << "checked with signals blocked";
    // 2 is the answer when there is no button to ask, kept apart from 0 and 1. It covers a missing
    // id as well as a control of another kind.
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(kMissing), 2u);
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(kEdit), 2u) << "an edit is no button";

    // The arguments are the first and last id of the range and the id to check; the other one in
    // the range is cleared. The second call goes the opposite way, so both directions are covered.
    m_dialog.CheckRadioButton(kRadioFirst, kRadioSecond, kRadioSecond);
    EXPECT_FALSE(m_ui.radioFirst->isChecked());
    EXPECT_TRUE(m_ui.radioSecond->isChecked());
    m_dialog.CheckRadioButton(kRadioFirst, kRadioSecond, kRadioFirst);
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(kRadioFirst), 1u);
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(kRadioSecond), 0u);

    m_dialog.CheckDlgButton(kGroupedRadio, 1);
    EXPECT_TRUE(m_ui.groupedRadio->isChecked()) << "a radio button of a button group";
    EXPECT_EQ(m_dialog.IsDlgButtonChecked(kGroupedRadio), 1u);
}

TEST_F(WndControlsTest, StylesChangeOnlyWhenBitsChange)
{
    CWnd* pEdit = m_dialog.GetDlgItem(kEdit);
    ASSERT_NE(pEdit, nullptr);
    // No style has been stored yet, and GetStyle still answers WS_CHILD. Adding that bit again is
    // therefore no change, and ModifyStyle answers FALSE.
    EXPECT_EQ(pEdit->GetStyle(), WS_CHILD);
    EXPECT_FALSE(pEdit->ModifyStyle(0, WS_CHILD));
    EXPECT_FALSE(pEdit->GetSafeHwnd()->property(kStyleProperty).isValid()) << "nothing was written";
    // The first real change stores the default together with the new bit, so WS_CHILD is still
    // there afterwards.
    EXPECT_TRUE(pEdit->ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED));
    EXPECT_EQ(pEdit->GetStyle(), WS_CHILD | WS_BORDER);
    EXPECT_TRUE(pEdit->ModifyStyle(WS_CHILD, 0));
    EXPECT_EQ(pEdit->GetStyle(), WS_BORDER);
    // The extended style is accepted but not kept: the call answers TRUE while GetExStyle stays at
    // 0.
    EXPECT_TRUE(pEdit->ModifyStyleEx(0, WS_EX_CLIENTEDGE));
    EXPECT_EQ(pEdit->GetExStyle(), 0u);
}

TEST_F(WndControlsTest, ChangingAControlIdMovesItInTheChildMap)
{
    CWnd* pEdit = m_dialog.GetDlgItem(kEdit);
    ASSERT_NE(pEdit, nullptr);
    // The call returns the id it replaces. The entry in the dialog's child map has to move along,
    // or FindChild would still answer under 1000 and miss under 1500.
    EXPECT_EQ(pEdit->SetDlgCtrlID(1500), kEdit);
    EXPECT_EQ(m_dialog.FindChild(1500), pEdit);
    EXPECT_EQ(m_dialog.FindChild(kEdit), nullptr);
    ControlID value;
    // The id stored on the widget changes too, while its kind stays the same.
    ASSERT_EQ(GetControlIDProperty(m_ui.lineEdit, &value), FALSE);
    EXPECT_EQ(value, (ControlID{1500, kKindEdit}));

    // The dialog has had no id so far, so the first call returns 0 as the old one and the next
    // returns 77.
    EXPECT_EQ(m_dialog.SetDlgCtrlID(77), 0);
    EXPECT_EQ(m_dialog.GetDlgCtrlID(), 77);
    EXPECT_EQ(m_dialog.SetDlgCtrlID(78), 77);
    EXPECT_FALSE(HasControlID(&m_form)) << "a window's id is a plain number";
}

TEST_F(WndControlsTest, BarLayoutIsOnlyQueried)
{
    const CRect client(1, 2, 30, 40);
    CRect result(9, 9, 9, 9);
    // With 1 as the fourth argument the call only works out a rectangle: the client rectangle
    // passed in comes back through result.
    m_dialog.RepositionBars(0, 0xFFFF, 0xE900, 1, &result, &client, TRUE);
    EXPECT_EQ(result, client);
    m_dialog.RepositionBars(0, 0xFFFF, 0xE900, 1 | 0x8000, &result, nullptr, TRUE);
    EXPECT_EQ(result, CRect(0, 0, 400, 600));
    // With FALSE as the last argument the client rectangle does not reach the result, which
    // becomes all zero.
    m_dialog.RepositionBars(0, 0xFFFF, 0xE900, 1, &result, &client, FALSE);
    EXPECT_EQ(result, CRect(0, 0, 0, 0));
    // Set back to a marker value, because the next call, with 0 as its fourth argument, must leave
    // the rectangle as it is.
    result = CRect(9, 9, 9, 9);
    m_dialog.RepositionBars(0, 0xFFFF, 0xE900, 0, &result, &client, TRUE);
    EXPECT_EQ(result, CRect(9, 9, 9, 9));

    // Dialog units are taken one to one, so the call succeeds and changes nothing.
    CRect units(1, 2, 3, 4);
    EXPECT_TRUE(m_dialog.MapDialogRect(&units));
    EXPECT_EQ(units, CRect(1, 2, 3, 4));
}

} // namespace
} // namespace ov
