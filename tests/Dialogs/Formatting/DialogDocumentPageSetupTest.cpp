// The Document Page Setup dialog on a part's page templates: the page modes
// offered with and without recognised pages, paper and orientation, the
// saved layouts listed and edited, the choices stored by OK and Apply and
// the presets file written only then, and the silent centring of
// recognised pages through the program's dialogs.

#include "Dialogs/Formatting/DialogDocumentPageSetup.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertySet.h"
#include "Resources/SettingsTestProfile.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Dialogs/ScopedDataFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <functional>
#include <string>
#include <vector>

namespace ov {
namespace document_page_setup_test {

using test::ModalDriver;
using Dlg = CDialogDocumentPageSetup;

// Finds a child by its numeric control id, kept as a property on the widget.
// GetControlIDProperty() answers FALSE when it has filled in the value, so the test reads "has an
// id, and it is this one". Null means that no child of this class carries the id.
template <typename Widget>
Widget* Control(QWidget* dialog, int id)
{
    for (auto* widget : dialog->findChildren<Widget*>()) {
        ControlID value;
        if (GetControlIDProperty(widget, &value) == FALSE && value.id == id)
            return widget;
    }
    return nullptr;
}

// Works for combo boxes and list widgets alike: a combo with the id is looked for first, then a
// list. An id that belongs to neither gives an empty list.
QStringList Items(QWidget* dialog, int id)
{
    QStringList items;
    if (auto* combo = Control<QComboBox>(dialog, id)) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    } else if (auto* list = Control<QListWidget>(dialog, id)) {
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    }
    return items;
}

QString Shown(QWidget* dialog, int id)
{
    return Control<QComboBox>(dialog, id)->currentText();
}

void Choose(QWidget* dialog, int id, const char* text)
{
    auto* combo = Control<QComboBox>(dialog, id);
    // findText() answers -1 when no entry has exactly this text, and setCurrentIndex(-1) would
    // silently empty the combo, so the text is required to be there first.
    const int index = combo->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
}

// For the buttons that belong to the dialog's button box; ClickNamed() below is for the push
// buttons that have names of their own.
void ClickButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(which)->click();
}

