/*
 * Reduces a bilevel page to a small grey picture, paints it centred with an optional selection
 * outline, and finds the printed area of a page. The Show methods drop the old picture, then hand
 * rows with ink in clear bits to BuildPicture, which also sets the factor and preview size that
 * painting and detection use. DetectContent works on the control's own copy of a page, which is
 * replaced only by a show with the fit flag. Its result matches the picture only while both come
 * from the same page.
 */
#include "ImageEditor/Files/PreviewWnd.h"

#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageScaling.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/PaintDC.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/WinApi/WinApiSystem.h"

#include <QtWidgets/QLabel>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ov {

namespace {

// The selection outline: solid, 2 pixels, blue 125.
constexpr COLORREF kSelectionColour = 0x7D0000;

// A line of the page holds content when it is neither almost empty nor
// almost full.
bool IsContent(double density)
{
    // The density is the share of paper. Both limits are exclusive: a row of 1000 pixels is
    // content with 6 to 994 paper pixels.
    return density > 0.005 && density < 0.995;
}

// Empty leaves the caller's rectangle as it was; Changed means that it was replaced by a different
// one.
enum class ESearch { Empty, Same, Changed };

// One bounds search inside r (inclusive corners, left on a byte boundary)
// of a held page (paper in set bits, rows from the top).
ESearch SearchBounds(const ImageRecord* page, CRect& r)
{
    const int width = r.Width();
    const int height = r.Height();
    if (width <= 0 || height <= 0)
        return ESearch::Empty;
    // A side that is not found stays 0; without two separate content columns the width is 0 and
    // the search ends as Empty.
    CRect found(0, 0, 0, 0);
    const int groups = width / 8;
    bool haveLeft = false;
    for (int g = 0; g < groups; ++g) {
        // Columns are tested a whole byte at a time, which is why left must be a multiple of 8;
        // the left found here is one again, ready for a second search. Content in bytes 3 to 10 of
        // a page gives left 24 and right 80, the first pixel of the last content byte.
        const int byte = (r.left + 8 * g) >> 3;
        long long set = 0;
        for (int y = 0; y < height; ++y)
            set += __builtin_popcount(GetImageRow(page, r.top + y)[byte]);
        if (IsContent(double(set) / (8.0 * height))) {
            if (!haveLeft)
                found.left = r.left + 8 * g;
            haveLeft = true;
            found.right = r.left + 8 * g;
        }
    }
    std::vector<bool> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            IsContent(double(CountSetBits(GetImageRow(page, r.top + y), r.left, r.left + width)) / width);
    // Six content rows in a row are needed, so thinner specks and rules are passed over. The edge
    // is set on the row after the sixth: with content from row 100 on, top becomes 106. The bottom
    // is found the same way, going up.
    int run = 0;
    for (int i = 0; i < height; ++i) {
        if (run >= 6) {
            found.top = r.top + i;
            break;
        }
        run = rows[static_cast<std::size_t>(i)] ? run + 1 : 0;
    }
    run = 0;
    for (int i = height - 1; i > 0; --i) {
        if (run >= 6) {
            found.bottom = r.top + i;
            break;
        }
        run = rows[static_cast<std::size_t>(i)] ? run + 1 : 0;
    }
    if (found.IsRectEmpty())
        return ESearch::Empty;
    const bool changed = found != r;
    r = found;
    return changed ? ESearch::Changed : ESearch::Same;
}

} // namespace

