/*
 * Picks a tool button's look from the option's state flags, then paints in layers: a fill where
 * the state has one, the picture, and last the outline, so that the edge lies over the picture.
 * drawComplexControl makes the choice and passes a bitmap id to DrawImage, whose icons come from
 * one cache shared by the instances. The painter keeps its pen, because DrawOutline restores it.
 */
#include "QtKit/Themes/OVQtToolBtnStyle.h"

#include "Mac/MacMFC/GDI/BitmapResources.h"
#include "QtKit/Themes/Theme.h"

#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionToolButton>

#include <map>

namespace ov {

namespace {

// The icons of every tool button, by bitmap id, loaded on first use and
// kept to the end of the process (a null icon for an id without a picture).
const QIcon& CachedIcon(int nBitmapId)
{
    static std::map<int, QIcon> cache;
    auto found = cache.find(nBitmapId);
    if (found == cache.end()) {
        const char* path = FindBitmapResourcePath(static_cast<UINT>(nBitmapId), kBitmapResourceKind);
        found = cache.emplace(nBitmapId, path != nullptr ? QIcon(QString::fromUtf8(path)) : QIcon()).first;
    }
    // Later insertions leave the reference valid, since std::map does not move its elements.
    return found->second;
}

void DrawImage(QPainter* painter, const QRect& rect, int nBitmapId)
{
    const QIcon& icon = CachedIcon(nBitmapId);
    if (!icon.isNull())
        icon.paint(painter, rect, Qt::AlignLeft, QIcon::Normal, QIcon::Off);
}

// A one-pixel line along the inside of the button's edge.
void DrawOutline(QPainter* painter, const QRect& rect, const QColor& color)
{
    painter->save();
    painter->setPen(color);
    // With a one-pixel pen drawRect covers one pixel more than the given size each way: a 24 by 24
    // button passes 23 by 23 and so gets its line on pixels 0 and 23.
    painter->drawRect(QRect(rect.topLeft(), QSize(rect.width() - 1, rect.height() - 1)));
    painter->restore();
}

} // namespace

// The ids must come in the order of EWidgetState, 0 to 3, whose values index the array when
// painting.
OVQtToolBtnStyle::OVQtToolBtnStyle(int nNormalId, int nHoverId, int nPressedId, int nDisabledId)
    : m_imageIds{nNormalId, nHoverId, nPressedId, nDisabledId}
{
}

OVQtToolBtnStyle::~OVQtToolBtnStyle() = default;

void OVQtToolBtnStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ToolButton) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* buttonOption = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (buttonOption == nullptr)
        return;
    const QRect& rect = buttonOption->rect;
    const State state = buttonOption->state;
    const CTheme& theme = GetCurrentTheme();
    // Disabled comes first, so a disabled button that is also checked gets no fill; pressed or
    // checked in turn wins over mouse over.
    if (!(state & State_Enabled)) {
        DrawImage(painter, rect, m_imageIds[kStateDisabled]);
        DrawOutline(painter, rect, theme.GetColor(TC_BUTTON_BORDER));
    } else if (state & (State_Sunken | State_On)) {
        painter->fillRect(rect, theme.GetColor(TC_BUTTON_CHECKED));
        DrawImage(painter, rect, m_imageIds[kStatePressed]);
        DrawOutline(painter, rect, theme.GetColor(TC_BUTTON_CHECKED_BORDER));
    } else if (state & State_MouseOver) {
        painter->fillRect(rect, theme.GetColor(TC_BUTTON_HOVER));
        DrawImage(painter, rect, m_imageIds[kStateMouseOver]);
        DrawOutline(painter, rect, theme.GetColor(TC_BUTTON_HOVER_BORDER));
    } else {
        DrawImage(painter, rect, m_imageIds[kStateNormal]);
        DrawOutline(painter, rect, theme.GetColor(TC_BUTTON_BORDER));
    }
}

} // namespace ov
