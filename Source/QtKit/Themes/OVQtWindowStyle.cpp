/*
 * Lays out and paints an MDI window's title bar and frame, with one rule for which parts are
 * shown. IsTitleBarSubControlShown decides visibility; subControlRect uses it to number the
 * visible buttons and to size the title between icon and buttons, and drawComplexControl uses it
 * to choose what to paint. Each part then goes through DrawTitleBarSubControl, which asks
 * subControlRect for its place, so the painted and the reported rectangles agree. The button
 * pictures live in one map shared by the instances.
 */
#include "QtKit/Themes/OVQtWindowStyle.h"

#include "Mac/MacMFC/GDI/Bitmap.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionTitleBar>

#include <array>
#include <map>
#include <memory>

namespace ov {

namespace {

constexpr int kWindowTitleBarHeight = 28;
constexpr int kWindowFrameWidth = 6;
constexpr char kWindowFrameColor[] = "#dddddd";
constexpr char kWindowFrameLineColor[] = "#b3b3b3";
constexpr char kWindowInactiveTitleColor[] = "#8f8f8f";
// A button is this many title-bar heights wide, reckoned in single
// precision (30 pixels for a 28-pixel bar).
constexpr float kWindowButtonWidthFactor = 1.0714285f;
// The margins of the window icon and of the title.
constexpr int kWindowIconMargin = 6;
constexpr int kWindowLabelMargin = 4;
constexpr int kWindowSysMenuLeft = 2;

// The title-bar buttons from left to right.
constexpr std::array<QStyle::SubControl, 7> kWindowButtonOrder = {
    QStyle::SC_TitleBarMinButton,   QStyle::SC_TitleBarNormalButton,      QStyle::SC_TitleBarMaxButton,
    QStyle::SC_TitleBarCloseButton, QStyle::SC_TitleBarContextHelpButton, QStyle::SC_TitleBarShadeButton,
    QStyle::SC_TitleBarUnshadeButton,
};

// A button's pictures: normal, mouse over, pressed.
struct WindowButtonImage {
    UINT id;
    std::unique_ptr<CBitmap> bitmap;
};
using WindowButtonImages = std::array<WindowButtonImage, 3>;

// The values index WindowButtonImages, so they must follow the order in which
// LoadWindowButtonImages takes its ids.
enum WindowButtonState { kWindowButtonNormal = 0, kWindowButtonHover = 1, kWindowButtonPressed = 2 };

WindowButtonImages LoadWindowButtonImages(UINT normal, UINT hover, UINT pressed)
{
    WindowButtonImages images;
    const UINT ids[] = {normal, hover, pressed};
    for (size_t i = 0; i < images.size(); ++i)
        images[i] = {ids[i], std::make_unique<CBitmap>(ids[i], kBitmapResourceKind)};
    return images;
}

// Built, with its pictures loaded, at the first paint of a button and kept
// to the end of the process; context help, shade and unshade have none.
const std::map<QStyle::SubControl, WindowButtonImages>& WindowButtonImageMap()
{
    // A lambda fills the map because the unique_ptr in each entry cannot be copied, as a braced
    // initialiser list would require.
    static const std::map<QStyle::SubControl, WindowButtonImages> images = [] {
        std::map<QStyle::SubControl, WindowButtonImages> map;
        map.emplace(QStyle::SC_TitleBarMinButton, LoadWindowButtonImages(64733, 64736, 64734));
        map.emplace(QStyle::SC_TitleBarMaxButton, LoadWindowButtonImages(64737, 64740, 64738));
        map.emplace(QStyle::SC_TitleBarCloseButton, LoadWindowButtonImages(64741, 64744, 64742));
        map.emplace(QStyle::SC_TitleBarNormalButton, LoadWindowButtonImages(64745, 64748, 64746));
        return map;
    }();
    return images;
}

int WindowButtonWidth(int nTitleBarHeight)
{
    // The cast cuts off the fraction, so the precision matters: in float, 28 times the factor
    // rounds to exactly 30, while in double it stays just below and would give 29.
    return static_cast<int>(static_cast<float>(nTitleBarHeight) * kWindowButtonWidthFactor);
}

int ShownWindowButtonCount(const QStyleOptionTitleBar& option)
{
    int count = 0;
    for (const QStyle::SubControl button : kWindowButtonOrder)
        count += OVQtWindowStyle::IsTitleBarSubControlShown(button, option) ? 1 : 0;
    return count;
}

} // namespace

OVQtWindowStyle::OVQtWindowStyle() = default;

OVQtWindowStyle::~OVQtWindowStyle() = default;

int OVQtWindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_TitleBarHeight: return kWindowTitleBarHeight;
    case PM_MdiSubWindowFrameWidth: return kWindowFrameWidth;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void OVQtWindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (element != PE_FrameWindow) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect& r = option->rect;
    if (!r.isValid())
        return;
    // Asks the virtual pixelMetric rather than the constant, so a derived style that changes the
    // width changes the painted frame too.
    const int w = pixelMetric(PM_MdiSubWindowFrameWidth, option, widget);
    const QColor frame{QLatin1String(kWindowFrameColor)};
    // The left, right and bottom get a strip, the top neither strip nor line. QRect::right() is
    // the last pixel inside, hence the + 1: for x 0 to 199 and a width of 6 the right strip runs
    // from 194 to 199.
    painter->fillRect(QRect(r.left(), r.top(), w, r.height()), frame);
    painter->fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), frame);
    painter->fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), frame);
    painter->save();
    painter->setPen(QColor(QLatin1String(kWindowFrameLineColor)));
    painter->drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
}

