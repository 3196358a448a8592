/*
 * Checks the style sheet text built from bitmap ids for check boxes, tool buttons and sliders. The
 * fixture enters paths for five test ids in the shared bitmap path table, and the builders look
 * the ids up there. Just one id has a real picture behind it, which the slider handle needs for
 * its size. Nearly all comparisons are of the whole text, so spaces, line ends and the order of
 * the rules count as well.
 */
#include "QtKit/Themes/ImageStyleSheets.h"

#include "Mac/MacMFC/GDI/BitmapResources.h"

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <string>

namespace ov {
namespace {

constexpr UINT kImageSheetHandleId = 9101;   // a 12 x 20 picture on disk
constexpr UINT kImageSheetCheckedId = 9102;  // paths only, no files
constexpr UINT kImageSheetHoverId = 9103;
constexpr UINT kImageSheetDisabledId = 9104;
constexpr UINT kImageSheetGrooveId = 9105;
constexpr UINT kImageSheetUnknownId = 9199;  // no path

class ImageStyleSheetsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs, so it must cope
        // with ids that were never entered.
        ASSERT_TRUE(m_folder.isValid());
        m_handle = m_folder.filePath(QStringLiteral("handle.png")).toStdString();
        // The size matters and not the content: 12 and 20 come back as width and height in the
        // slider handle's rule.
        QImage image(12, 20, QImage::Format_ARGB32);
        image.fill(Qt::darkGray);
        ASSERT_TRUE(image.save(QString::fromStdString(m_handle)));
        auto& bitmaps = GetBitmapResourcePaths().bitmaps;
        // m_handle stays unchanged until TearDown removes the entry, so the pointer from c_str()
        // remains good for the whole test.
        bitmaps[kImageSheetHandleId] = m_handle.c_str();
        bitmaps[kImageSheetCheckedId] = ":/icons/test/checked.svg";
        bitmaps[kImageSheetHoverId] = ":/icons/test/hover.svg";
        bitmaps[kImageSheetDisabledId] = ":/icons/test/disabled.svg";
        bitmaps[kImageSheetGrooveId] = ":/icons/test/groove.svg";
    }
    void TearDown() override
    {
        // The table is shared with other tests in the process and outlives the fixture, so entries
        // left behind would leak into them.
        for (UINT id : {kImageSheetHandleId, kImageSheetCheckedId, kImageSheetHoverId, kImageSheetDisabledId, kImageSheetGrooveId})
            GetBitmapResourcePaths().bitmaps.erase(id);
    }

    // The handle's path as it appears in the sheet; it differs on each run because the folder is
    // temporary.
    QString Handle() const { return QString::fromStdString(m_handle); }

    QTemporaryDir m_folder;
    std::string m_handle;
};

TEST_F(ImageStyleSheetsTest, CheckBoxRulesForTheGivenPictures)
{
    EXPECT_EQ(CheckBoxImageStyleSheet(0, 0, 0, 0),
              QStringLiteral("QCheckBox::indicator:unchecked { image: url(); subcontrol-position: center; }"))
        << "the unchecked rule stays, with an empty url";
    // The ids go in as unchecked, checked, hover, disabled, but the rules come out with hover
    // before checked. Among equally specific rules the later one wins, so a checked box under the
    // mouse keeps its checked picture, and a disabled one its disabled picture.
    EXPECT_EQ(CheckBoxImageStyleSheet(kImageSheetGrooveId, kImageSheetCheckedId, kImageSheetHoverId, kImageSheetDisabledId),
              QStringLiteral("QCheckBox::indicator:unchecked { image: url(:/icons/test/groove.svg); "
                             "subcontrol-position: center; }"
                             "QCheckBox::indicator:hover { image: url(:/icons/test/hover.svg); "
                             "subcontrol-position: center; }"
                             "QCheckBox::indicator:checked { image: url(:/icons/test/checked.svg); "
                             "subcontrol-position: center; }"
                             "QCheckBox::indicator:disabled { image: url(:/icons/test/disabled.svg); "
                             "subcontrol-position: center; }"));
    // An id without a path gives an empty url in the unchecked rule, just as 0 does. Hover and
    // disabled are 0 here, and their rules are left out altogether.
    EXPECT_EQ(CheckBoxImageStyleSheet(kImageSheetUnknownId, kImageSheetCheckedId, 0, 0),
              QStringLiteral("QCheckBox::indicator:unchecked { image: url(); subcontrol-position: center; }"
                             "QCheckBox::indicator:checked { image: url(:/icons/test/checked.svg); "
                             "subcontrol-position: center; }"));
}

