#pragma once

// COVToolBoxSlider: a horizontal slider drawn from theme bitmaps: a track
// stretched over the whole widget and a thumb placed along it, in the
// states normal, hover, pressed and disabled. It is bound to a
// user-interface id, which selects its bitmaps and, when the program has a
// command action of that id, the action it triggers on every value change
// and on the release of the mouse button. It is at the same time a window
// object (the widget part first), whose mouse handlers are fed by the event
// translation.
//
// COVMiniConsoleSlider: the spring-loaded variant: when the mouse button
// comes up it springs back to the middle of its range and reports it.
//
// Values are ticks or plain numbers; the position arithmetic runs in 64
// bits, so that ranges up to the full int span map to pixels without
// overflow. GUI thread only.

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/Size.h"
#include "Mac/MacMFC/Windows/Wnd.h"

#include <QtWidgets/QWidget>

#include <array>

class QAction;

namespace ov {

class COVToolBoxSlider : public QWidget, public CWnd {
    Q_OBJECT
    DECLARE_DYNAMIC(COVToolBoxSlider)
    DECLARE_MESSAGE_MAP()

public:
    // Range 0 to 100, value 50, thumb 29 x 20, no id, no bitmaps; the
    // mouse is tracked without a button held.
    explicit COVToolBoxSlider(QWidget* pParent = nullptr);
    ~COVToolBoxSlider() override;

    // Binds the id: the window part, the id's action (none when the program
    // has none), the mouse translation, the six pictures of the current
    // theme; fixes the widget at the size. Returns TRUE.
    BOOL Create(int nID, const CSize& thumbSize, const CSize& widgetSize);
    using CWnd::Create;

    // Stores the value limited to the range; when it changed, emits
    // ValueChanged (unless silent), triggers the action and repaints. A call
    // made while a change is under way is ignored.
    void SetValue(int nValue, bool bSilent);
    // Stores both ends; the value is neither limited again nor repainted.
    void SetRange(int nMinimum, int nMaximum);
    int GetValue() const { return m_nValue; }
    int GetMinimum() const { return m_nMinimum; }
    int GetMaximum() const { return m_nMaximum; }
    virtual int GetId() const { return m_nID; }
    bool IsPressed() const { return m_bPressed; }
    bool IsHover() const { return m_bHover; }

    // The value under the mouse x (widget pixels), the thumb's centre
    // following the mouse; not limited to the range. A slider without
    // travel (no wider than its thumb) answers its minimum.
    int ValueAtX(int x) const;
    // The thumb's left edge for the current value.
    int ThumbLeft() const;

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

signals:
    void ValueChanged(int oldValue, int newValue);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void TriggerAction();

    CSize m_thumbSize{29, 20};
    // Normal, hover, disabled, pressed: the paint index of the thumb state.
    std::array<CBitmap, 4> m_thumbBitmaps;
    // Enabled, disabled.
    std::array<CBitmap, 2> m_trackBitmaps;
    bool m_bBusy = false;
    int m_nID = 0;
    bool m_bPressed = false;
    bool m_bHover = false;
    int m_nMinimum = 0;
    int m_nMaximum = 100;
    int m_nValue = 50;
    QAction* m_pAction = nullptr; // the registry's, not owned
};

class COVMiniConsoleSlider : public COVToolBoxSlider {
    Q_OBJECT

public:
    using COVToolBoxSlider::COVToolBoxSlider;

    // Springs to the middle of the range, reporting the change, then the
    // ordinary release.
    void OnLButtonUp(UINT nFlags, CPoint point) override;
};

} // namespace ov
