// The Page Margins dialog on a page layout: values shown and stored in
// inches and centimetres, typed, stepped and chosen, the margin lines
// dragged on the preview, and OK refusing a layout without room.

#include "Dialogs/Formatting/PageTemplateSettings.h"

#include "ApplicationProperties.h"
#include "Dialogs/GermanDesktop.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Views/OVQtPaintFrame.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertySet.h"
#include "Resources/SettingsTestProfile.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <functional>

namespace ov {
namespace {

using test::ModalDriver;
using Dlg = CPageTemplateSettings;

// Finds a control by its numeric id among the children of the given widget type. The type matters
// because a value has both an edit field and a spin box, the latter with an id 16 higher. The
// result is null when nothing matches, and the tests use it unchecked, so a wrong id or type ends
// in a null access.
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

// The click runs the button's handler before it returns. When OK opens a message box, that box is
// therefore answered inside this call.
void Click(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(which)->click();
}

// Gives each test its own settings object, installed as the application's owner while the test
// runs. Tests fill dialog.m_template, let Run drive the modal dialog, copy what they need from the
// widgets inside the step, and check the copies and m_template afterwards.
class PageTemplateSettingsTest : public SettingsProfileTest {
protected:
    void SetUp() override
    {
        SettingsProfileTest::SetUp();
        // The options are registered before the object becomes the application's owner, so the
        // dialog finds them in place.
        RegisterApplicationProperties(m_settings);
        m_previous = GetAppPropertiesOwner();
        // The accessor gives access to the pointer itself, so this assignment redirects every
        // later lookup until TearDown puts the old one back.
        GetAppPropertiesOwner() = &m_settings;
    }
    void TearDown() override
    {
        // m_settings is a member and dies with the fixture; without this the global pointer would
        // dangle after the test.
        GetAppPropertiesOwner() = m_previous;
        SettingsProfileTest::TearDown();
    }

    // Has to run before the dialog opens for the dialog to start in centimetres; tests that leave
    // the setting alone see inches.
    void UseCentimetres() { m_settings.GetOptionSet()->SetInt(CPageTemplate::kPageUnitsSetting, 1); }

    // A Letter portrait layout with 0.75-inch margins.
    static CPageTemplate Layout()
    {
        // Width and height are not set here. For this paper and orientation the dialog itself
        // arrives at 77724 x 100584, as the paper test checks.
        CPageTemplate layout;
        layout.paperKind = CPageTemplate::kLetter;
        layout.orientation = CPageTemplate::kPortrait;
        // Lengths are stored with 9144 units to the inch: 0.75 x 9144 = 6858.
        layout.leftMargin = layout.rightMargin = layout.topMargin = layout.bottomMargin = 6858;
        // The blanks on both sides let the tests see the name trimmed in the field and, after OK,
        // in the layout.
        layout.name = "  Mine  ";
        return layout;
    }