BEGIN_MESSAGE_MAP(CPreviewWnd, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CPreviewWnd::CPreviewWnd() = default;

CPreviewWnd::~CPreviewWnd()
{
    ReleasePicture();
}

void CPreviewWnd::ReleasePicture()
{
    if (m_bHasPicture)
        m_bitmap.AttachPixmap(QPixmap());
    m_bHasPicture = false;
    // The cast gives null for a control that is no label, which then has just the bitmap to drop.
    if (auto* label = qobject_cast<QLabel*>(GetControlWidget()))
        label->setPixmap(QPixmap());
}

bool CPreviewWnd::BuildPicture(const std::uint8_t* bits, int width, int height)
{
    CRect client;
    GetClientRect(&client);
    const int cw = client.Width();
    const int ch = client.Height();
    if (bits == nullptr || width <= 0 || height <= 0 || cw <= 0 || ch <= 0)
        return false;
    // The divisions round down, so the loop raises the factor until both sides fit: a page of 2480
    // x 3508 in a client area of 300 x 400 starts at 8 (310 wide) and ends at 9, giving 275 x 389.
    // Small pages are not enlarged.
    int factor = std::max(std::max(width / cw, height / ch), 1);
    while (width / factor > cw || height / factor > ch)
        ++factor;
    const int pw = width / factor;
    const int ph = height / factor;
    m_nPageWidth = width;
    m_nPageHeight = height;
    m_nFactor = factor;
    m_nPreviewWidth = pw;
    m_nPreviewHeight = ph;
    // A very narrow page can vanish: 5 x 4000 in 300 x 400 has factor 10 and width 0.
    if (pw <= 0 || ph <= 0)
        return false;
    // Rows are padded to 4 bytes: 2480 pixels take 312 bytes, not 310.
    const std::int64_t stride = ((std::int64_t(width) + 31) / 32) * 4;
    std::vector<int> density(static_cast<std::size_t>(pw) * ph, 0);
    const int area = factor * factor;
    for (int py = 0; py < ph; ++py) {
        // The first row in memory is the picture's bottom row.
        int* out = &density[static_cast<std::size_t>(ph - 1 - py) * pw];
        for (int dy = 0; dy < factor; ++dy) {
            const std::uint8_t* row = bits + (std::int64_t(py) * factor + dy) * stride;
            // Set bits are paper, so the factor less their count is the ink in this row of the
            // block.
            for (int px = 0; px < pw; ++px)
                out[px] += factor - CountSetBits(row, px * factor, (px + 1) * factor);
        }
        for (int px = 0; px < pw; ++px)
            out[px] = out[px] * 255 / area;
    }
    const int densest = *std::max_element(density.begin(), density.end());
    std::vector<BYTE> grey(density.size(), 255);
    if (densest > 0) {
        for (std::size_t i = 0; i < density.size(); ++i) {
            // The curve darkens faint blocks: the densest becomes 0, half as dense 64 rather than
            // 128, and no ink 255. A blank page skips this and stays white, which also avoids
            // dividing by 0.
            const double x = 1.0 - double(density[i]) / densest;
            grey[i] = static_cast<BYTE>(255 - static_cast<int>(255.0 * (1.0 - x * x)));
        }
    }
    if (!m_bitmap.CreateFromGrey(pw, ph, grey.data()))
        return false;
    m_bHasPicture = true;
    if (auto* label = qobject_cast<QLabel*>(GetControlWidget()))
        label->setPixmap(*m_bitmap.GetPixmap());
    return true;
}

int CPreviewWnd::ShowHolder(CGear& holder, bool fit)
{
    ReleasePicture();
    int shown = 0;
    if (fit && holder.m_pPage != nullptr) {
        // The copy serves DetectContent; the picture below is built from the caller's page.
        m_holder.FreeImages();
        m_holder.CopyFrom(holder);
        m_holder.FitToWindow(GetControlWidget());
        m_bFitted = true;
    }
    if (holder.m_pPage != nullptr && GetImageBits(holder.m_pPage) != nullptr) {
        BuildPicture(GetImageBits(holder.m_pPage), GetImageWidth(holder.m_pPage), GetImageHeight(holder.m_pPage));
        shown = 1;
    }
    Invalidate();
    return shown;
}

int CPreviewWnd::ShowRecord(ImageRecord* record, bool fit)
{
    if (record == nullptr) {
        ReleasePicture();
        Invalidate();
        return 0;
    }
    // The holder borrows the caller's record for this call only.
    CGear borrower;
    borrower.m_pPage = record;
    borrower.UpdateRects();
    const int shown = ShowHolder(borrower, fit);
    // Taken out again before the borrower is destroyed, because the record stays the caller's.
    borrower.m_pPage = nullptr;
    return shown;
}

int CPreviewWnd::ShowFilePage(const char* path, int page)
{
    ReleasePicture();
    if (path == nullptr || *path == '\0') {
        Invalidate();
        return 0;
    }
    CGear holder;
    try {
        holder.LoadPage(path, page, false);
    } catch (CException* error) {
        // A vanished or locked file shows nothing.
        error->Delete();
        Invalidate();
        return 0;
    }
    holder.SetColours(0, -1, -1);
    return ShowHolder(holder, false);
}

int CPreviewWnd::ShowImage(ImageRecord* record)
{
    ReleasePicture();
    int made = 0;
    if (record != nullptr && GetImageBitCount(record) == 1) {
        // Inverted to the held convention for the picture and back, so the
        // caller's record ends as it was.
        InvertImage(record);
        made = BuildPicture(GetImageBits(record), GetImageWidth(record), GetImageHeight(record)) ? 1 : 0;
        InvertImage(record);
    }
    Invalidate();
    return made;
}

int CPreviewWnd::DetectContent(CRect* content)
{
    CRect result(0, 0, 0, 0);
    const ImageRecord* page = m_holder.m_pPage;
    if (page != nullptr && GetImageBitCount(page) == 1) {
        const int w = GetImageWidth(page);
        const int h = GetImageHeight(page);
        CRect r(0, 0, w - 1, h - 1);
        const ESearch first = SearchBounds(page, r);
        // The second search measures densities inside the first result, where wide blank margins
        // no longer thin them out. If it comes out Empty, the first result stands.
        if (first == ESearch::Changed)
            SearchBounds(page, r);
        if (first != ESearch::Empty) {
            // The margin is a 32nd of the shorter side, held inside the page, and the division
            // turns page pixels into preview pixels. For 2480 x 3508 at factor 9 the margin is 77,
            // so a left of 240 becomes 163 / 9 = 18.
            const int margin = std::min(w / 32, h / 32);
            const int factor = std::max(m_nFactor, 1);
            result = CRect(std::max(r.left - margin, 0) / factor, std::max(r.top - margin, 0) / factor,
                           std::min(r.right + margin, w - 1) / factor, std::min(r.bottom + margin, h - 1) / factor);
        }
    }
    if (content != nullptr)
        *content = result;
    return result.IsRectEmpty() ? 0 : 1;
}

CPoint CPreviewWnd::PictureOrigin() const
{
    CRect client;
    GetClientRect(&client);
    return CPoint((client.Width() - m_nPreviewWidth) / 2 + client.left,
                  (client.Height() - m_nPreviewHeight) / 2 + client.top);
}

void CPreviewWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    OnDraw(&dc);
}

