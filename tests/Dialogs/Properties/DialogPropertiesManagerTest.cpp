// The Properties dialog over an option set: its pages, the binding of page
// controls to items, the exchange of every control kind with the edited
// copies, its buttons, and what OK, Apply, Cancel and Restore Defaults
// commit.

#include "Dialogs/Properties/DialogPropertiesManager.h"

#include "Dialogs/Properties/PropertiesPages.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyDialog.h"
#include "Resources/Properties/PropertyItem_bool.h"
#include "Resources/Properties/PropertyItem_double.h"
#include "Resources/Properties/PropertyItem_dword.h"
#include "Resources/Properties/PropertyItem_filepath.h"
#include "Resources/Properties/PropertyItem_int.h"
#include "Resources/Properties/PropertyItem_string.h"
#include "Resources/Properties/PropertySet.h"
#include "Resources/SettingsTestProfile.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace ov {
namespace {

using test::ModalDriver;

// Handed to every control definition, which asks for a rectangle. No test depends on its numbers,
// as the test page arranges its widgets in a layout.
const CRect kRect(0, 0, 10, 10);

// Setting ids of the test page.
enum : UINT {
    // The ids lie 16 apart, which leaves room for the companions of a control at the ids just
    // after it: the three radio buttons, the spin box beside the edit, the browse button and the
    // slider's text. The profile names an entry by the id's hexadecimal digits, so kSpin is looked
    // up as "150" and kCheck as "100".
    kCheck = 0x100,
    kRadio = 0x110,
    kBuddyEdit = 0x120,
    kReal = 0x130,
    kPath = 0x140,
    kSpin = 0x150,
    kDoubleSpin = 0x160,
    kIndexCombo = 0x170,
    kTextCombo = 0x180,
    kSlider = 0x190,
    kColor = 0x1A0,
    kCommand = 0x1B0,
    kCommandId = 33001,
    kUnitsPage = 50000,
    kColorPage = 50001,
};

// The page of the settings above, as a settings page builds it: controls
// that carry the setting ids, nothing else.
QWidget* BuildTestPage(CDialogPropertiesManager&)
{
    // Returned without a parent, so the caller has to take it over. The layout makes each widget
    // it receives a child of this page.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The id set here is the only link between a widget and its setting. The kind is needed just
    // for the colour swatch.
    const auto add = [layout](QWidget* widget, UINT id, UINT kind = 0) {
        layout->addWidget(widget);
        SetControlID(widget, static_cast<int>(id), kind);
    };
    add(new QCheckBox("check"), kCheck);
    // The group shares one setting: the button with the id kRadio + i stands for the value i.
    for (UINT i = 0; i < 3; ++i)
        add(new QRadioButton(QString::number(i)), kRadio + i);
    add(new QLineEdit, kBuddyEdit);
    // The companion of the edit before it. The setting is bound to the edit, and the spin box has
    // to be kept equal to it.
    add(new QSpinBox, kBuddyEdit + 1);
    add(new QLineEdit, kReal);
    add(new QLineEdit, kPath);
    add(new QPushButton("..."), kPath + 1);
    // No range, entry or value is set on the page. What the tests find in the controls, such as -5
    // to 50 here, comes from the definitions in DefineSettings.
    add(new QSpinBox, kSpin);
    add(new QDoubleSpinBox, kDoubleSpin);
    add(new QComboBox, kIndexCombo);
    add(new QComboBox, kTextCombo);
    add(new QSlider(Qt::Horizontal), kSlider);
    add(new QLabel, kSlider + 1);
    add(new QPushButton("colour"), kColor);
    // The swatch belongs to the colour button and is found through the fixed offset from the
    // button's id.
    add(new QFrame, kColor + kSecondaryControlOffset, kKindStaticColor);
    add(new QPushButton("command"), kCommand);
    return page;
}

// Searches all pages of the dialog, shown or not, for a widget that matches both the type and the
// id. GetControlIDProperty answers FALSE when it has read an id, hence the comparison. Null when
// nothing matches.
template <typename Widget>
Widget* Control(QWidget* dialog, UINT id)
{
    for (auto* widget : dialog->findChildren<Widget*>()) {
        ControlID value;
        if (GetControlIDProperty(widget, &value) == FALSE && value.id == static_cast<int>(id))
            return widget;
    }
    return nullptr;
}

// The button box is found by its object name, and the button by its standard role, so the tests do
// not depend on button texts.
QPushButton* BoxButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(which);
}

