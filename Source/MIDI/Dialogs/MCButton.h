#pragma once

// CMCButton and CMCCheckBox: the MIDI console's buttons and check boxes
// drawn from pictures. Each keeps twelve bitmap ids (normal, pressed,
// disabled and hover pictures for three states) and a state 0 to 2; the
// widget's style sheet shows the current state's pictures, so images and
// state may be set in any order. Bound to widgets of a form
// (SubclassDlgItem). GUI thread only.

#include "Mac/MacMFC/Controls/Button.h"

#include <array>

namespace ov {

class CMCButton : public CButton {
public:
    // The picture kinds of the table, each with three states.
    enum EImageKind : int { kNormal = 0, kPressed = 1, kDisabled = 2, kHover = 3 };
    static constexpr int kStateCount = 3;

    CMCButton() = default;

    // The normal and pressed pictures of the three states; 1.
    int SetImages(UINT normal0, UINT pressed0, UINT normal1, UINT pressed1, UINT normal2, UINT pressed2);
    // The disabled or hover pictures of the three states; 1.
    int SetDisabledImages(UINT state0, UINT state1, UINT state2);
    int SetHoverImages(UINT state0, UINT state1, UINT state2);
    // A state from 0 to 2 other than the current one becomes current and is
    // shown; anything else changes nothing.
    void SetState(int state);
    int GetState() const { return m_nState; }
    UINT GetImage(int kind, int state) const;
    // The widget's style sheet from the state's pictures; nothing when the
    // state has no normal picture.
    virtual void ApplyState(int state);

    // Binds the form's control and makes it owner-drawn; 0 on failure.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    using CButton::Create;
    // CButton::Create with the owner-drawn style type; the pictures already
    // set show at once.
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
    // The owner-drawn type is a tool button without text, which shows the
    // current state's pictures; any other type as CButton makes it.
    BOOL CreateWidget(QWidget* pParentWidget, const CRect& rect, DWORD dwStyle, LPCSTR lpszWindowName,
                      UINT nID) override;

private:
    void SetKind(int kind, UINT state0, UINT state1, UINT state2);

    std::array<UINT, 4 * kStateCount> m_images{};
    int m_nState = 0;
};

class CMCCheckBox : public CMCButton {
public:
    // The check box's indicator: unchecked the normal picture, checked the
    // pressed one, with hover and disabled when given.
    void ApplyState(int state) override;
};

} // namespace ov