void ClickNamed(QWidget* dialog, const char* name)
{
    dialog->findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

void SelectRow(QWidget* dialog, int row)
{
    Control<QListWidget>(dialog, Dlg::kIdLayoutList)->setCurrentRow(row);
}

// Searches plain QWidgets, so it works for any kind of control. An id that is not found also
// answers false.
bool Enabled(QWidget* dialog, int id)
{
    for (auto* widget : dialog->findChildren<QWidget*>()) {
        ControlID value;
        if (GetControlIDProperty(widget, &value) == FALSE && value.id == id)
            return widget->isEnabled();
    }
    return false;
}

bool VisibleIn(QWidget* dialog, int id)
{
    for (auto* widget : dialog->findChildren<QWidget*>()) {
        ControlID value;
        // isVisibleTo() asks whether the control would show once the dialog does, so the answer
        // depends on what was hidden inside the dialog and not on the dialog's own state.
        if (GetControlIDProperty(widget, &value) == FALSE && value.id == id)
            return widget->isVisibleTo(dialog);
    }
    return false;
}

// The orientation is given separately from the size and may contradict it; the centring test uses
// that to see which of the two decides.
CPageTemplate RecognisedPage(int width, int height, int orientation)
{
    CPageTemplate page;
    page.width = width;
    page.height = height;
    page.orientation = orientation;
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = 3000;
    return page;
}

// Sizes are in page units, 9144 to the inch as the expected texts show: 77724 / 9144 is 8.5 and
// 100584 / 9144 is 11.
CPageTemplate CustomLayout(const char* name, int width, int height)
{
    CPageTemplate layout;
    layout.paperKind = CPageTemplate::kCustom;
    layout.orientation = CPageTemplate::kPortrait;
    layout.width = width;
    layout.height = height;
    layout.name = name;
    return layout;
}

// Gives the dialog its own settings owner in place of the application's, so that reads and writes
// of settings go to m_settings while a test runs.
class DialogDocumentPageSetupTest : public SettingsProfileTest {
protected:
    void SetUp() override
    {
        SettingsProfileTest::SetUp();
        RegisterApplicationProperties(m_settings);
        RegisterApplicationPropertiesExtra(m_settings);
        // GetAppPropertiesOwner() returns the pointer by reference, so the application's owner is
        // saved here and replaced on the next line.
        m_previous = GetAppPropertiesOwner();
        GetAppPropertiesOwner() = &m_settings;
    }
    void TearDown() override
    {
        // Put back before the fixture and its m_settings are destroyed, or the application would
        // keep a pointer to a dead object.
        GetAppPropertiesOwner() = m_previous;
        SettingsProfileTest::TearDown();
    }

    // A4 portrait, Loose Leaf, the built-in A4 slots.
    static CPageTemplateList A4List()
    {
        CPageTemplateList list;
        list.SetPaperKind(CPageTemplate::kA4);
        list.SetOrientation(CPageTemplate::kPortrait);
        // Slots and built-in layouts are numbered differently. Slot 0 is the centre page and takes
        // built-in 1, slot 1 is the front page and takes built-in 0, the header page; left and
        // right are 2 and 3 in both.
        const int rows[] = {1, 0, 2, 3};
        for (int slot = 0; slot < CPageTemplateList::kFixedCount; ++slot) {
            CPageTemplate layout;
            layout.SetDefault(rows[slot]);
            list.SetFixedTemplate(slot, layout);
        }
        return list;
    }

    // The driver is set up before DoModal() blocks. Results are mostly copied out by the steps and
    // checked after the dialog has ended.
    int Run(Dlg& dialog, std::vector<ModalDriver::Step> steps)
    {
        ModalDriver driver(std::move(steps));
        const int result = static_cast<int>(dialog.DoModal());
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    // Tells whether OK or Apply has written the presets; it relies on a data folder that starts
    // without the file.
    static bool PresetsFileExists() { return QFile::exists(GetPageLayoutsPath().ToQString()); }

    test::ScopedDataFolder m_folder;
    IPropertiesOwner m_settings;
    // The application's owner during the test; not owned here, only handed back in TearDown().
    IPropertiesOwner* m_previous = nullptr;
};

TEST_F(DialogDocumentPageSetupTest, ModesOfferedWithAndWithoutRecognisedPages)
{
    const QStringList fixedModes{"Loose Leaf", "Loose Leaf with Header Page", "Facing", "Facing with Header Page"};
    {
        Dlg dialog;
        dialog.m_templates = A4List();
        QStringList modes;
        Run(dialog, {[&](QWidget* d) {
                 modes = Items(d, Dlg::kIdModeCombo);
                 ClickButton(d, QDialogButtonBox::Cancel);
             }});
        EXPECT_EQ(modes, fixedModes);
    }
    Dlg dialog;
    dialog.m_templates = A4List();
    // One recognised page is enough for the two recognition modes and the separator to be put in
    // front of the four fixed modes.
    dialog.m_templates.AddRecognizedPage(RecognisedPage(70000, 100000, CPageTemplate::kPortrait));
    dialog.m_templates.SetPageMode(CPageTemplateList::kFromRecognition);
    QStringList modes, papers, orientations, centredPapers;
    QString afterSeparator;
    // Each flag starts at the opposite of what is expected, so a step that did not run would fail
    // the checks.
    bool paperEnabled = true, listEnabled = true, centredPaperEnabled = false;
    Run(dialog, {[&](QWidget* d) {
             modes = Items(d, Dlg::kIdModeCombo);
             papers = Items(d, Dlg::kIdPaperCombo);
             orientations = Items(d, Dlg::kIdOrientationCombo);
             paperEnabled = Enabled(d, Dlg::kIdPaperCombo);
             listEnabled = Enabled(d, Dlg::kIdLayoutList);
             Choose(d, Dlg::kIdModeCombo, "Center on Page");
             centredPapers = Items(d, Dlg::kIdPaperCombo);
             centredPaperEnabled = Enabled(d, Dlg::kIdPaperCombo);
             // Index 2 is the separator, behind "From Recognition" and "Center on Page". It is
             // chosen by index, as a user could, and must not stay selected.
             Control<QComboBox>(d, Dlg::kIdModeCombo)->setCurrentIndex(2);
             afterSeparator = Shown(d, Dlg::kIdModeCombo);
             ClickButton(d, QDialogButtonBox::Cancel);
         }});
    EXPECT_EQ(modes, QStringList({"From Recognition", "Center on Page", "----- Custom Layouts -----"}) + fixedModes);
    EXPECT_TRUE(papers.isEmpty()) << "From Recognition offers no paper";
    EXPECT_TRUE(orientations.isEmpty());
    EXPECT_FALSE(paperEnabled);
    EXPECT_FALSE(listEnabled);
    // The paper list is filled again by the mode change, and centring offers the three standard
    // papers without "Custom".
    EXPECT_EQ(centredPapers, QStringList({"A4 (210 x 297 mm)", "Letter (8.5 x 11 in.)", "Legal (8.5 x 14 in.)"}));
    EXPECT_TRUE(centredPaperEnabled);
    EXPECT_EQ(afterSeparator, QStringLiteral("From Recognition")) << "the separator selects From Recognition";
}

// Letter and Landscape are chosen but not stored, so switching to "Facing" goes back to the list's
// own A4 and Portrait. The rows and the title are read before the switch, while Letter still
// applies.
TEST_F(DialogDocumentPageSetupTest, AModeChangeReturnsPaperAndOrientationToTheStoredValues)
{
    Dlg dialog;
    dialog.m_templates = A4List();
    QString paperBefore, paperAfter, orientationAfter, title;
    QStringList rows;
    Run(dialog, {[&](QWidget* d) {
             paperBefore = Shown(d, Dlg::kIdPaperCombo);
             Choose(d, Dlg::kIdPaperCombo, "Letter (8.5 x 11 in.)");
             Choose(d, Dlg::kIdOrientationCombo, "Landscape");
             rows = Items(d, Dlg::kIdLayoutList);
             title = d->findChild<QWidget*>("groupBoxAvailableLayouts")->property("title").toString();
             Choose(d, Dlg::kIdModeCombo, "Facing");
             paperAfter = Shown(d, Dlg::kIdPaperCombo);
             orientationAfter = Shown(d, Dlg::kIdOrientationCombo);
             ClickButton(d, QDialogButtonBox::Cancel);
         }});
    EXPECT_EQ(paperBefore, QStringLiteral("A4 (210 x 297 mm)"));
    EXPECT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.value(1), QStringLiteral("Default Centered (Letter, Landscape)"));
    EXPECT_EQ(title, QStringLiteral("Available Letter (8.5 x 11 in.) Layouts"));
    EXPECT_EQ(paperAfter, QStringLiteral("A4 (210 x 297 mm)"));
    EXPECT_EQ(orientationAfter, QStringLiteral("Portrait"));
    // The index is written when the paper is chosen: it is there although the dialog was cancelled
    // and the combo had gone back to A4.
    EXPECT_EQ(m_settings.GetInt(1536), 1) << "the paper combo's index of Letter is remembered";
}

// Front shows in the two header modes, Center in the two Loose Leaf modes, and Left and Right in
// the two Facing modes.
TEST_F(DialogDocumentPageSetupTest, TemplateCombosShownByMode)
{
    struct Case {
        const char* mode;
        bool front, center, left, right;
    };
    const Case cases[] = {
        {"Loose Leaf", false, true, false, false},
        {"Loose Leaf with Header Page", true, true, false, false},
        {"Facing", false, false, true, true},
        {"Facing with Header Page", true, false, true, true},
    };
    Dlg dialog;
    dialog.m_templates = A4List();
    std::vector<std::vector<bool>> seen;
    Run(dialog, {[&](QWidget* d) {
             for (const Case& c : cases) {
                 Choose(d, Dlg::kIdModeCombo, c.mode);
                 // The fifth value is whether the Front label agrees with its combo, so it must be
                 // true in every mode.
                 seen.push_back({VisibleIn(d, Dlg::kIdFrontCombo), VisibleIn(d, Dlg::kIdCenterCombo),
                                 VisibleIn(d, Dlg::kIdLeftCombo), VisibleIn(d, Dlg::kIdRightCombo),
                                 VisibleIn(d, Dlg::kIdFrontLabel) == VisibleIn(d, Dlg::kIdFrontCombo)});
             }
             ClickButton(d, QDialogButtonBox::Cancel);
         }});
    // Must hold before the loop below uses the same index for both arrays.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].mode);
        EXPECT_EQ(seen[i], std::vector<bool>({cases[i].front, cases[i].center, cases[i].left, cases[i].right, true}));
    }
}