// Runs each test against a set that DefineSettings builds in m_owner, shown by the page of
// BuildTestPage. A test changes the set, lets a ModalDriver work the dialog, and looks at the set
// and the stored profile after DoPropertiesDialog has returned.
class DialogPropertiesManagerTest : public SettingsProfileTest {
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the definitions and registrations
        // live within its settings profile.
        SettingsProfileTest::SetUp();
        RegisterPropertiesPage(kUnitsPage, &BuildTestPage);
        // The second page stands for a page without a widget, whatever
        // other suites of the program registered.
        RegisterPropertiesPage(kColorPage, {});
        RegisterPropertiesDialog();
        DefineSettings(true);
    }
    void TearDown() override
    {
        // The registered page and the dialog runner outlive a test, so both are taken back before
        // other suites run.
        RegisterPropertiesPage(kUnitsPage, {});
        SetPropertiesDialogRunner(nullptr);
        SettingsProfileTest::TearDown();
    }

    // True builds the program's set, which is saved on OK; false builds a document's set, which is
    // not. SetUp passes true, and the document tests call this again with false. The order counts:
    // a control is added without an id and belongs to the setting defined just before it, which in
    // turn belongs to the page begun last.
    void DefineSettings(bool persist)
    {
        m_owner.BeginOptionDefinitions(persist);
        m_owner.SetOptionsTitle("Program Preferences");
        m_owner.BeginPage(kUnitsPage);
        m_owner.BeginGroup(0, kRect);
        m_owner.DefineBool(kCheck, false, true);
        m_owner.AddCheckBox(0, kRect, kPropertyBindingMain);
        m_owner.DefineInt(kRadio, false, 1);
        // The last argument is the value a button stands for, so the default 1 checks the middle
        // one.
        for (int i = 0; i < 3; ++i)
            m_owner.AddRadioButton(0, kRect, kPropertyBindingMain, i);
        m_owner.DefineInt(kBuddyEdit, false, 40);
        // The bounds 10 and 200 also apply to a loaded value: a stored 500 is shown as 200.
        m_owner.AddEdit(kRect, kPropertyBindingMain, kEditSubkindSpinBuddy, 10, 200, nullptr, 0);
        m_owner.DefineDouble(kReal, false, 2.5);
        m_owner.AddEdit(kRect, kPropertyBindingMain, 0, 0, 0, nullptr, 0);
        m_owner.DefineInt(kSpin, false, 7);
        m_owner.AddSpin(kRect, kPropertyBindingMain, -5, 50);
        m_owner.DefineDouble(kDoubleSpin, false, 1.25);
        m_owner.AddDoubleSpin(kRect, kPropertyBindingMain, 0.5, 4.0);
        m_owner.DefineInt(kIndexCombo, false, 2);
        // The setting is an integer, so the combo box exchanges the index; the default 2 selects
        // "c". The next combo box has a string setting and exchanges the text of the entry.
        m_owner.AddComboBox(std::vector<CString>{"a", "b", "c"}, kRect, kPropertyBindingMain, false);
        m_owner.DefineString(kTextCombo, false, "Tenor", false);
        m_owner.AddComboBox(std::vector<CString>{"Bass", "Tenor", "Alto"}, kRect, kPropertyBindingMain, false);
        m_owner.DefineInt(kSlider, false, 15);
        // The format makes the text beside the slider: 15 is shown as "15%".
        m_owner.AddSlider(kRect, 0, 100, kPropertyBindingMain, kSliderSubkindValueText, nullptr, "%d%%");
        // The red part is in the lowest byte, so this is pure red, which Qt names #ff0000.
        m_owner.DefineDword(kColor, false, 0x0000FF);
        m_owner.AddButton(0, kRect, kPropertyBindingMain);
        // The secondary binding makes this the swatch of the colour setting above instead of a
        // control with a value of its own.
        m_owner.AddStatic(0, kRect, kPropertyBindingSecondary, 0, 0);
        m_owner.DefineCommand(kCommand, kCommandId);
        m_owner.AddButton(0, kRect, kPropertyBindingMain);
        // Nothing is defined on this page, so it has a row in the list and an empty page behind
        // it.
        m_owner.BeginPage(kColorPage);

        // This item is built by hand and put straight into the set. Its default and current paths
        // differ, so a test can tell which of them the dialog shows.
        auto path = std::make_unique<CPropertyItem_filepath>();
        path->m_id = kPath;
        path->m_default = "/tmp/default.sf2";
        path->m_current = "/tmp/current.sf2";
        CPropertyControlDesc edit;
        edit.m_kind = kPropertyControlEdit;
        // Names the line edit that shows the path.
        edit.m_controlId = kPath;
        path->AddControlDesc(edit, true);
        Set().AddItem(std::move(path));
    }

    // Asks the owner at every call, so it also gives the right set after DefineSettings has run a
    // second time.
    CPropertySet& Set() { return *m_owner.GetOptionSet(); }
    // The cast is not checked: the caller has to name the class with which the id was defined, and
    // the id has to exist. The tests use it to reach members directly, for instance to plant a
    // value outside its range.
    template <typename Item>
    Item& Get(UINT id)
    {
        return static_cast<Item&>(*Set().FindItem(id));
    }

    IPropertiesOwner m_owner;
};