// A part passes two gates: the option must ask for it, then the window flags and state must allow
// it. A part without a case below, such as the title, needs only the first.
bool OVQtWindowStyle::IsTitleBarSubControlShown(SubControl subControl, const QStyleOptionTitleBar& option)
{
    if (!(option.subControls & subControl))
        return false;
    const Qt::WindowFlags flags = option.titleBarFlags;
    const bool minimized = (option.titleBarState & Qt::WindowMinimized) != 0;
    const bool maximized = (option.titleBarState & Qt::WindowMaximized) != 0;
    switch (subControl) {
    case SC_TitleBarSysMenu:
    // The close button follows the system-menu flag, as the window icon does, not
    // Qt::WindowCloseButtonHint.
    case SC_TitleBarCloseButton: return flags.testFlag(Qt::WindowSystemMenuHint);
    case SC_TitleBarMinButton: return flags.testFlag(Qt::WindowMinimizeButtonHint) && !minimized;
    case SC_TitleBarMaxButton: return flags.testFlag(Qt::WindowMaximizeButtonHint) && !maximized;
    // Restore stands in for the button that the state hides. With both hints the bar shows min,
    // max, close when normal; restore, max, close when minimized; and min, restore, close when
    // maximized. Restore thus falls into the slot of the hidden button and the others stay in
    // place.
    case SC_TitleBarNormalButton:
        return (flags.testFlag(Qt::WindowMinimizeButtonHint) && minimized) ||
               (flags.testFlag(Qt::WindowMaximizeButtonHint) && maximized);
    case SC_TitleBarShadeButton:
    case SC_TitleBarUnshadeButton: return flags.testFlag(Qt::WindowShadeButtonHint);
    case SC_TitleBarContextHelpButton: return flags.testFlag(Qt::WindowContextHelpButtonHint);
    default: return true;
    }
}

QRect OVQtWindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl subControl, const QWidget* widget) const
{
    // The cast gives null for a null option or one of another type, and such calls go to the base
    // style like the other controls.
    const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control != CC_TitleBar || titleBar == nullptr)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect& r = titleBar->rect;
    const int h = r.height();
    const int b = WindowButtonWidth(h);
    switch (subControl) {
    case SC_TitleBarSysMenu: return QRect(r.left() + kWindowSysMenuLeft, 0, h, h);
    case SC_TitleBarMinButton:
    case SC_TitleBarNormalButton:
    case SC_TitleBarMaxButton:
    case SC_TitleBarCloseButton:
    case SC_TitleBarContextHelpButton:
    case SC_TitleBarShadeButton:
    case SC_TitleBarUnshadeButton: {
        if (!IsTitleBarSubControlShown(subControl, *titleBar))
            return QRect();
        const int n = ShownWindowButtonCount(*titleBar);
        // i counts the shown buttons to the left of this one, so hidden ones leave no gap.
        int i = 0;
        for (const SubControl button : kWindowButtonOrder) {
            if (button == subControl)
                break;
            i += IsTitleBarSubControlShown(button, *titleBar) ? 1 : 0;
        }
        // Places the button from the right edge. In a bar of x 0 to 399 and height 28, three
        // buttons of 30 pixels start at 309, 339 and 369, and the last ends at 398. Buttons
        // without pictures keep their slot as well.
        return QRect(r.right() - (n - i) * b, 0, b, r.height());
    }
    // The title gets what is left. In the same bar the icon ends at x 29, the buttons take 90 from
    // the right end, and the margins of 4 leave 33 to 305. With too little room the rectangle
    // turns invalid and DrawTitleBarSubControl skips it.
    case SC_TitleBarLabel: {
        QRect label = r;
        if (IsTitleBarSubControlShown(SC_TitleBarSysMenu, *titleBar))
            label.setLeft(label.left() + subControlRect(CC_TitleBar, titleBar, SC_TitleBarSysMenu, widget).right());
        label.setRight(label.right() - ShownWindowButtonCount(*titleBar) * b);
        return label.adjusted(kWindowLabelMargin, 0, -kWindowLabelMargin, 0);
    }
    default: return QRect();
    }
}

void OVQtWindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const
{
    const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option);
    if (control != CC_TitleBar || titleBar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The background covers the whole bar, so it must come before the parts.
    DrawTitleBarBackground(titleBar, painter);
    if (IsTitleBarSubControlShown(SC_TitleBarSysMenu, *titleBar))
        DrawTitleBarSubControl(SC_TitleBarSysMenu, titleBar, painter, widget);
    if (titleBar->subControls & SC_TitleBarLabel)
        DrawTitleBarSubControl(SC_TitleBarLabel, titleBar, painter, widget);
    for (const SubControl button : kWindowButtonOrder) {
        if (IsTitleBarSubControlShown(button, *titleBar))
            DrawTitleBarSubControl(button, titleBar, painter, widget);
    }
}

void OVQtWindowStyle::DrawTitleBarBackground(const QStyleOptionTitleBar* option, QPainter* painter) const
{
    if (option->rect.isValid())
        painter->fillRect(option->rect, QBrush(QColor(QLatin1String(kWindowFrameColor)), Qt::SolidPattern));
}

void OVQtWindowStyle::DrawTitleBarSubControl(SubControl subControl, const QStyleOptionTitleBar* option,
                                             QPainter* painter, const QWidget* widget) const
{
    const QRect rect = subControlRect(CC_TitleBar, option, subControl, widget);
    if (!rect.isValid())
        return;
    if (subControl == SC_TitleBarSysMenu) {
        if (option->icon.isNull())
            return;
        // In a 28-pixel bar the icon square shrinks to 16; at 12 pixels or less nothing would be
        // left, so the whole square is used.
        const QRect inner = rect.adjusted(kWindowIconMargin, kWindowIconMargin, -kWindowIconMargin, -kWindowIconMargin);
        option->icon.paint(painter, inner.isValid() ? inner : rect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        return;
    }
    if (subControl == SC_TitleBarLabel) {
        // Measured with the painter's font, the one drawText uses below, so the shortened title
        // fits the rectangle.
        const QString title = painter->fontMetrics().elidedText(option->text, Qt::ElideRight, rect.width());
        // The pen stays set for whatever the caller paints next.
        painter->setPen((option->titleBarState & State_Active) ? QColor(Qt::black)
                                                                : QColor(QLatin1String(kWindowInactiveTitleColor)));
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, title);
        return;
    }
    const auto& images = WindowButtonImageMap();
    const auto found = images.find(subControl);
    if (found == images.end())
        return;
    // The state flags speak for the whole bar, so activeSubControls must name this button too;
    // otherwise one press or hover would change the picture of every button.
    const bool active = (option->activeSubControls & subControl) != 0;
    WindowButtonState state = kWindowButtonNormal;
    if (active && (option->state & State_Sunken))
        state = kWindowButtonPressed;
    else if (active && (option->state & State_MouseOver))
        state = kWindowButtonHover;
    const CBitmap& picture = *found->second[state].bitmap;
    // A missing or null picture leaves the background showing; drawPixmap scales the others to the
    // button.
    if (picture.HasPixmap() && !picture.GetPixmap()->isNull())
        painter->drawPixmap(rect, *picture.GetPixmap());
}

} // namespace ov