TEST_F(DialogDocumentPageSetupTest, BuiltInRowsAreLockedOnAStandardPaper)
{
    {
        Dlg dialog;
        dialog.m_templates = A4List();
        std::vector<bool> editable;
        bool withoutRow = true;
        Run(dialog, {[&](QWidget* d) {
                 // Read before any row is selected; without a selection there is nothing to edit.
                 withoutRow = Enabled(d, Dlg::kIdEdit);
                 for (int row = 0; row < 4; ++row) {
                     SelectRow(d, row);
                     // Either button being enabled makes this true, so four times false means that
                     // Edit and Remove are both off in all four rows.
                     editable.push_back(Enabled(d, Dlg::kIdEdit) || Enabled(d, Dlg::kIdRemove));
                 }
                 ClickButton(d, QDialogButtonBox::Cancel);
             }});
        EXPECT_FALSE(withoutRow);
        EXPECT_EQ(editable, std::vector<bool>(4, false));
    }
    // A saved Custom layout of the library: every Custom row is editable.
    std::vector<CPageTemplate> library = BuiltInPageLayouts();
    // Added behind the 24 built-ins and saved before the dialog exists, since the dialog takes its
    // library from this file. Under "Custom" it is the only row, as the built-ins belong to the
    // standard papers.
    library.push_back(CustomLayout("N", 77724, 100584));
    ASSERT_TRUE(SavePageLayouts(GetPageLayoutsPath(), library));
    Dlg dialog;
    dialog.m_templates = A4List();
    QStringList rows;
    bool editable = false;
    Run(dialog, {[&](QWidget* d) {
             Choose(d, Dlg::kIdPaperCombo, "Custom");
             rows = Items(d, Dlg::kIdLayoutList);
             SelectRow(d, 0);
             editable = Enabled(d, Dlg::kIdEdit) && Enabled(d, Dlg::kIdRemove);
             ClickButton(d, QDialogButtonBox::Cancel);
         }});
    EXPECT_EQ(rows, QStringList({"N (8.5 x 11.0 in., Portrait)"}));
    EXPECT_TRUE(editable);
}

