#pragma once

// OVQtBluePageWidget: one page of the main window's tab bar: a horizontal
// row of buttons, separators and widgets in a scroll area without scroll
// bars. While the row is wider than the page, two scroll buttons at the
// page's right end scroll it a step per click; a row that fits shows no
// buttons. GUI thread only.

#include "QtKit/Dialogs/OVQtFormWidget.h"

class QHBoxLayout;
class QScrollArea;

namespace ov {

class COVToolBtn;

class OVQtBluePageWidget : public OVQtFormWidget {
    Q_OBJECT

public:
    // User-interface ids of the scroll buttons' pictures.
    static constexpr int kScrollLeftIconID = 647965;
    static constexpr int kScrollRightIconID = 647966;

    explicit OVQtBluePageWidget(QWidget* parent = nullptr);
    ~OVQtBluePageWidget() override;

    // The layout that holds the page's items, in order.
    QHBoxLayout* GetContentLayout() const { return m_pContentLayout; }
    // The scroll area's content widget, the parent of the page's items.
    QWidget* GetContentWidget() const { return m_pContentWidget; }
    QScrollArea* GetScrollArea() const { return m_pScrollArea; }
    COVToolBtn* GetScrollLeftButton() const { return m_pLeftButton; }
    COVToolBtn* GetScrollRightButton() const { return m_pRightButton; }

private:
    QScrollArea* m_pScrollArea;        // the form's
    QWidget* m_pContentWidget;         // the form's
    QHBoxLayout* m_pContentLayout;     // the form's
    COVToolBtn* m_pLeftButton;         // the form's
    COVToolBtn* m_pRightButton;        // the form's
};

} // namespace ov
