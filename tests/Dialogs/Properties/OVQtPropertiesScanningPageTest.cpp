// The Scanning page on the program's option set: its button takes the
// controls' values into the edited copies and runs the scanner selection
// once, committing nothing; the dialog stays open.

#include "Dialogs/Properties/OVQtPropertiesScanningPage.h"

#include "Dialogs/SettingsPageFixture.h"
#include "Mac/MacMFC/Input/FakeCommandActions.h"

#include <gtest/gtest.h>

#include <QtWidgets/QSpinBox>

namespace ov {
namespace {

constexpr UINT kSelectScanner = 217;
constexpr UINT kSelectScannerCommand = 32868;
constexpr UINT kScanningMinutes = 116;

class OVQtPropertiesScanningPageTest : public test::SettingsPageTest {};

TEST_F(OVQtPropertiesScanningPageTest, TheButtonRunsTheScannerSelectionOnceAndCommitsNothing)
{
    FakeCommandActions actions;
    int runs = 0;
    QObject::connect(actions.Add(kSelectScannerCommand), &QAction::triggered, [&runs] { ++runs; });
    bool openAfter = false;
    EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                        Control<QSpinBox>(modal, kScanningMinutes + 1)->setValue(50);
                                        Control<QPushButton>(modal, kSelectScanner)->click();
                                        openAfter = modal->isVisible();
                                        BoxButton(modal, QDialogButtonBox::Cancel)->click();
                                    }},
                                    OVQtPropertiesScanningPage::kPageId),
              IDCANCEL);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(Options().GetInt(kScanningMinutes), 5) << "the click exchanged into the edited copies only";
}

} // namespace
} // namespace ov