TEST_F(DialogDocumentPageSetupTest, ACustomLayoutIsNamedInThePageUnits)
{
    ASSERT_TRUE(SavePageLayouts(GetPageLayoutsPath(), {CustomLayout("N", 77724, 100584)}));
    for (const int units : {0, 1}) {
        // Setting 0 gives inches with one decimal, 1 gives whole millimetres. With 360 units to
        // the millimetre, 77724 is 215.9 and is shown as 215, so the fraction is dropped and not
        // rounded; 100584 is 279.4 and gives 279.
        m_settings.GetOptionSet()->SetInt(CPageTemplate::kPageUnitsSetting, units);
        Dlg dialog;
        dialog.m_templates = A4List();
        QStringList rows;
        Run(dialog, {[&](QWidget* d) {
                 Choose(d, Dlg::kIdPaperCombo, "Custom");
                 rows = Items(d, Dlg::kIdLayoutList);
                 ClickButton(d, QDialogButtonBox::Cancel);
             }});
        EXPECT_EQ(rows, QStringList({units == 0 ? "N (8.5 x 11.0 in., Portrait)" : "N (215 x 279 mm, Portrait)"}));
    }
}

TEST_F(DialogDocumentPageSetupTest, OkStoresTheChoicesAndWritesThePresets)
{
    ASSERT_FALSE(PresetsFileExists());
    Dlg dialog;
    dialog.m_templates = A4List();
    // Copied before the run, to show that OK leaves the list's page templates untouched.
    const std::vector<CPageTemplate> pages = dialog.m_templates.GetPageTemplates();
    QString left, right;
    const int result = Run(dialog, {[&](QWidget* d) {
                               Choose(d, Dlg::kIdModeCombo, "Facing");
                               left = Shown(d, Dlg::kIdLeftCombo);
                               right = Shown(d, Dlg::kIdRightCombo);
                               // Left and right start with the built-in picks; only the left one
                               // is changed, so slot 2 must become "Default Centered" and slot 3
                               // stay "Default Right".
                               Choose(d, Dlg::kIdLeftCombo, "Default Centered (A4, Portrait)");
                               ClickButton(d, QDialogButtonBox::Ok);
                           }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(left, QStringLiteral("Default Left (A4, Portrait)"));
    EXPECT_EQ(right, QStringLiteral("Default Right (A4, Portrait)"));
    const CPageTemplateList& list = dialog.m_templates;
    EXPECT_EQ(list.GetPageMode(), CPageTemplateList::kFacing);
    EXPECT_EQ(list.GetPaperKind(), CPageTemplate::kA4);
    EXPECT_EQ(list.GetOrientation(), CPageTemplate::kPortrait);
    EXPECT_STREQ(list.GetFixedTemplate(2).name, "Default Centered");
    EXPECT_EQ(list.GetFixedTemplate(2).slot, 2) << "the slot is noted in the copy";
    EXPECT_STREQ(list.GetFixedTemplate(3).name, "Default Right");
    EXPECT_EQ(list.GetPageTemplates(), pages);
    EXPECT_EQ(LoadPageLayouts(GetPageLayoutsPath()), BuiltInPageLayouts()) << "OK writes the 24 built-ins";
}

TEST_F(DialogDocumentPageSetupTest, AFixedTemplateOutsideTheLibraryIsKept)
{
    CPageTemplateList list = A4List();
    CPageTemplate gone;
    gone.SetDefault(1);
    // The name makes it differ from the library's built-in 1, so no entry of the combo matches it,
    // as with a layout that has since been removed.
    gone.name = "Removed since";
    list.SetFixedTemplate(0, gone);
    CPageTemplate header;
    // Built-in 8 differs from the built-in 0 that A4List() puts into this slot, so anything stored
    // from the Front combo would be noticed.
    header.SetDefault(8);
    list.SetFixedTemplate(1, header);
    Dlg dialog;
    dialog.m_templates = list;
    int centerIndex = 0;
    Run(dialog, {[&](QWidget* d) {
             centerIndex = Control<QComboBox>(d, Dlg::kIdCenterCombo)->currentIndex();
             ClickButton(d, QDialogButtonBox::Ok);
         }});
    // With nothing selected, OK has no layout to store for the centre page and leaves slot 0 as it
    // was.
    EXPECT_EQ(centerIndex, -1) << "the combo shows no layout";
    EXPECT_STREQ(dialog.m_templates.GetFixedTemplate(0).name, "Removed since");
    EXPECT_EQ(dialog.m_templates.GetFixedTemplate(1), header) << "the hidden Front combo stores nothing";
    EXPECT_EQ(dialog.m_templates.GetPageMode(), CPageTemplateList::kLooseLeaf);
}

// The counterpart of the test above: the same unknown layout is replaced here, because changing
// the mode selects default layouts in the combos and OK then stores them.
TEST_F(DialogDocumentPageSetupTest, AModeChangeFillsTheCombosWithTheDefaultPicks)
{
    CPageTemplateList list = A4List();
    CPageTemplate gone;
    gone.SetDefault(1);
    gone.name = "Removed since";
    list.SetFixedTemplate(0, gone);
    Dlg dialog;
    dialog.m_templates = list;
    QString front, center;
    Run(dialog, {[&](QWidget* d) {
             Choose(d, Dlg::kIdModeCombo, "Loose Leaf with Header Page");
             front = Shown(d, Dlg::kIdFrontCombo);
             center = Shown(d, Dlg::kIdCenterCombo);
             ClickButton(d, QDialogButtonBox::Ok);
         }});
    EXPECT_EQ(front, QStringLiteral("Default Header Page (A4, Portrait)"));
    EXPECT_EQ(center, QStringLiteral("Default Centered (A4, Portrait)"));
    EXPECT_STREQ(dialog.m_templates.GetFixedTemplate(0).name, "Default Centered");
    EXPECT_EQ(dialog.m_templates.GetPageMode(), CPageTemplateList::kLooseLeafWithHeader);
}

TEST_F(DialogDocumentPageSetupTest, EndingButtons)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> click;
        int result;
        bool stored;
    };
    // Apply stores like OK but ends with its own result. Fit to Page also has its own result but
    // stores nothing, and Format Score ends like Cancel.
    const Case cases[] = {
        {"Apply", [](QWidget* d) { ClickButton(d, QDialogButtonBox::Apply); }, Dlg::kApplyResult, true},
        {"Cancel", [](QWidget* d) { ClickButton(d, QDialogButtonBox::Cancel); }, IDCANCEL, false},
        {"Format Score", [](QWidget* d) { ClickNamed(d, "btnFormatScore"); }, IDCANCEL, false},
        {"Fit to Page", [](QWidget* d) { ClickNamed(d, "btnFitToPage"); }, Dlg::kFitToPageResult, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh data folder for each case: the presets file that Apply writes would otherwise
        // still be there when the next case expects none.
        test::ScopedDataFolder folder;
        Dlg dialog;
        dialog.m_templates = A4List();
        dialog.m_nPartCount = 2;
        bool boxShown = false;
        const int result = Run(dialog, {[&](QWidget* d) {
                                   // The mode and the all-parts box are both changed before the
                                   // button is pressed, so a button that must not store has
                                   // something it could store wrongly.
                                   Choose(d, Dlg::kIdModeCombo, "Facing");
                                   boxShown = VisibleIn(d, Dlg::kIdAllParts);
                                   Control<QCheckBox>(d, Dlg::kIdAllParts)->setChecked(true);
                                   c.click(d);
                               }});
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(boxShown) << "two parts show the all-parts box";
        EXPECT_EQ(dialog.m_templates.GetPageMode(),
                  c.stored ? CPageTemplateList::kFacing : CPageTemplateList::kLooseLeaf);
        EXPECT_EQ(dialog.m_bAllParts, c.stored ? 1 : 0);
        EXPECT_EQ(PresetsFileExists(), c.stored);
    }
    // The part count is left at its initial value here, which counts as one part.
    Dlg single;
    bool boxShown = true;
    Run(single, {[&](QWidget* d) {
            boxShown = VisibleIn(d, Dlg::kIdAllParts);
            ClickButton(d, QDialogButtonBox::Cancel);
        }});
    EXPECT_FALSE(boxShown) << "one part hides it";
}

// Seven steps follow one dialog through its nested modals: Add opens the margins dialog, its OK
// returns to the setup, and Edit and Remove do the same. A step that opens a modal ends with that
// click, and the next step gets the new modal.
TEST_F(DialogDocumentPageSetupTest, AddEditAndRemoveLayouts)
{
    Dlg dialog;
    dialog.m_templates = A4List();
    QStringList added, edited, removed;
    QString question;
    QString marginWidth;
    Run(dialog, {[&](QWidget* d) { ClickNamed(d, "btnAdd"); },
                 [&](QWidget* margins) {
                     auto* name = margins->findChild<QLineEdit*>("lineEditName");
                     marginWidth = margins->findChild<QLineEdit*>("lineEditPageWidth")->text();
                     EXPECT_EQ(name->text(), QStringLiteral("New Layout"));
                     name->setText(QStringLiteral("Wide"));
                     ClickButton(margins, QDialogButtonBox::Ok);
                 },
                 [&](QWidget* d) {
                     added = Items(d, Dlg::kIdLayoutList);
                     // The list holds the four A4 portrait built-ins as rows 0 to 3, so the added
                     // layout is row 4, and it is still there after being edited.
                     SelectRow(d, 4);
                     ClickNamed(d, "btnEdit");
                 },
                 [&](QWidget* margins) {
                     margins->findChild<QLineEdit*>("lineEditName")->setText(QStringLiteral("Narrow"));
                     ClickButton(margins, QDialogButtonBox::Ok);
                 },
                 [&](QWidget* d) {
                     edited = Items(d, Dlg::kIdLayoutList);
                     SelectRow(d, 4);
                     ClickNamed(d, "btnRemove");
                 },
                 [&](QWidget* box) {
                     question = qobject_cast<QMessageBox*>(box)->text();
                     qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                 },
                 [&](QWidget* d) {
                     removed = Items(d, Dlg::kIdLayoutList);
                     ClickButton(d, QDialogButtonBox::Cancel);
                 }});
    // A4 is 210 mm wide, which is 8.27 inches and is shown with one decimal.
    EXPECT_EQ(marginWidth, QStringLiteral("8.3")) << "an A4 page";
    ASSERT_EQ(added.size(), 5);
    EXPECT_EQ(added[4], QStringLiteral("Wide (A4, Portrait)"));
    ASSERT_EQ(edited.size(), 5);
    EXPECT_EQ(edited[4], QStringLiteral("Narrow (A4, Portrait)"));
    EXPECT_EQ(question, QStringLiteral("Do you want to remove the Narrow (A4, Portrait) template?"));
    EXPECT_EQ(removed.size(), 4);
    EXPECT_FALSE(PresetsFileExists()) << "Cancel writes nothing";
}

TEST_F(DialogDocumentPageSetupTest, RemoveTakesEveryEqualLayout)
{
    std::vector<CPageTemplate> library = BuiltInPageLayouts();
    CPageTemplate twin = CustomLayout("Twin", 80000, 90000);
    library.push_back(twin);
    // The second twin differs in its slot alone. Both must be removed together, so the slot does
    // not count when layouts are compared.
    twin.slot = 2;
    library.push_back(twin);
    library.push_back(CustomLayout("Other", 80000, 90000));
    ASSERT_TRUE(SavePageLayouts(GetPageLayoutsPath(), library));
    Dlg dialog;
    dialog.m_templates = A4List();
    QStringList rows;
    Run(dialog, {[&](QWidget* d) {
                     Choose(d, Dlg::kIdPaperCombo, "Custom");
                     // The second twin is selected, and the first one above it has to go as well.
                     SelectRow(d, 1);
                     ClickNamed(d, "btnRemove");
                 },
                 [&](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); },
                 [&](QWidget* d) {
                     rows = Items(d, Dlg::kIdLayoutList);
                     ClickButton(d, QDialogButtonBox::Ok);
                 }});
    // 80000 / 9144 is 8.75 and 90000 / 9144 is 9.84, shown as 8.7 and 9.8.
    EXPECT_EQ(rows, QStringList({"Other (8.7 x 9.8 in., Portrait)"}));
    // The 24 built-ins, two twins and one other make 27; without the twins 25 are left, and OK
    // writes them.
    EXPECT_EQ(LoadPageLayouts(GetPageLayoutsPath()).size(), 25u);
}

