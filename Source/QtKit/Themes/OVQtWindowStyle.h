#pragma once

// OVQtWindowStyle: draws the frame and title bar of a document window in
// the main window's MDI area: a light grey frame 6 pixels wide with darker
// edge lines, a 28-pixel title bar with the window icon, the elided title
// (black while the window is active, grey otherwise) and picture buttons
// side by side at the right. Everything else is left to the application
// style. One instance serves one window, whose child it is. GUI thread only.

#include <QtWidgets/QProxyStyle>

class QStyleOptionTitleBar;

namespace ov {

class OVQtWindowStyle : public QProxyStyle {
    Q_OBJECT

public:
    OVQtWindowStyle();
    ~OVQtWindowStyle() override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // Fills the title bar with the frame colour.
    virtual void DrawTitleBarBackground(const QStyleOptionTitleBar* option, QPainter* painter) const;
    // Draws one part of the title bar in its rectangle: the window icon, the
    // title or a button's picture for its state (buttons without pictures
    // draw nothing).
    virtual void DrawTitleBarSubControl(SubControl subControl, const QStyleOptionTitleBar* option, QPainter* painter,
                                        const QWidget* widget) const;

    // Whether the title bar shows the part, by its sub-controls, window
    // flags and window state.
    static bool IsTitleBarSubControlShown(SubControl subControl, const QStyleOptionTitleBar& option);
};

} // namespace ov
