// The Page Type & Printing page on the program's option set: its defaults
// and what OK stores.

#include "Dialogs/Properties/OVQtPropertiesPageTypePage.h"

#include "Dialogs/SettingsPageFixture.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

namespace ov {
namespace {

// Covers the Page Type & Printing page and also how Preferences chooses the page to open. The
// first test reads the controls, changes them and follows the values into the options and the
// saved settings. The second opens the dialog once per start page, notes the selected page's title
// and cancels, so the runs leave the options as they were.
class OVQtPropertiesPageTypePageTest : public test::SettingsPageTest {};

TEST_F(OVQtPropertiesPageTypePageTest, DefaultsShowAndOkStoresTheChoices)
{
    QString paper, orientation;
    QStringList papers;
    bool centre = false;
    EXPECT_EQ(RunProgramPreferences({[&](QWidget* modal) {
                                        auto* paperBox = Control<QComboBox>(modal, 50);
                                        // The whole list is compared because the paper is stored
                                        // as an index; inserting or reordering entries would
                                        // change the meaning of saved values.
                                        for (int i = 0; i < paperBox->count(); ++i)
                                            papers << paperBox->itemText(i);
                                        paper = paperBox->currentText();
                                        orientation = Control<QComboBox>(modal, 51)->currentText();
                                        centre = Control<QCheckBox>(modal, 52)->isChecked();
                                        // Each control is moved away from the value just read, so
                                        // the checks after OK cannot pass on defaults: index 1 is
                                        // A4, where Letter was shown.
                                        paperBox->setCurrentIndex(1);
                                        Control<QComboBox>(modal, 51)->setCurrentIndex(1);
                                        Control<QCheckBox>(modal, 52)->setChecked(false);
                                        BoxButton(modal, QDialogButtonBox::Ok)->click();
                                    }},
                                    OVQtPropertiesPageTypePage::kPageId),
              IDOK);
    EXPECT_EQ(papers, (QStringList{"Letter (8.5 x 11 in.)", "A4 (210 x 297 mm)", "Legal (8.5 x 14 in.)"}));
    EXPECT_EQ(paper, QStringLiteral("Letter (8.5 x 11 in.)"));
    EXPECT_EQ(orientation, QStringLiteral("Portrait"));
    EXPECT_TRUE(centre);
    EXPECT_EQ(Options().GetInt(50), 1);
    EXPECT_EQ(Options().GetInt(51), 1);
    EXPECT_FALSE(Options().GetBool(52));
    // The key is the option id in hexadecimal: 50 is 0x32, so this is the paper index.
    EXPECT_EQ(StoredInt("32"), 1) << "the program's set is saved";
}

TEST_F(OVQtPropertiesPageTypePageTest, AStartPageOpensItsPageAndAnUnlistedOneTheFirst)
{
    // The first two rows name existing pages, one by number and one by its constant. Neither -1
    // nor 12345 matches a page, and both must fall back to the first one.
    const struct {
        int startPage;
        const char* selected;
    } cases[] = {
        {50020, "Autosave"},
        {static_cast<int>(OVQtPropertiesPageTypePage::kPageId), "Page Type & Printing"},
        {-1, "User Interface"},
        {12345, "User Interface"},
    };
    for (const auto& c : cases) {
        // Adds the start page to a failure message, since all rows share the same check below.
        SCOPED_TRACE(c.startPage);
        QString selected;
        RunProgramPreferences({[&selected](QWidget* modal) {
                                  selected = SelectedPage(modal);
                                  BoxButton(modal, QDialogButtonBox::Cancel)->click();
                              }},
                              c.startPage);
        EXPECT_EQ(selected, QString::fromLatin1(c.selected));
    }
}

} // namespace
} // namespace ov