TEST_F(DialogDocumentPageSetupTest, AFullLibraryTakesNoFurtherLayout)
{
    std::vector<CPageTemplate> library = BuiltInPageLayouts();
    // Equal entries are allowed in the library, so the same layout is repeated up to the limit.
    while (library.size() < static_cast<std::size_t>(kMaxPageLayouts))
        library.push_back(CustomLayout("More", 80000, 90000));
    ASSERT_TRUE(SavePageLayouts(GetPageLayoutsPath(), library));
    Dlg dialog;
    dialog.m_templates = A4List();
    QString message;
    // The second step gets the message in place of the margins dialog, so the limit is checked
    // before a new layout can be entered.
    Run(dialog, {[&](QWidget* d) { ClickNamed(d, "btnAdd"); }, test::AnswerMessageBox(&message),
                 [&](QWidget* d) { ClickButton(d, QDialogButtonBox::Ok); }});
    EXPECT_EQ(message, QStringLiteral("The layout library is full: remove a layout before adding one."));
    EXPECT_EQ(LoadPageLayouts(GetPageLayoutsPath()).size(), static_cast<std::size_t>(kMaxPageLayouts));
}

TEST_F(DialogDocumentPageSetupTest, SilentCentringTakesTheOrientationOfTheFirstPage)
{
    struct Case {
        const char* name;
        int width, height, orientation;
        int expected;
    };
    // A stated orientation decides even against the size: 80000 x 70000 marked as portrait stays
    // portrait. Without one, the page is portrait only if it is taller than wide, so the square
    // page becomes landscape.
    const Case cases[] = {
        {"portrait", 80000, 70000, CPageTemplate::kPortrait, CPageTemplate::kPortrait},
        {"unspecified, taller", 70000, 100000, CPageTemplate::kNoOrientation, CPageTemplate::kPortrait},
        {"unspecified, square", 80000, 80000, CPageTemplate::kNoOrientation, CPageTemplate::kLandscape},
        {"unspecified, wider", 100000, 70000, CPageTemplate::kNoOrientation, CPageTemplate::kLandscape},
        {"landscape", 70000, 100000, CPageTemplate::kLandscape, CPageTemplate::kLandscape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SPageSetupRequest request;
        request.templates = A4List();
        request.templates.AddRecognizedPage(RecognisedPage(c.width, c.height, c.orientation));
        request.templates.SetPageMode(CPageTemplateList::kFromRecognition);
        request.silent = true;
        // No driver is set up, since a silent request must be answered without a dialog that waits
        // for the user. The result comes back in the request's own templates.
        EXPECT_EQ(GetScoreDialogs().PageSetup(nullptr, request), IDOK);
        EXPECT_EQ(request.templates.GetPageMode(), CPageTemplateList::kFitToPaper);
        EXPECT_EQ(request.templates.GetOrientation(), c.expected);
        // Centring changes the mode and the orientation; the paper stays the A4 of the list.
        EXPECT_EQ(request.templates.GetPaperKind(), CPageTemplate::kA4);
        EXPECT_FALSE(request.allParts);
    }
    EXPECT_TRUE(PresetsFileExists()) << "centring confirms as OK";
}

// Both conditions are tested separately: first a list without recognised pages, then one that has
// a page but is still in its Loose Leaf mode. Each is refused with IDCANCEL and left as it was.
TEST_F(DialogDocumentPageSetupTest, SilentCentringNeedsRecognisedPagesShownAsRecognised)
{
    SPageSetupRequest withoutPages;
    withoutPages.templates = A4List();
    withoutPages.silent = true;
    EXPECT_EQ(GetScoreDialogs().PageSetup(nullptr, withoutPages), IDCANCEL);
    EXPECT_EQ(withoutPages.templates, A4List());

    SPageSetupRequest otherMode;
    otherMode.templates = A4List();
    otherMode.templates.AddRecognizedPage(RecognisedPage(70000, 100000, CPageTemplate::kPortrait));
    otherMode.silent = true;
    // Copied after the page was added, so the comparison covers the recognised page too.
    const CPageTemplateList before = otherMode.templates;
    EXPECT_EQ(GetScoreDialogs().PageSetup(nullptr, otherMode), IDCANCEL);
    EXPECT_EQ(otherMode.templates, before);
    // Neither refusal may write the presets, in contrast to the successful centring above.
    EXPECT_FALSE(PresetsFileExists());
}

} // namespace document_page_setup_test
} // namespace ov
