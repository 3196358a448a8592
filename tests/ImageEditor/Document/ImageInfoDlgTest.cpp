/*
 * Runs the image information dialog against a private settings store and a bilevel page of known
 * size, and reads the results back from its named Qt widgets. The fixture puts its own properties
 * owner in the application-wide slot before a test and restores the former one afterwards. Tests
 * either create the dialog without running it and click its radio buttons directly, or run it
 * modally with a driver that holds the clicks to perform. The record and the file path are handed
 * to the dialog before it is created or run. The unit setting is the state that passes from one
 * dialog to the next.
 */
#include "ImageEditor/Document/ImageInfoDlg.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/TestPages.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ov {
namespace {

using test::RecordPtr;

// The label has to exist under this object name, because the result of the lookup is used at once
// without a null check.
QString Text(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLabel*>(QLatin1String(name))->text();
}

// click() goes through the button's signals as a user's click would, so the dialog recomputes its
// labels before this returns.
void Click(QWidget* dialog, const char* name)
{
    dialog->findChild<QRadioButton*>(QLatin1String(name))->click();
}

// GetAppPropertiesOwner() gives a reference to the global pointer, which is why it can stand on
// the left of an assignment. m_settings must stay in place while a dialog is alive, and TearDown
// has to put the old pointer back before the member is destroyed.
class ImageInfoDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = GetAppPropertiesOwner();
        m_settings.BeginValueDefinitions(false);
        m_settings.DefineInt(CImageInfoDlg::kUnitSetting, false, 0);
        GetAppPropertiesOwner() = &m_settings;
        // These sizes give readable numbers in the three units: 2480 / 300 = 8.27 inches, which
        // shows as 8.3, and 2480 * 25.4 / 300 = 209.97, which shows as 210 mm.
        m_page = test::NewClearBilevel(2480, 3508);
        SetImageXDpi(m_page.get(), 300);
        SetImageYDpi(m_page.get(), 300);
    }
    void TearDown() override { GetAppPropertiesOwner() = m_previous; }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
    RecordPtr m_page;
};

TEST_F(ImageInfoDlgTest, SetFilePathSplitsThePath)
{
    // Only the last dot of the file name starts the type, so "b.c.tiff" keeps "b.c" as its title.
    // A dot in a folder name ("v1.2") or at the very start of the file name (".hidden") starts
    // none. A slash that is the first character does not split off a folder and stays in the
    // title.
    struct Case {
        const char* path;
        const char* folder;
        const char* title;
        const char* type;
    } cases[] = {
        { "/home/ann/Scans/Chorale.tif", "/home/ann/Scans", "Chorale", "TIF" },
        { "Chorale.bmp", "", "Chorale", "BMP" },
        { "/Chorale.tif", "", "/Chorale", "TIF" },
        { "scans/.hidden", "scans", ".hidden", "" },
        { "scans/v1.2/page", "scans/v1.2", "page", "" },
        { "a/b.c.tiff", "a", "b.c", "TIFF" },
    };
    for (const Case& c : cases) {
        CImageInfoDlg dialog;
        dialog.SetFilePath(CString(c.path), 3);
        EXPECT_STREQ(dialog.m_strFolder, c.folder) << c.path;
        EXPECT_STREQ(dialog.m_strTitle, c.title) << c.path;
        EXPECT_STREQ(dialog.m_strType, c.type) << c.path;
        EXPECT_EQ(dialog.m_nPage, 3);
    }
}

TEST_F(ImageInfoDlgTest, EachUnitShowsItsNumbers)
{
    CImageInfoDlg dialog;
    dialog.SetImageRecord(m_page.get());
    dialog.SetFilePath("/scans/Chorale.tif", 1);
    ASSERT_TRUE(dialog.CreateFromId(CImageInfoDlg::IDD));
    QWidget* widget = dialog.GetDialogWidget();
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Image Info"));
    EXPECT_EQ(Text(widget, "labelTitle"), QStringLiteral("Chorale"));
    EXPECT_EQ(Text(widget, "labelType"), QStringLiteral("TIF"));
    EXPECT_EQ(Text(widget, "labelFolder"), QStringLiteral("/scans"));
    EXPECT_EQ(Text(widget, "labelBitsPerPixel"), QStringLiteral("1"));
    EXPECT_TRUE(dialog.m_preview.HasPicture());
    // The resolution of 300 dpi is 300 / 25.4 = 11.8 dots per mm, shown as 12. Pixels come first
    // and last, so the final row proves that the way back from millimetres restores the exact
    // numbers.
    struct Case {
        const char* button;
        const char* width;
        const char* height;
        const char* resolution;
        const char* sizeUnit;
        const char* resolutionUnit;
    } cases[] = {
        { "radioButtonPixel", "2480", "3508", "300", "pixels", "dpi" },
        { "radioButtonInch", "8.3", "11.7", "300", "inches", "dpi" },
        { "radioButtonMilimeter", "210", "297", "12", "mm", "dpmm" },
        { "radioButtonPixel", "2480", "3508", "300", "pixels", "dpi" },
    };
    for (const Case& c : cases) {
        Click(widget, c.button);
        EXPECT_EQ(Text(widget, "labelWidth"), QLatin1String(c.width)) << c.button;
        EXPECT_EQ(Text(widget, "labelHeight"), QLatin1String(c.height)) << c.button;
        EXPECT_EQ(Text(widget, "labelHorizontalResolution"), QLatin1String(c.resolution)) << c.button;
        EXPECT_EQ(Text(widget, "labelVerticalResolution"), QLatin1String(c.resolution)) << c.button;
        EXPECT_EQ(Text(widget, "labelWidthUnit"), QLatin1String(c.sizeUnit)) << c.button;
        EXPECT_EQ(Text(widget, "labelVerticalResolutionUnit"), QLatin1String(c.resolutionUnit)) << c.button;
    }
    // A resolution of 0 gives sizes of 0 instead of a division by zero.
    SetImageXDpi(m_page.get(), 0);
    // The dialog already exists when the record changes, so the 0 becomes visible only through the
    // click, which reads the record anew.
    Click(widget, "radioButtonMilimeter");
    EXPECT_EQ(Text(widget, "labelWidth"), QStringLiteral("0"));
    EXPECT_EQ(Text(widget, "labelHorizontalResolution"), QStringLiteral("0"));
    Click(widget, "radioButtonInch");
    EXPECT_EQ(Text(widget, "labelWidth"), QStringLiteral("0.0"));
    // Clicking units changes only this dialog; the stored setting still has the value from SetUp,
    // as OK was not pressed.
    EXPECT_EQ(m_settings.GetInt(CImageInfoDlg::kUnitSetting), 0);
}

