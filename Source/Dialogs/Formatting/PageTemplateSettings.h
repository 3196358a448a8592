#pragma once

// CPageTemplateSettings: the Page Margins dialog (dialog 131), in which one
// page layout of the Document Page Setup dialog is edited: its name, paper
// kind, orientation, page size and four margins. The margins are typed,
// stepped with small spin buttons or dragged as lines on a scaled preview.
// Every change is stored in the template at once; Cancel leaves it to the
// caller to throw the template away. OK refuses a layout without a usable
// area (naming the field) and copies the name.
//
// Lengths are shown in inches when program setting 48 is 0, else in
// centimetres, with one decimal; a spin button counts tenths of the unit.
// Numbers are read as far as they go with a point or a comma as the
// decimal point; a text without a number is 0. GUI thread only.

#include "Dialogs/Formatting/PagePreviewWnd.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Score/PageLayout/Pages/PageTemplate.h"

class QComboBox;
class QSpinBox;

namespace ov {

class CPageTemplateSettings : public CDialog {
    DECLARE_MESSAGE_MAP()

public:
    enum { IDD = 131 };

    // Control ids: the value edits (width, height, left, right, top,
    // bottom); each edit's spin button has its id + 16.
    static constexpr int kIdPageWidth = 1152;
    static constexpr int kIdPageHeight = 1153;
    static constexpr int kIdLeftMargin = 1154;
    static constexpr int kIdRightMargin = 1155;
    static constexpr int kIdTopMargin = 1156;
    static constexpr int kIdBottomMargin = 1157;
    static constexpr int kSpinOffset = 16;
    static constexpr int kIdPaperKind = 1137;
    static constexpr int kIdOrientation = 1138;
    static constexpr int kIdPreview = 1091;
    static constexpr int kIdName = 1185;

    // Grab flags: the margin lines under the cursor.
    static constexpr int kGrabTop = 0x10;
    static constexpr int kGrabBottom = 0x01;
    static constexpr int kGrabLeft = 0x20;
    static constexpr int kGrabRight = 0x02;

    explicit CPageTemplateSettings(CWnd* pParent = nullptr);
    ~CPageTemplateSettings() override;

    // The template's width and height from its paper kind (A4, Legal,
    // Letter for Letter and no selection; Custom and none keep the size),
    // then the orientation: landscape makes the width the larger.
    void ApplyPaperKind();

    BOOL OnInitDialog() override;
    // Validates the layout (a message naming the field keeps the dialog
    // open), copies the name into the template and ends with IDOK.
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

    virtual void OnPaperKindChanged();
    virtual void OnOrientationChanged();
    // A spin button was stepped (its id): its edit shows the new value and
    // the template stores the value shown.
    virtual void OnSpinChanged(int nSpinId);
    // The user typed in a value edit (its id): the template stores it.
    virtual void OnEditChanged(int nEditId);

    int GetGrabFlags() const { return m_nGrabFlags; }
    CPagePreviewWnd& GetPreview() { return m_preview; }

    CPageTemplate m_template;
    CString m_strName;

private:
    // Centimetres unless setting 48 is 0.
    static bool Inches();
    static double UnitsPerLength();
    void LoadControls();
    void ShowValue(int nEditId, int value);
    int ReadValue(int nEditId);
    void StoreValue(int nEditId, int value);
    void UpdatePreview();
    // The size edits and spin buttons, enabled for a custom paper only.
    void EnableSizeFields();
    QSpinBox* Spin(int nSpinId);
    QComboBox* Combo(int nId);
    // The point in page units and whether it lies in the preview.
    bool PreviewPoint(CPoint dialogPoint, CPoint& pagePoint);
    // The first field that makes the layout unusable; 0 when none.
    int FindInvalidField() const;

    CPagePreviewWnd m_preview;
    // 2: the program writes an edit; 4: the program selects a combo item.
    int m_nChangeFlags = 0;
    int m_nGrabFlags = 0;
};

} // namespace ov