TEST_F(DialogPropertiesManagerTest, OpeningShowsThePagesAndTheCurrentValues)
{
    // 9 instead of the default 7, to show that the current value is loaded.
    Set().SetInt(kSpin, 9);
    // Comes after SetInt, so that an entry "150" found at the end could only have been written by
    // the dialog.
    Clear();
    // Filled while the dialog is open and compared after it has closed, when the widgets can no
    // longer be asked. The -1 of the radio and combo index is a result that no correct run leaves.
    struct Seen {
        QString title, header, swatch, sliderText, comboText;
        QStringList rows, entries;
        int stackCount = 0, radio = -1, spinMin = 0, spinMax = 0, buddy = 0, slider = 0, boxIndex = -1;
        bool check = false, emptySecondPage = false;
        QString buddyText, realText, pathText;
        double doubleMin = 0, doubleValue = 0;
    } seen;
    ModalDriver driver({[&](QWidget* modal) {
        seen.title = modal->windowTitle();
        seen.header = modal->findChild<QLabel*>("label")->text();
        auto* list = modal->findChild<QListWidget*>("listWidget");
        for (int i = 0; i < list->count(); ++i)
            seen.rows << list->item(i)->text();
        auto* stack = modal->findChild<QStackedWidget*>("stackedWidget");
        seen.stackCount = stack->count();
        // The second page has to exist and have no child widgets, which is how a page registered
        // without a builder appears.
        seen.emptySecondPage = stack->widget(1) != nullptr && stack->widget(1)->findChildren<QWidget*>().isEmpty();
        seen.check = Control<QCheckBox>(modal, kCheck)->isChecked();
        for (int i = 0; i < 3; ++i) {
            if (Control<QRadioButton>(modal, kRadio + i)->isChecked())
                seen.radio = i;
        }
        seen.buddyText = Control<QLineEdit>(modal, kBuddyEdit)->text();
        seen.buddy = Control<QSpinBox>(modal, kBuddyEdit + 1)->value();
        seen.realText = Control<QLineEdit>(modal, kReal)->text();
        seen.pathText = Control<QLineEdit>(modal, kPath)->text();
        auto* spin = Control<QSpinBox>(modal, kSpin);
        seen.spinMin = spin->minimum();
        seen.spinMax = spin->maximum();
        seen.doubleMin = Control<QDoubleSpinBox>(modal, kDoubleSpin)->minimum();
        seen.doubleValue = Control<QDoubleSpinBox>(modal, kDoubleSpin)->value();
        seen.boxIndex = Control<QComboBox>(modal, kIndexCombo)->currentIndex();
        auto* textCombo = Control<QComboBox>(modal, kTextCombo);
        for (int i = 0; i < textCombo->count(); ++i)
            seen.entries << textCombo->itemText(i);
        seen.comboText = textCombo->currentText();
        seen.slider = Control<QSlider>(modal, kSlider)->value();
        seen.sliderText = Control<QLabel>(modal, kSlider + 1)->text();
        // The swatch shows its colour as the window background, so it is read from the palette.
        seen.swatch = Control<QFrame>(modal, kColor + kSecondaryControlOffset)->palette().color(QPalette::Window).name();
        BoxButton(modal, QDialogButtonBox::Cancel)->click();
    }});
    // The start page is given by its id, here the second page, and the header checked below has to
    // carry that page's title.
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, kColorPage), IDCANCEL);
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(seen.title, QStringLiteral("Program Preferences"));
    EXPECT_EQ(seen.rows, (QStringList{"Units & zoom", "Color settings"}));
    EXPECT_EQ(seen.header, QStringLiteral("Color settings")) << "the start page is selected";
    EXPECT_EQ(seen.stackCount, 2);
    EXPECT_TRUE(seen.emptySecondPage) << "a page without widget is an empty page";
    EXPECT_TRUE(seen.check);
    EXPECT_EQ(seen.radio, 1);
    EXPECT_EQ(seen.buddyText, QStringLiteral("40"));
    EXPECT_EQ(seen.buddy, 40) << "the buddy spin box follows its edit";
    // A real number is shown with two decimals, while the setting can hold more; the test of the
    // untouched real depends on this difference.
    EXPECT_EQ(seen.realText, QStringLiteral("2.50"));
    EXPECT_EQ(seen.pathText, QStringLiteral("/tmp/current.sf2"));
    EXPECT_EQ(seen.spinMin, -5);
    EXPECT_EQ(seen.spinMax, 50);
    EXPECT_DOUBLE_EQ(seen.doubleMin, 0.5);
    EXPECT_DOUBLE_EQ(seen.doubleValue, 1.25);
    EXPECT_EQ(seen.boxIndex, 2);
    EXPECT_EQ(seen.entries, (QStringList{"Bass", "Tenor", "Alto"}));
    EXPECT_EQ(seen.comboText, QStringLiteral("Tenor"));
    EXPECT_EQ(seen.slider, 15);
    EXPECT_EQ(seen.sliderText, QStringLiteral("15%"));
    EXPECT_EQ(seen.swatch, QStringLiteral("#ff0000"));

    EXPECT_EQ(Set().GetInt(kSpin), 9) << "cancel commits nothing";
    EXPECT_FALSE(HasEntry("150")) << "and writes nothing";
    // An item that kept such a pointer would reach for a destroyed widget at the next exchange.
    for (const auto& entry : Set().GetItems())
        EXPECT_TRUE(entry.second->m_boundControls.empty()) << "no item keeps a control of the closed dialog";
}