void CPreviewWnd::OnDraw(CDC* pDC)
{
    if (pDC == nullptr || !m_bHasPicture)
        return;
    const CPoint origin = PictureOrigin();
    const CRect picture(origin.x, origin.y, origin.x + m_nPreviewWidth, origin.y + m_nPreviewHeight);
    const int oldMode = m_bInverted ? pDC->SetROP2(R2_NOT) : R2_COPYPEN;
    pDC->DrawBitmap(&picture, &m_bitmap, nullptr);
    // Restored so that the outline is drawn in the normal mode.
    if (m_bInverted)
        pDC->SetROP2(oldMode);
    CRect selection = m_selection;
    selection.OffsetRect(origin.x, origin.y);
    // A selection dragged up or to the left has swapped corners and would count as empty if it
    // were not put in order first.
    selection.NormalizeRect();
    if (selection.IsRectEmpty())
        return;
    CPen pen(PS_SOLID, 2, kSelectionColour);
    CPen* oldPen = pDC->SelectPen(&pen);
    pDC->MoveTo(selection.left, selection.top);
    pDC->LineTo(selection.right, selection.top);
    pDC->LineTo(selection.right, selection.bottom);
    pDC->LineTo(selection.left, selection.bottom);
    pDC->LineTo(selection.left, selection.top);
    // The local pen must be out of the device context before it is destroyed.
    pDC->SelectPen(oldPen);
}

} // namespace ov