    // Runs the dialog on the layout with the step, then the further steps.
    int Run(Dlg& dialog, std::function<void(QWidget*)> step, std::vector<ModalDriver::Step> more = {})
    {
        // The step for the dialog goes first; further steps serve the windows that come after it,
        // in order.
        more.insert(more.begin(), std::move(step));
        ModalDriver driver(std::move(more));
        const int result = static_cast<int>(dialog.DoModal());
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    IPropertiesOwner m_settings;
    IPropertiesOwner* m_previous = nullptr;
};

TEST_F(PageTemplateSettingsTest, MarginsAreShownTypedAndStepped)
{
    // The text shows one decimal and the spin box counts tenths, so 0.75 inch appears as 0.8 and
    // 8. One step up gives 0.9 x 9144 = 8229.6, stored as 8229. Typed 1.25 stores 11430 exactly,
    // while the spin box rounds 12.5 to 13. A comma counts as a decimal point, and text without a
    // number gives 0.
    const struct {
        const char* name;
        std::function<void(QWidget*)> act;
        const char* topText;
        int topSpin;
        int topMargin;
    } cases[] = {
        {"untouched", [](QWidget*) {}, "0.8", 8, 6858},
        {"one step up", [](QWidget* d) { Control<QSpinBox>(d, Dlg::kIdTopMargin + 16)->stepBy(1); }, "0.9", 9, 8229},
        {"typed 1.25", [](QWidget* d) { Control<QLineEdit>(d, Dlg::kIdTopMargin)->setText("1.25"); }, "1.25", 13,
         11430},
        {"typed 1,25", [](QWidget* d) { Control<QLineEdit>(d, Dlg::kIdTopMargin)->setText("1,25"); }, "1,25", 13,
         11430},
        {"no number", [](QWidget* d) { Control<QLineEdit>(d, Dlg::kIdTopMargin)->setText("abc"); }, "abc", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dlg dialog;
        dialog.m_template = Layout();
        QString text;
        // No case expects -1, so a step that never ran cannot pass.
        int spin = -1;
        QString unit, name;
        Run(dialog, [&](QWidget* d) {
            c.act(d);
            text = Control<QLineEdit>(d, Dlg::kIdTopMargin)->text();
            spin = Control<QSpinBox>(d, Dlg::kIdTopMargin + 16)->value();
            unit = Control<QLabel>(d, 1088)->text();
            name = Control<QLineEdit>(d, Dlg::kIdName)->text();
            // The case with margin 0 leaves through Cancel. Its 0 is still found in m_template
            // afterwards, so the value was stored while typing and not by OK.
            if (c.topMargin > 0)
                Click(d, QDialogButtonBox::Ok);
            else
                Click(d, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(text, QString::fromLatin1(c.topText));
        EXPECT_EQ(spin, c.topSpin);
        EXPECT_EQ(unit, QStringLiteral("inches"));
        EXPECT_EQ(name, QStringLiteral("Mine")) << "the name is trimmed";
        // The untouched case guards against writing the rounded text back: 0.8 inch would turn
        // 6858 into 7315.
        EXPECT_EQ(dialog.m_template.topMargin, c.topMargin) << "stored at once";
        EXPECT_EQ(dialog.m_template.leftMargin, 6858);
    }
}

TEST_F(PageTemplateSettingsTest, CentimetresAlsoOnAGermanDesktop)
{
    UseCentimetres();
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "C");
        // Held for one pass of the loop, so the German desktop ends before anything else runs and
        // covers both typed forms.
        std::unique_ptr<test::GermanDesktop> desktop;
        if (german) {
            desktop = std::make_unique<test::GermanDesktop>();
            // Without that desktop on the machine the German pass is left out and the test does
            // not fail.
            if (!desktop->Available())
                continue;
        }
        for (const char* typed : {"2.5", "2,5"}) {
            Dlg dialog;
            dialog.m_template = Layout();
            QString unit, widthText;
            int minimum = 0, maximum = 0;
            Run(dialog, [&](QWidget* d) {
                unit = Control<QLabel>(d, 1094)->text();
                widthText = Control<QLineEdit>(d, Dlg::kIdPageWidth)->text();
                minimum = Control<QSpinBox>(d, Dlg::kIdPageWidth + 16)->minimum();
                maximum = Control<QSpinBox>(d, Dlg::kIdPageWidth + 16)->maximum();
                Control<QLineEdit>(d, Dlg::kIdLeftMargin)->setText(QString::fromLatin1(typed));
                Click(d, QDialogButtonBox::Ok);
            });
            EXPECT_EQ(unit, QStringLiteral("cm"));
            // The Letter width of 77724 units is 21.59 cm at 3600 units to the centimetre, rounded
            // to one decimal.
            EXPECT_EQ(widthText, QStringLiteral("21.6")) << "written with a point";
            // The spin box counts tenths here too, so the width may run from 10.0 to 40.0 cm.
            EXPECT_EQ(minimum, 100);
            EXPECT_EQ(maximum, 400);
            // 2.5 x 3600 = 9000, whichever decimal sign was typed and whichever desktop is active.
            EXPECT_EQ(dialog.m_template.leftMargin, 9000) << typed;
        }
    }
}

TEST_F(PageTemplateSettingsTest, PaperAndOrientationSetTheSize)
{
    Dlg dialog;
    dialog.m_template = Layout();
    struct Seen {
        int width, height;
        bool enabled;
    };
    std::vector<Seen> seen;
    Run(dialog, [&](QWidget* d) {
        // Reads m_template while the dialog is still open, so each entry shows what the last
        // choice stored at once. The flag needs both the width's edit field and the height's spin
        // box to be enabled.
        const auto note = [&] {
            seen.push_back({dialog.m_template.width, dialog.m_template.height,
                            Control<QLineEdit>(d, Dlg::kIdPageWidth)->isEnabled() &&
                                Control<QSpinBox>(d, Dlg::kIdPageHeight + 16)->isEnabled()});
        };
        note();
        Control<QComboBox>(d, Dlg::kIdOrientation)->setCurrentIndex(1);
        note();
        // Back to portrait, so the A4 size that follows is first seen upright.
        Control<QComboBox>(d, Dlg::kIdOrientation)->setCurrentIndex(0);
        note();
        Control<QComboBox>(d, Dlg::kIdPaperKind)->setCurrentIndex(1);
        note();
        Control<QComboBox>(d, Dlg::kIdOrientation)->setCurrentIndex(1);
        note();
        // Landscape A4 is in force when Custom is chosen, so a kept size reads 106920 x 75600 and
        // cannot be mistaken for a reset to Letter or to portrait.
        Control<QComboBox>(d, Dlg::kIdPaperKind)->setCurrentIndex(3);
        note();
        Click(d, QDialogButtonBox::Ok);
    });
    ASSERT_EQ(seen.size(), 6u);
    // Letter is 8.5 x 11 inches: 8.5 x 9144 = 77724 and 11 x 9144 = 100584.
    EXPECT_EQ(seen[0].width, 77724);
    EXPECT_EQ(seen[0].height, 100584);
    EXPECT_FALSE(seen[0].enabled) << "Letter fixes the size";
    EXPECT_EQ(seen[1].width, 100584) << "landscape: the width is the larger";
    EXPECT_EQ(seen[1].height, 77724);
    EXPECT_EQ(seen[2].width, 77724);
    // A4 is 21.0 x 29.7 cm: 21.0 x 3600 = 75600 and 29.7 x 3600 = 106920.
    EXPECT_EQ(seen[3].width, 75600) << "A4";
    EXPECT_EQ(seen[3].height, 106920);
    EXPECT_FALSE(seen[3].enabled);
    EXPECT_EQ(seen[4].width, 106920);
    EXPECT_EQ(seen[4].height, 75600);
    EXPECT_EQ(seen[5].width, 106920) << "Custom keeps the size";
    EXPECT_EQ(seen[5].height, 75600);
    EXPECT_TRUE(seen[5].enabled);
    EXPECT_EQ(dialog.m_template.paperKind, CPageTemplate::kCustom);
}

// Sends a mouse event to the dialog at a point of the preview frame.
void Mouse(QWidget* dialog, QEvent::Type type, QPoint framePoint, Qt::MouseButtons buttons)
{
    auto* frame = dialog->findChild<OVQtPaintFrame*>(QStringLiteral("framePagePreview"));
    // The event goes to the dialog and not to the frame, so the point has to be in the dialog's
    // coordinates.
    const QPoint at = frame->mapTo(dialog, framePoint);
    // In Qt a move names no button as its cause; the buttons held during it are passed separately
    // in buttons.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, dialog->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(dialog, &event);
    // The cursor request follows a move as a posted event.
    QCoreApplication::sendPostedEvents();
}

TEST_F(PageTemplateSettingsTest, MarginLinesAreDraggedOnThePreview)
{
    Dlg dialog;
    dialog.m_template = Layout();
    // The start values of the released flags and cursor differ from the expected ones, so both
    // must really be read after the release.
    int hoverFlags = 0, releasedFlags = -1;
    Qt::CursorShape hoverCursor = Qt::ArrowCursor, releasedCursor = Qt::BlankCursor;
    int top = 0, left = 0;
    Run(dialog, [&](QWidget* d) {
        auto* frame = d->findChild<OVQtPaintFrame*>(QStringLiteral("framePagePreview"));
        CRect page;
        // The same rectangle the preview draws in, with the scale in pixels per layout unit; it
        // turns the margins into points on the frame.
        const double scale = dialog.GetPreview().GetPageRect(page, CRect(0, 0, frame->width(), frame->height()));
        ASSERT_GT(scale, 0.0);
        // The top and left lines cross here, both margins being 6858, so one press takes hold of
        // both.
        const QPoint corner(page.left + static_cast<int>(6858 * scale), page.top + static_cast<int>(6858 * scale));
        Mouse(d, QEvent::MouseMove, corner, Qt::NoButton);
        hoverFlags = dialog.GetGrabFlags();
        hoverCursor = d->cursor().shape();
        Mouse(d, QEvent::MouseButtonPress, corner, Qt::LeftButton);
        // Ten pixels are 10 / scale units, far more than the 1000 demanded below as long as the
        // scale stays under 0.01.
        Mouse(d, QEvent::MouseMove, corner + QPoint(10, 10), Qt::LeftButton);
        top = dialog.m_template.topMargin;
        left = dialog.m_template.leftMargin;
        // Released well outside the frame: this ends the drag but must not move the lines, so the
        // margins noted before it are compared with the final ones.
        Mouse(d, QEvent::MouseButtonRelease, QPoint(-200, -200), Qt::NoButton);
        releasedFlags = dialog.GetGrabFlags();
        releasedCursor = d->cursor().shape();
        Click(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(hoverFlags, Dlg::kGrabTop | Dlg::kGrabLeft);
    EXPECT_EQ(hoverCursor, Qt::SizeFDiagCursor);
    EXPECT_GT(top, 6858 + 1000) << "the top line followed the cursor";
    EXPECT_GT(left, 6858 + 1000) << "and the left line with it";
    EXPECT_EQ(top, dialog.m_template.topMargin);
    EXPECT_EQ(releasedFlags, 0);
    EXPECT_EQ(releasedCursor, Qt::ArrowCursor);
}

// The first step's OK opens the message box, the second step answers it, and the third finds the
// dialog still open and corrects it.
TEST_F(PageTemplateSettingsTest, OkRefusesALayoutWithoutRoom)
{
    Dlg dialog;
    dialog.m_template = Layout();
    QString message;
    bool openAfter = false;
    const int result = Run(
        dialog,
        [](QWidget* d) {
            // 5 and 4 inches are 45720 + 36576 = 82296 units, more than the Letter width of 77724.
            Control<QLineEdit>(d, Dlg::kIdLeftMargin)->setText("5");
            Control<QLineEdit>(d, Dlg::kIdRightMargin)->setText("4");
            Click(d, QDialogButtonBox::Ok);
        },
        {test::AnswerMessageBox(&message),
         [&openAfter](QWidget* d) {
             openAfter = d->isVisible();
             // With 1 inch on the right the margins take 45720 + 9144 = 54864 units, which leaves
             // room, so this OK closes the dialog.
             Control<QLineEdit>(d, Dlg::kIdRightMargin)->setText("1");
             Click(d, QDialogButtonBox::Ok);
         }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(message, QStringLiteral("The left and right margins must leave room on the page."));
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(dialog.m_template.leftMargin, 45720);
    EXPECT_EQ(dialog.m_template.rightMargin, 9144);
    EXPECT_STREQ(dialog.m_template.name, "Mine") << "OK copies the trimmed name";
}

} // namespace
} // namespace ov