TEST_F(ImageInfoDlgTest, TheUnitIsKeptOnlyOnOk)
{
    CImageInfoDlg dialog;
    dialog.SetImageRecord(m_page.get());
    // The driver must exist before DoModal, which does not return until the dialog is closed. Its
    // step is what closes it.
    test::ModalDriver cancel({ [](QWidget* modal) {
        Click(modal, "radioButtonMilimeter");
        EXPECT_EQ(Text(modal, "labelWidthUnit"), QStringLiteral("mm"));
        modal->close();
    } });
    dialog.DoModal();
    EXPECT_TRUE(cancel.Finished());
    EXPECT_EQ(m_settings.GetInt(CImageInfoDlg::kUnitSetting), 0);
    test::ModalDriver ok({ [](QWidget* modal) {
        Click(modal, "radioButtonInch");
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(m_settings.GetInt(CImageInfoDlg::kUnitSetting), 1);
    // The next run opens in inches; a stored unit out of range shows pixels.
    CImageInfoDlg again;
    again.SetImageRecord(m_page.get());
    ASSERT_TRUE(again.CreateFromId(CImageInfoDlg::IDD));
    EXPECT_EQ(Text(again.GetDialogWidget(), "labelWidthUnit"), QStringLiteral("inches"));
    // A value outside the known units must not reach the labels; the dialog falls back to pixels,
    // and m_nUnit is corrected as well.
    m_settings.SetInt(CImageInfoDlg::kUnitSetting, 7);
    CImageInfoDlg odd;
    odd.SetImageRecord(m_page.get());
    ASSERT_TRUE(odd.CreateFromId(CImageInfoDlg::IDD));
    EXPECT_EQ(Text(odd.GetDialogWidget(), "labelWidth"), QStringLiteral("2480"));
    EXPECT_EQ(odd.m_nUnit, CImageInfoDlg::kUnitPixels);
}

TEST_F(ImageInfoDlgTest, WithoutARecordOnlyTheFileFieldsAreLoaded)
{
    // The stored unit 2 is not taken up here: without a record the dialog stays in pixels, and the
    // width label keeps a text of its own, not the 2480 of the fixture's page.
    m_settings.SetInt(CImageInfoDlg::kUnitSetting, 2);
    CImageInfoDlg dialog;
    dialog.SetFilePath("/scans/Chorale.tif", 2);
    ASSERT_TRUE(dialog.CreateFromId(CImageInfoDlg::IDD));
    EXPECT_EQ(Text(dialog.GetDialogWidget(), "labelTitle"), QStringLiteral("Chorale"));
    EXPECT_EQ(Text(dialog.GetDialogWidget(), "labelPage"), QStringLiteral("2"));
    EXPECT_EQ(Text(dialog.GetDialogWidget(), "labelWidth"), QStringLiteral("813"));
    EXPECT_EQ(Text(dialog.GetDialogWidget(), "labelWidthUnit"), QStringLiteral("pixels"));
    EXPECT_EQ(dialog.m_nUnit, CImageInfoDlg::kUnitPixels);
    EXPECT_FALSE(dialog.m_preview.HasPicture());
}

TEST_F(ImageInfoDlgTest, ShowImageInfoOfAFilePage)
{
    QTemporaryDir folder;
    const QString grey = test::RenderedPageTiff(100, false);
    {
        // No dialog may open for an empty path, a missing file or a page index past the end, so
        // the step must remain unused. The block destroys this driver before the second one is
        // created.
        test::ModalDriver never({ [](QWidget* modal) { modal->close(); } });
        ShowImageInfo(CString(""), 0);
        ShowImageInfo(CString(folder.filePath("missing.tif")), 0);
        ShowImageInfo(CString(grey), 1); // past the only page
        EXPECT_FALSE(never.Finished());
    }
    // The labels are copied out while the dialog is open, since its widgets can't be relied on
    // once ShowImageInfo has returned.
    QString bits;
    QString page;
    QString type;
    bool preview = false;
    test::ModalDriver driver({ [&](QWidget* modal) {
        bits = Text(modal, "labelBitsPerPixel");
        page = Text(modal, "labelPage");
        type = Text(modal, "labelType");
        preview = modal->findChild<QWidget*>(QStringLiteral("framePreview")) != nullptr;
        modal->close();
    } });
    // The page index counts from 0, whereas the label counts from 1, hence "1" for index 0.
    ShowImageInfo(CString(grey), 0);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(bits, QStringLiteral("8"));
    EXPECT_EQ(page, QStringLiteral("1"));
    EXPECT_EQ(type, QStringLiteral("TIF"));
    EXPECT_TRUE(preview);
}

} // namespace
} // namespace ov