TEST_F(DialogPropertiesManagerTest, OkCommitsEveryControlAndSavesTheSet)
{
    ModalDriver driver({[&](QWidget* modal) {
        Control<QCheckBox>(modal, kCheck)->setChecked(false);
        Control<QRadioButton>(modal, kRadio + 2)->setChecked(true);
        // Moves the spin box and leaves the edit alone. The setting is bound to the edit, so 77
        // can arrive only if the edit follows.
        Control<QSpinBox>(modal, kBuddyEdit + 1)->setValue(77);
        Control<QLineEdit>(modal, kReal)->setText("3.75");
        Control<QLineEdit>(modal, kPath)->setText("/tmp/other.sf2");
        Control<QSpinBox>(modal, kSpin)->setValue(-3);
        Control<QDoubleSpinBox>(modal, kDoubleSpin)->setValue(3.5);
        // This box commits its index 0, the next one the text at index 2, "Alto".
        Control<QComboBox>(modal, kIndexCombo)->setCurrentIndex(0);
        Control<QComboBox>(modal, kTextCombo)->setCurrentIndex(2);
        Control<QSlider>(modal, kSlider)->setValue(60);
        EXPECT_EQ(Control<QLabel>(modal, kSlider + 1)->text(), QStringLiteral("60%")) << "the value text follows";
        BoxButton(modal, QDialogButtonBox::Ok)->click();
    }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDOK);
    EXPECT_FALSE(driver.Stalled());
    EXPECT_FALSE(Set().GetBool(kCheck));
    EXPECT_EQ(Set().GetInt(kRadio), 2);
    EXPECT_EQ(Set().GetInt(kBuddyEdit), 77) << "a number moved with the buddy spin box";
    EXPECT_DOUBLE_EQ(Set().GetDouble(kReal), 3.75);
    EXPECT_STREQ(Get<CPropertyItem_filepath>(kPath).m_current, "/tmp/other.sf2");
    EXPECT_EQ(Set().GetInt(kSpin), -3);
    EXPECT_DOUBLE_EQ(Set().GetDouble(kDoubleSpin), 3.5);
    EXPECT_EQ(Set().GetInt(kIndexCombo), 0);
    EXPECT_STREQ(Set().GetString(kTextCombo), "Alto");
    EXPECT_EQ(Set().GetInt(kSlider), 60);
    // The entry "150" is kSpin, 0x150, read back from the profile to show that OK saved the set
    // and did not just change it in memory.
    EXPECT_EQ(StoredInt("150"), -3) << "a program set is saved on OK";
}

TEST_F(DialogPropertiesManagerTest, AnUntouchedRealKeepsItsPrecision)
{
    // Shown with two decimals. Reading the text back would store 2.13, so a field the user did not
    // touch must not replace the value.
    Get<CPropertyItem_double>(kReal).m_current = 2.125;
    ModalDriver driver({[&](QWidget* modal) { BoxButton(modal, QDialogButtonBox::Ok)->click(); }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDOK);
    EXPECT_DOUBLE_EQ(Set().GetDouble(kReal), 2.125) << "shown as 2.13, kept as it was";
}

TEST_F(DialogPropertiesManagerTest, ABadNumberKeepsTheDialogOpenAndCommitsNothing)
{
    QString message;
    bool openAfterFailure = false;
    // Three steps for three modal states: OK is pressed with the bad text, the message box is
    // answered, and then the dialog, still open, is cancelled.
    ModalDriver driver({
        [&](QWidget* modal) {
            // The exponent form is refused, although common number parsers take it.
            Control<QLineEdit>(modal, kReal)->setText("1e5");
            // A valid change in the same attempt. The spin setting has to stay at 7 below, since
            // one bad field holds back all the others.
            Control<QSpinBox>(modal, kSpin)->setValue(30);
            BoxButton(modal, QDialogButtonBox::Ok)->click();
        },
        test::AnswerMessageBox(&message),
        [&](QWidget* modal) {
            openAfterFailure = modal->isVisible();
            BoxButton(modal, QDialogButtonBox::Cancel)->click();
        },
    });
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDCANCEL);
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(message, QStringLiteral("Please enter an real value"));
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(Set().GetInt(kSpin), 7);
    EXPECT_DOUBLE_EQ(Set().GetDouble(kReal), 2.5);
}

TEST_F(DialogPropertiesManagerTest, RestoreDefaultsReloadsTheControlsAndCommitsNothing)
{
    // Both values are moved away from their defaults, 7 and "Tenor", so that the button has
    // something to restore.
    Set().SetInt(kSpin, 20);
    Set().SetString(kTextCombo, "Bass");
    QString comboAfter;
    int spinAfter = 0;
    ModalDriver driver({[&](QWidget* modal) {
        // Changes the controls only; the read-outs follow at once, and the Cancel after them has
        // to leave the committed 20 as it is.
        BoxButton(modal, QDialogButtonBox::RestoreDefaults)->click();
        spinAfter = Control<QSpinBox>(modal, kSpin)->value();
        comboAfter = Control<QComboBox>(modal, kTextCombo)->currentText();
        BoxButton(modal, QDialogButtonBox::Cancel)->click();
    }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDCANCEL);
    EXPECT_EQ(spinAfter, 7);
    EXPECT_EQ(comboAfter, QStringLiteral("Tenor"));
    EXPECT_EQ(Set().GetInt(kSpin), 20) << "until OK or Apply nothing is committed";
}

TEST_F(DialogPropertiesManagerTest, RestoreDefaultsInTheDocumentDialogGivesTheProgramsSavedValues)
{
    // Replaces the program's set from SetUp with a document's set.
    DefineSettings(false);
    Set().SetInt(kSpin, 20);
    Set().SetString(kTextCombo, "Bass");
    // Three numbers tell the sources apart: 7 is the defined default, 20 the document's value and
    // 33 the value saved by the program. No entry is written for the combo box, so its text has to
    // come from the definition.
    App().WriteProfileInt("Settings", "150", 33);
    QString comboAfter;
    int spinAfter = 0;
    ModalDriver driver({[&](QWidget* modal) {
        BoxButton(modal, QDialogButtonBox::RestoreDefaults)->click();
        spinAfter = Control<QSpinBox>(modal, kSpin)->value();
        comboAfter = Control<QComboBox>(modal, kTextCombo)->currentText();
        BoxButton(modal, QDialogButtonBox::Ok)->click();
    }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, true, -1), IDOK);
    EXPECT_EQ(spinAfter, 33) << "the program's saved value";
    EXPECT_EQ(comboAfter, QStringLiteral("Tenor")) << "the default where the program saved none";
    // OK commits the restored 33 in place of the document's 20.
    EXPECT_EQ(Set().GetInt(kSpin), 33);
}

TEST_F(DialogPropertiesManagerTest, ApplyCommitsAndTheDialogStaysOpen)
{
    bool openAfterApply = false;
    ModalDriver driver({[&](QWidget* modal) {
        Control<QSpinBox>(modal, kSpin)->setValue(11);
        BoxButton(modal, QDialogButtonBox::Apply)->click();
        openAfterApply = modal->isVisible();
        // Cancel drops what was changed after Apply, which is nothing here. The dialog still
        // answers IDCANCEL although the 11 is committed.
        BoxButton(modal, QDialogButtonBox::Cancel)->click();
    }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDCANCEL);
    EXPECT_TRUE(openAfterApply);
    EXPECT_EQ(Set().GetInt(kSpin), 11) << "what Apply committed stays";
}

TEST_F(DialogPropertiesManagerTest, TheColourButtonEditsTheColourAndItsSwatch)
{
    QString swatch;
    // The colour dialog opens on top of the Properties dialog, so the second step gets the former
    // and the third step gets the latter again.
    ModalDriver driver({
        [&](QWidget* modal) { Control<QPushButton>(modal, kColor)->click(); },
        [&](QWidget* modal) {
            auto* colours = qobject_cast<QColorDialog*>(modal);
            ASSERT_NE(colours, nullptr);
            // The stored 0x0000FF has red in its low byte and has to open as red, not as blue.
            EXPECT_EQ(colours->currentColor(), QColor(255, 0, 0));
            colours->setCurrentColor(QColor(0, 0, 255));
            static_cast<QDialog*>(colours)->accept();
        },
        [&](QWidget* modal) {
            swatch = Control<QFrame>(modal, kColor + kSecondaryControlOffset)->palette().color(QPalette::Window).name();
            BoxButton(modal, QDialogButtonBox::Ok)->click();
        },
    });
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDOK);
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(swatch, QStringLiteral("#0000ff"));
    // Blue ends up in the high byte, so the chosen (0, 0, 255) is stored as 0xFF0000.
    EXPECT_EQ(Set().GetDword(kColor), 0xFF0000u);
}

TEST_F(DialogPropertiesManagerTest, TheCommandButtonSavesTheControlsAndTriggersTheCommand)
{
    FakeCommandActions actions;
    int triggered = 0;
    int editedWhenTriggered = 0;
    QObject::connect(actions.Add(kCommandId), &QAction::triggered, [&] {
        ++triggered;
        // The edited copy is read at the very moment the command runs. The 33 shows that the
        // controls were exchanged before the command was triggered.
        editedWhenTriggered = Get<CPropertyItem_int>(kSpin).m_edited;
    });
    ModalDriver driver({[&](QWidget* modal) {
        Control<QSpinBox>(modal, kSpin)->setValue(33);
        Control<QPushButton>(modal, kCommand)->click();
        EXPECT_TRUE(modal->isVisible()) << "the dialog stays open";
        BoxButton(modal, QDialogButtonBox::Cancel)->click();
    }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDCANCEL);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(editedWhenTriggered, 33);
    // The exchange reached only the edited copy, so Cancel leaves the committed 7.
    EXPECT_EQ(Set().GetInt(kSpin), 7);
}

TEST_F(DialogPropertiesManagerTest, TheBrowseButtonSetsThePath)
{
    QString shown;
    ModalDriver driver({
        [&](QWidget* modal) { Control<QPushButton>(modal, kPath + 1)->click(); },
        [&](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            // The name edit of Qt's own file dialog, found by the object name Qt gives it.
            files->findChild<QLineEdit*>("fileNameEdit")->setText("/tmp/chosen.sf2");
            // QFileDialog declares accept() protected; the call through QDialog reaches the same
            // virtual function.
            static_cast<QDialog*>(files)->accept();
        },
        [&](QWidget* modal) {
            shown = Control<QLineEdit>(modal, kPath)->text();
            BoxButton(modal, QDialogButtonBox::Ok)->click();
        },
    });
    // The file has to be there before the dialog runs, because a file dialog that asks for an
    // existing file does not accept a name without one. The temporary QFile closes at the end of
    // this line and leaves an empty file, removed again after the run.
    QFile("/tmp/chosen.sf2").open(QIODevice::WriteOnly);
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDOK);
    QFile::remove("/tmp/chosen.sf2");
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(shown, QStringLiteral("/tmp/chosen.sf2"));
    EXPECT_STREQ(Get<CPropertyItem_filepath>(kPath).m_current, "/tmp/chosen.sf2");
}

TEST_F(DialogPropertiesManagerTest, ADocumentSetIsCommittedButNotSaved)
{
    // The second set of definitions makes this a document's set, and the true passed to
    // DoPropertiesDialog below asks for the document's dialog.
    DefineSettings(false);
    ModalDriver driver({[&](QWidget* modal) {
        Control<QSpinBox>(modal, kSpin)->setValue(12);
        BoxButton(modal, QDialogButtonBox::Ok)->click();
    }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, true, -1), IDOK);
    EXPECT_EQ(Set().GetInt(kSpin), 12);
    EXPECT_FALSE(HasEntry("150")) << "a document's settings travel in its file";
}

TEST_F(DialogPropertiesManagerTest, ApplyWithABadNumberCommitsNothing)
{
    QString message;
    ModalDriver driver({
        [&](QWidget* modal) {
            // The check box is exchanged before the bad number.
            Control<QCheckBox>(modal, kCheck)->setChecked(false);
            Control<QLineEdit>(modal, kReal)->setText("x");
            BoxButton(modal, QDialogButtonBox::Apply)->click();
        },
        test::AnswerMessageBox(&message),
        [&](QWidget* modal) { BoxButton(modal, QDialogButtonBox::Cancel)->click(); },
    });
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDCANCEL);
    EXPECT_FALSE(driver.Stalled());
    EXPECT_EQ(message, QStringLiteral("Please enter an real value"));
    // The unticked box was read before the bad number was found, yet the committed value is still
    // true: reading the controls and committing them are separate passes.
    EXPECT_TRUE(Set().GetBool(kCheck));
    // The entry "100" is kCheck, 0x100.
    EXPECT_FALSE(HasEntry("100")) << "nothing was saved";
}

TEST_F(DialogPropertiesManagerTest, ValuesWithoutAControlToShowThemSurviveOk)
{
    // A radio value the group has no button for, and a text that is no
    // entry of its combo box (a font family this machine lacks).
    Get<CPropertyItem_int>(kRadio).m_current = 5;
    // Set on the member directly, as no control of the dialog could produce this text.
    Get<CPropertyItem_string>(kTextCombo).m_current = "Soprano";
    int checkedRadios = 0;
    int comboIndex = 0;
    QString placeholder;
    ModalDriver driver({[&](QWidget* modal) {
        for (int i = 0; i < 3; ++i)
            checkedRadios += Control<QRadioButton>(modal, kRadio + i)->isChecked() ? 1 : 0;
        comboIndex = Control<QComboBox>(modal, kTextCombo)->currentIndex();
        // With no entry selected the combo box shows its placeholder, so the user still sees the
        // stored text.
        placeholder = Control<QComboBox>(modal, kTextCombo)->placeholderText();
        BoxButton(modal, QDialogButtonBox::Ok)->click();
    }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDOK);
    EXPECT_EQ(checkedRadios, 0);
    EXPECT_EQ(comboIndex, -1);
    EXPECT_EQ(placeholder, QStringLiteral("Soprano"));
    // OK found no checked button and no selected entry, and took that as no change. Neither the 5
    // nor the text was replaced.
    EXPECT_EQ(Set().GetInt(kRadio), 5);
    EXPECT_STREQ(Set().GetString(kTextCombo), "Soprano");

    // The second run starts from the "Soprano" that the first OK kept.
    ModalDriver choose({[&](QWidget* modal) {
        Control<QComboBox>(modal, kTextCombo)->setCurrentIndex(0);
        BoxButton(modal, QDialogButtonBox::Ok)->click();
    }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDOK);
    EXPECT_STREQ(Set().GetString(kTextCombo), "Bass") << "an entry the user picks replaces it";
}

TEST_F(DialogPropertiesManagerTest, LoadedValuesOutsideTheirRangeAreBroughtIntoIt)
{
    // Each control is tried above and below its range: 10 to 200 for the edit with the spin box,
    // -5 to 50 for the spin box, 0 to 2 for the three entries of the combo box and 0 to 100 for
    // the slider. A stored -9 for kSpin therefore becomes -5.
    const struct {
        UINT id;
        int stored;
        int shown;
    } cases[] = {
        {kBuddyEdit, 500, 200}, {kBuddyEdit, 0, 10}, {kSpin, 99, 50},  {kSpin, -9, -5},
        {kIndexCombo, 7, 2},    {kIndexCombo, -3, 0}, {kSlider, 150, 100}, {kSlider, -1, 0},
    };
    for (const auto& c : cases) {
        // The trace prints the id in decimal, so kSpin, 0x150, appears as 336.
        SCOPED_TRACE(testing::Message() << c.id << " " << c.stored);
        Get<CPropertyItem_int>(c.id).m_current = c.stored;
        ModalDriver driver({[&](QWidget* modal) { BoxButton(modal, QDialogButtonBox::Ok)->click(); }});
        EXPECT_EQ(m_owner.DoPropertiesDialog(nullptr, false, -1), IDOK);
        // Nothing was touched in the dialog, yet OK commits the value brought into range, unlike
        // the radio value 5 above, which stays outside.
        EXPECT_EQ(Set().GetInt(c.id), c.shown);
    }
}

// A document with one view, whose modified flag the dialog sets.
class CPlainView : public CView {
public:
    // CView leaves OnDraw pure virtual, so the class needs a body to be created at all.
    void OnDraw(CDC*) override {}
};

TEST_F(DialogPropertiesManagerTest, CommittingADocumentSetMarksTheDocumentModified)
{
    DefineSettings(false);
    CDocument document;
    // The document lives on the stack. By default it would delete itself when its last view is
    // removed.
    document.m_bAutoDelete = FALSE;
    CPlainView view;
    document.AddView(&view);
    // The cancelled run comes first, because once the flag is set it could no longer show that
    // Cancel leaves it alone.
    ModalDriver cancel({[&](QWidget* modal) { BoxButton(modal, QDialogButtonBox::Cancel)->click(); }});
    EXPECT_EQ(m_owner.DoPropertiesDialog(&view, true, -1), IDCANCEL);
    EXPECT_FALSE(document.IsModified());
    ModalDriver ok({[&](QWidget* modal) {
        Control<QSpinBox>(modal, kSpin)->setValue(12);
        BoxButton(modal, QDialogButtonBox::Ok)->click();
    }});
    // The view is what leads the dialog to the document it has to mark; the other tests pass null
    // and have no document.
    EXPECT_EQ(m_owner.DoPropertiesDialog(&view, true, -1), IDOK);
    EXPECT_TRUE(document.IsModified()) << "the settings reach the file with the next save";
    // Separates the two while both still exist, as the view, declared later, is destroyed first.
    document.RemoveView(&view);
}

} // namespace
} // namespace ov
