// The Text symbols page on the program's option set (which every new
// document starts from): the seven kinds' defaults, a family this machine
// lacks kept at OK, sizes held within 10 to 300 and saved as the spin box
// shows them, and "Text styles" running its command once while the dialog
// stays open, committing nothing.

#include "Dialogs/Properties/OVQtPropertiesTextSymbolsPage.h"

#include "Dialogs/SettingsPageFixture.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <string>
#include <vector>

namespace ov {
namespace {

// Drives the settings dialog through its real controls and compares what they show with what the
// option set holds afterwards. Each test hands RunProgramPreferences a step that runs while the
// dialog is modal. The step copies what it sees into captured locals and presses OK or Cancel as
// its last act, so that the call returns and the checks can run. Stored values are read through
// Options(), which belongs to the same owner the dialog edits.
constexpr UINT kTextStylesCommand = 33212;

struct SRowShown {
    std::string family;
    bool bold;
    bool italic;
    bool underline;
    std::string size;
    // Held beside the text in size, so a row whose edit box and spin box disagree fails the
    // comparison.
    int spin;
    bool operator==(const SRowShown& other) const
    {
        return family == other.family && bold == other.bold && italic == other.italic &&
               underline == other.underline && size == other.size && spin == other.spin;
    }
};

// Lets gtest print a readable row when a comparison fails: bold italic at 100 prints as "Times New
// Roman 110 100/100", the three digits being bold, italic and underline.
std::ostream& operator<<(std::ostream& out, const SRowShown& row)
{
    return out << row.family << " " << row.bold << row.italic << row.underline << " " << row.size << "/" << row.spin;
}

class OVQtPropertiesTextSymbolsPageTest : public test::SettingsPageTest {
protected:
    // A combo box shows a family it has no entry for as its placeholder.
    static std::string Family(QComboBox* combo)
    {
        return (combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText()).toStdString();
    }
    // Reads one kind's row from six consecutive control ids, first being its family box. For first
    // = 8262 the check boxes are 8263 to 8265, the size text is 8266 and the spin box 8267. All
    // six must exist, as the controls are used without a null check.
    static SRowShown Row(QWidget* modal, UINT first)
    {
        return { Family(Control<QComboBox>(modal, first)),
                 Control<QCheckBox>(modal, first + 1)->isChecked(),
                 Control<QCheckBox>(modal, first + 2)->isChecked(),
                 Control<QCheckBox>(modal, first + 3)->isChecked(),
                 Control<QLineEdit>(modal, first + 4)->text().toStdString(),
                 Control<QSpinBox>(modal, first + 5)->value() };
    }
};

TEST_F(OVQtPropertiesTextSymbolsPageTest, ANewDocumentStartsFromTheDefaults)
{
    // The rows lie six ids apart except the last, which starts at 8293 and not 8292, so the list
    // is written out instead of computed.
    const UINT firsts[] = { 8256, 8262, 8268, 8274, 8280, 8286, 8293 };
    std::vector<SRowShown> shown;
    RunProgramPreferences({ [&](QWidget* modal) {
                              for (const UINT first : firsts)
                                  shown.push_back(Row(modal, first));
                              BoxButton(modal, QDialogButtonBox::Cancel)->click();
                          } },
                          OVQtPropertiesTextSymbolsPage::kPageId);
    const SRowShown boldItalic{ "Times New Roman", true, true, false, "100", 100 };
    const std::vector<SRowShown> expected = {
        boldItalic, boldItalic, boldItalic, boldItalic, boldItalic,
        { "Times New Roman", false, true, false, "100", 100 },
        { "Arial", false, false, false, "100", 100 },
    };
    EXPECT_EQ(shown, expected);
}

TEST_F(OVQtPropertiesTextSymbolsPageTest, AnUnlistedFamilyIsKeptAndSizesStayInRange)
{
    // Stored before the dialog opens, so that its family box is filled from a name it cannot list.
    Options().SetString(8262, CString("No Such Family Here"));
    int spinShown = 0;
    EXPECT_EQ(RunProgramPreferences({ [&](QWidget* modal) {
                                        // 8256 + 5, the first row's spin box; its size is stored
                                        // under 8260.
                                        QSpinBox* spin = Control<QSpinBox>(modal, 8261);
                                        spin->setValue(350);
                                        // Read back inside the step: the spin box has already cut
                                        // 350 down to 300 before OK is pressed.
                                        spinShown = spin->value();
                                        // 8293 + 5, the last row's spin box; 5 is raised to 10 and
                                        // stored under 8297.
                                        Control<QSpinBox>(modal, 8298)->setValue(5);
                                        // Underline of the row with the unlisted family (8262 +
                                        // 3), so that row is changed too and must still keep its
                                        // family name.
                                        Control<QCheckBox>(modal, 8265)->setChecked(true);
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    } },
                                    OVQtPropertiesTextSymbolsPage::kPageId),
              IDOK);
    EXPECT_EQ(spinShown, 300);
    EXPECT_EQ(Options().GetInt(8260), 300);
    EXPECT_EQ(Options().GetInt(8297), 10);
    EXPECT_TRUE(Options().GetBool(8265));
    EXPECT_EQ(Options().GetString(8262), CString("No Such Family Here"));
    EXPECT_EQ(Options().GetString(8256), CString("Times New Roman")) << "an untouched row keeps its family too";
}

TEST_F(OVQtPropertiesTextSymbolsPageTest, TextStylesRunsItsCommandOnceAndCommitsNothing)
{
    // Cancel has to come first: both passes share one option set, and after the OK pass 8272 holds
    // 150, which would break the check for 100 inside the step.
    for (const bool ok : { false, true }) {
        FakeCommandActions actions;
        int runs = 0;
        // The actions and the counter are new in each pass, so one click must give exactly 1 both
        // times.
        QObject::connect(actions.Add(kTextStylesCommand), &QAction::triggered, [&runs] { ++runs; });
        QString sizeAfter;
        bool openAfter = false;
        RunProgramPreferences({ [&](QWidget* modal) {
                                  Control<QSpinBox>(modal, 8273)->setValue(150);
                                  Control<QPushButton>(modal, OVQtPropertiesTextSymbolsPage::kTextStylesId)->click();
                                  EXPECT_EQ(Options().GetInt(8272), 100) << "nothing committed by the click";
                                  // The edit box must still show the pending 150, which proves
                                  // that running the command did not reload the page.
                                  sizeAfter = Control<QLineEdit>(modal, 8272)->text();
                                  openAfter = modal->isVisible();
                                  BoxButton(modal, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
                              } },
                              OVQtPropertiesTextSymbolsPage::kPageId);
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(openAfter);
        EXPECT_EQ(sizeAfter, QStringLiteral("150"));
        EXPECT_EQ(Options().GetInt(8272), ok ? 150 : 100) << ok;
    }
}

} // namespace
} // namespace ov
