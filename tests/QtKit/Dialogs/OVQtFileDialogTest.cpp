/*
 * Checks how file type masks become the filter texts of a Qt file dialog and how a chosen text is
 * turned back into its bit. The save and open calls block until their dialog ends, so a
 * ModalDriver with the steps to perform is set up before them. Those steps note the title and
 * filters and then accept or reject the dialog. The bit of the chosen filter comes back through an
 * out parameter, next to the returned path.
 */
#include "QtKit/Dialogs/OVQtFileDialog.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>

namespace ov {
namespace {

using test::ModalDriver;

struct FilterCase {
    int mask;
    const char* filter;
};

TEST(OVQtFileDialogTest, FilterStringsFollowTheTableOrder)
{
    // The texts follow a fixed table and not the bit values: 0x1 is "All Files", yet it stands
    // last in the text for 0x1F. A bit without an entry of its own adds nothing, so 0x10 alone
    // gives an empty text, as 0 does. 0x322 is 0x2, 0x20, 0x100 and 0x200 and gives four entries.
    const FilterCase cases[] = {
        {0x1F, "Orvella Files (*.enf);;MIDI Files (*.rmi *.mid);;Image Files (*.tif *.tiff *.pdf *.bmp);;"
               "All Files (*.*, *)"},
        {0x1, "All Files (*.*, *)"},
        {0x10, ""},
        {0, ""},
        {0x322, "Orvella Files (*.enf);;Music XML (*.xml);;MIDI Format 0 (*.mid);;MIDI Format 1 (*.mid)"},
        {0x5C00, "Tiff Uncompressed (*.tif *.tiff);;Tiff Packbits (*.tif *.tiff);;Tiff CCITT G4 (*.tif *.tiff);;"
                 "Bitmap (*.bmp)"},
        {0x80000 | 0x8000, "VST plugins (*.so);;Soundfont (*.sf2)"},
        {0x70000, "Audio Interchange File Format (*.aiff);;MPEG Audio Layer 3 (*.mp3);;"
                  "Portable Document Format (*.pdf)"},
        {0x20C0, "Guitar Chord Library (*.gcl *.GCL);;Custom Instrument Files (*.cif *.CIF);;Tiff files (*.tif *.tiff)"},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(OVQtFileDialog::FilterString(c.mask), QString::fromLatin1(c.filter)) << std::hex << c.mask;
}

TEST(OVQtFileDialogTest, FilterBitsComeBackFromTheirTexts)
{
    // The text has to match one whole entry. The pattern is not enough, since both Tiff entries
    // and both MIDI formats share theirs. Joined entries and an empty text match none and give 1,
    // which is also the bit of "All Files".
    EXPECT_EQ(OVQtFileDialog::FilterBit("Tiff Packbits (*.tif *.tiff)"), 0x800);
    EXPECT_EQ(OVQtFileDialog::FilterBit("MIDI Format 1 (*.mid)"), 0x200);
    EXPECT_EQ(OVQtFileDialog::FilterBit("Tiff Uncompressed (*.tif *.tiff);;Tiff Packbits (*.tif *.tiff)"), 1);
    EXPECT_EQ(OVQtFileDialog::FilterBit(""), 1);
}

TEST(OVQtFileDialogTest, TheSaveDialogReportsTheChosenFilter)
{
    QString title;
    QStringList filters;
    QString startFilter;
    ModalDriver driver({[&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        startFilter = dialog->selectedNameFilter();
        // Moves from the start filter, 0x1000, to another entry, so that the bit reported later
        // can only come from this choice.
        dialog->selectNameFilter("Tiff Packbits (*.tif *.tiff)");
        // The name as the user types it (selectFile leaves a focused name
        // field alone).
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("page.png");
        // QFileDialog makes accept protected, while it is public in QDialog. The call through the
        // base class still runs the file dialog's own version, as accept is virtual.
        static_cast<QDialog*>(dialog)->accept();
    }});
    // A folder of its own: a page.png that stood in a shared folder would
    // make the dialog ask whether to replace it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    int chosen = 0;
    // 0x5C00 is 0x400, 0x800, 0x1000 and 0x4000, hence the four filters expected below. 0x1000
    // picks the CCITT G4 entry to start with.
    const QString path = OVQtFileDialog::GetSaveFileName(0x5C00, 0x1000, folder.path(), &chosen);
    EXPECT_EQ(title, QStringLiteral("Save as"));
    EXPECT_EQ(filters.size(), 4);
    EXPECT_EQ(startFilter, QStringLiteral("Tiff CCITT G4 (*.tif *.tiff)"));
    EXPECT_EQ(chosen, 0x800) << "whatever file name the user typed";
    EXPECT_TRUE(path.endsWith(QStringLiteral("page.png")));
}

TEST(OVQtFileDialogTest, ACancelledSaveReportsTheStartFilter)
{
    // The start filter 0x400 is one entry and comes back unchanged. 0x1400 is 0x400 and 0x1000
    // together, so its text is two joined entries and the result is 1.
    const struct {
        int selected;
        int bit;
    } cases[] = {{0x400, 0x400}, {0x1400, 1}};
    for (const auto& c : cases) {
        ModalDriver driver({[](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); }});
        int chosen = 0;
        EXPECT_TRUE(OVQtFileDialog::GetSaveFileName(0x1400, c.selected, "/tmp", &chosen).isEmpty());
        EXPECT_EQ(chosen, c.bit) << "a start filter of several entries matches none";
    }
}

TEST(OVQtFileDialogTest, OpenDialogsAreTitledAndCancelEmpty)
{
    QStringList titles;
    // One step for each dialog, in the order of the two calls below. The collected titles depend
    // on that order.
    ModalDriver driver({
        [&](QWidget* modal) {
            titles << modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        },
        [&](QWidget* modal) {
            titles << modal->windowTitle();
            static_cast<QDialog*>(modal)->reject();
        },
    });
    EXPECT_TRUE(OVQtFileDialog::GetOpenFileName(0x1F, 0x2, "/tmp").isEmpty());
    EXPECT_TRUE(OVQtFileDialog::GetOpenFileNames(0x1F, 0x2, "/tmp").isEmpty());
    EXPECT_EQ(titles, (QStringList{"Open", "Select one or more files to open"}));
}

} // namespace
} // namespace ov
