#pragma once

// CPreviewWnd: the static control (a form's label or paint frame) that shows
// a page image reduced to fit its client area as a grey picture in which
// thin lines of ink stay visible: each preview pixel is darkened by the
// share of ink in its block of page pixels, scaled against the densest
// block. Owners may set the inverted flag and the selection rectangle
// (preview-picture coordinates) directly and repaint. The control keeps its
// own copy of the last page shown with the fit flag, for content detection.
// GUI thread only.

#include "ImageEditor/Files/Gear.h"
#include "Mac/MacMFC/Controls/Static.h"
#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/Rect.h"

#include <cstdint>

namespace ov {

struct ImageRecord;

class CPreviewWnd : public CStatic {
    DECLARE_MESSAGE_MAP()

public:
    CPreviewWnd();
    ~CPreviewWnd() override;

    // Shows the holder's page; with the fit flag the control's own holder
    // takes a copy fitted to the control first. 1 when there was a page to
    // show, else 0 (the control then shows nothing).
    int ShowHolder(CGear& holder, bool fit);
    // The record (ink in clear bits, not taken over) shown through a
    // borrowing holder; none clears the picture.
    int ShowRecord(ImageRecord* record, bool fit);
    // Page `page` (1-based) of a TIFF or bitmap file, without a threshold
    // question. A file that cannot be opened or loaded shows nothing and
    // gives 0, as does no path.
    int ShowFilePage(const char* path, int page);
    // A bilevel record in the file convention (ink in set bits), left as it
    // was. 1 when a picture was made; 0 for none or a deeper record.
    int ShowImage(ImageRecord* record);
    // The rectangle of the own holder's page that holds printed content, in
    // preview-picture coordinates; 1 when it is not empty.
    int DetectContent(CRect* content);

    // Fills the client area with the button face and draws the picture.
    void OnPaint() override;
    // The picture centred in the client area (inverted when asked), and the
    // selection as a blue outline 2 pixels wide. Nothing without a picture.
    void OnDraw(CDC* pDC) override;

    bool HasPicture() const { return m_bHasPicture; }
    // Where the picture's top left lies in the client area.
    CPoint PictureOrigin() const;
    const CBitmap& GetBitmap() const { return m_bitmap; }
    int GetFactor() const { return m_nFactor; }
    int GetPreviewWidth() const { return m_nPreviewWidth; }
    int GetPreviewHeight() const { return m_nPreviewHeight; }
    CGear& GetHolder() { return m_holder; }

    bool m_bFitted = false;
    bool m_bInverted = false;
    CRect m_selection;

private:
    void ReleasePicture();
    // Builds the picture from bilevel pixel rows (bottom-up, padded to 32
    // bits, ink in clear bits) of the size; false when nothing was made.
    bool BuildPicture(const std::uint8_t* bits, int width, int height);

    int m_nPreviewWidth = 0;
    int m_nPreviewHeight = 0;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
    int m_nFactor = 1;
    bool m_bHasPicture = false;
    CBitmap m_bitmap;
    CGear m_holder;
};

} // namespace ov