TEST_F(ImageStyleSheetsTest, ToolButtonRulesForTheGivenPictures)
{
    EXPECT_EQ(ToolButtonImageStyleSheet(kImageSheetGrooveId, 0, 0, 0),
              QStringLiteral("QToolButton { border: none; image: url(:/icons/test/groove.svg) top center no-repeat;}\n"));
    // Four ids give five rules, because the checked picture also serves the pressed state. As
    // pressed follows hover, it wins while the mouse button is down over the tool button.
    EXPECT_EQ(ToolButtonImageStyleSheet(kImageSheetGrooveId, kImageSheetCheckedId, kImageSheetHoverId, kImageSheetDisabledId),
              QStringLiteral(
                  "QToolButton { border: none; image: url(:/icons/test/groove.svg) top center no-repeat;}\n"
                  "QToolButton:hover { border: none; image: url(:/icons/test/hover.svg) top center no-repeat;}\n"
                  "QToolButton:checked { border: none; image: url(:/icons/test/checked.svg) top center no-repeat;}\n"
                  "QToolButton:pressed { border: none; image: url(:/icons/test/checked.svg) top center no-repeat;}\n"
                  "QToolButton:disabled { border: none; image: url(:/icons/test/disabled.svg) top center "
                  "no-repeat;}\n"));
}

TEST_F(ImageStyleSheetsTest, SliderPartsWithoutPagePicturesCloseThePages)
{
    // The path is known only at run time, so it is filled in for %1; 12 and 20 are the size of the
    // picture saved in SetUp.
    const QString handleRule = QStringLiteral("QSlider::handle:horizontal { image: url(%1) top center no-repeat; "
                                              "width: 12; height: 20; }\n")
                                   .arg(Handle());
    // The last argument selects the orientation: 1 is horizontal, 0 vertical. A page without a
    // picture is closed with a zero width here, and with a zero height in the vertical case below.
    EXPECT_EQ(SliderPartsImageStyleSheet(kImageSheetGrooveId, kImageSheetHandleId, 0, 0, 1),
              QStringLiteral("QSlider::groove:horizontal { image: url(:/icons/test/groove.svg) top center "
                             "no-repeat;  }\n") +
                  handleRule +
                  QStringLiteral("QSlider::add-page:horizontal { width: 0px; }\n"
                                 "QSlider::sub-page:horizontal { width: 0px; }\n"));
    // Without ids the groove rule stays with an empty url, while the handle rule is dropped. The
    // third id belongs to the add-page part.
    EXPECT_EQ(SliderPartsImageStyleSheet(0, 0, kImageSheetHoverId, 0, 0),
              QStringLiteral("QSlider::groove:vertical { image: url() top center no-repeat;  }\n"
                             "QSlider::add-page:vertical { image: url(:/icons/test/hover.svg) top center "
                             "no-repeat;  }\n"
                             "QSlider::sub-page:vertical { height: 0px; }\n"));
}

TEST_F(ImageStyleSheetsTest, SliderHandleWithoutAPictureHasNoSize)
{
    // This id has a path but no file that can be loaded, so the rule is still written, with both
    // sizes 0. Only the part in question is searched for, not the whole sheet.
    EXPECT_TRUE(SliderPartsImageStyleSheet(0, kImageSheetCheckedId, 0, 0, 1)
                    .contains(QStringLiteral("QSlider::handle:horizontal { image: url(:/icons/test/checked.svg) top "
                                             "center no-repeat; width: 0; height: 0; }\n")));
}

TEST_F(ImageStyleSheetsTest, SliderHandleStatesCarryTheOrientationAndTwoColons)
{
    // With no pictures there is no rule at all, not even an empty one.
    EXPECT_EQ(SliderHandleImageStyleSheet(0, 0, 0, 1), QString());
    // Three ids give four rules: the checked picture is used again for pressed.
    EXPECT_EQ(SliderHandleImageStyleSheet(kImageSheetCheckedId, kImageSheetHoverId, kImageSheetDisabledId, 0),
              QStringLiteral("QSlider::handle:vertical::hover { border: none; image: url(:/icons/test/hover.svg)}\n"
                             "QSlider::handle:vertical::checked { border: none; image: "
                             "url(:/icons/test/checked.svg)}\n"
                             "QSlider::handle:vertical::pressed { border: none; image: "
                             "url(:/icons/test/checked.svg)}\n"
                             "QSlider::handle:vertical::disabled { border: none; image: "
                             "url(:/icons/test/disabled.svg)}\n"));
}

TEST_F(ImageStyleSheetsTest, SliderIsAlwaysHorizontalWithClosedPages)
{
    const QString sheet = SliderImageStyleSheet(kImageSheetGrooveId, kImageSheetHandleId, kImageSheetCheckedId, kImageSheetHoverId, kImageSheetDisabledId);
    // The complete sheet is the parts sheet followed by the handle states, both with orientation 1
    // and without page pictures. A change to either builder therefore shows up here too.
    EXPECT_EQ(sheet, SliderPartsImageStyleSheet(kImageSheetGrooveId, kImageSheetHandleId, 0, 0, 1) +
                         SliderHandleImageStyleSheet(kImageSheetCheckedId, kImageSheetHoverId, kImageSheetDisabledId, 1));
    EXPECT_TRUE(sheet.contains(QStringLiteral("QSlider::sub-page:horizontal { width: 0px; }\n")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("vertical")));
}

} // namespace
} // namespace ov
