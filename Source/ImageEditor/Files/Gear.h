#pragma once

// CGear: holds one page image in memory for the preview, the scan dialog,
// the recognition page items and the zoom window. It owns the held page and
// a display-sized copy of it, and remembers where and at which zoom the page
// is drawn.
//
// A held bilevel page keeps its majority colour (the paper) in set bits and
// the ink in clear bits: pages are normalised so when they are loaded or
// binarised, and inverted back to the file convention (ink set) while they
// are saved. The record-level functions on held pages are in HeldImage.h.
//
// The held-page field is public: a caller may lend a record for one call
// (clearing the field again before the holder goes) or move a record from
// one holder into another (clearing the source and calling UpdateRects on
// both). One thread at a time: the GUI thread for previews and the scan
// dialog, a recognition worker for its own page item.

#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/Size.h"

#include <cstdint>

class QWidget;

namespace ov {

struct ImageRecord;

// LoadPage's results beside 0 and -1.
constexpr int kGearNoPages = -2010;
constexpr int kGearNoSuchPage = -2006;

class CGear {
public:
    CGear();
    virtual ~CGear();
    CGear(const CGear&) = delete;
    CGear& operator=(const CGear&) = delete;

    // Loads page `page` (1-based) of a TIFF or bitmap file (UTF-8 path) made
    // black and white, asking the user to confirm the threshold of grey
    // pages when `askThreshold` is set, and normalises it. Returns the
    // status: 0, -1 without a path (the display copy is rebuilt from what is
    // held), kGearNoPages, kGearNoSuchPage. A file that cannot be opened
    // raises its CFileException* (the caller deletes it).
    int LoadPage(const char* path, int page, bool askThreshold);
    // Frees the held page and the display copy; status 0, returns 0.
    int FreeImages();
    // Holds a full copy of the record (not taken over) with its first two
    // colour-table entries; status 0, or -1 without a record or memory.
    int SetImage(const ImageRecord* record);
    // Holds the heap record itself, taken over with its block (a page's
    // copy is not made); status 0, or -1 without a record.
    int TakeImage(ImageRecord* record);
    // SetImage with the other holder's page, and the other's zoom and
    // rectangles in every case; no display copy. -1 when the other is empty.
    int CopyFrom(const CGear& other);
    // Fits the held page into the widget's client area, centred; the
    // display rectangle and the zoom go to the out parameters when given.
    // Status 0, or -1 when the holder is empty or a size is not positive.
    int FitToWindow(QWidget* window, CRect* displayRect = nullptr, int* zoom = nullptr);
    // The right and bottom edges of both rectangles from the page size and
    // the zoom; nothing when the holder is empty.
    void UpdateRects();
    // Rebuilds the display copy: the held page reduced to the display
    // rectangle's size, top-down, ink in set bits wherever a block holds
    // more than about 7.5% of it. Nothing when the holder is empty.
    void MakeDisplayCopy();
    // Frees the display copy and has the next GetDisplayCopy rebuild it:
    // what loads, turns or fits the page asks for a copy only a window
    // draws, and a page recognised without one never pays for it.
    void RenewDisplayCopy();
    // Rotates the held page by degrees (expand: the page grows to hold the
    // whole turned page; else it keeps its size and loses the corners),
    // keeping its first two colour-table entries, then UpdateRects and
    // RenewDisplayCopy. 0, or the rotation's error.
    int RotatePage(double degrees, bool expand);
    // Writes the held page with the ink in set bits: appended as the last
    // page of an existing TIFF file when `append` is positive and the file
    // reads, else as a new one-page TIFF file (save type 40 uncompressed,
    // any other CCITT group 4). The held page ends as it was. Status 0 when
    // written, else -1.
    int SavePage(const char* path, int saveType, int append);
    // Mode and 0x00BBGGRR colours for drawing code; -1 gives white for the
    // background and black for the foreground. -1, nothing changed, when
    // the holder is empty.
    int SetColours(int mode, int background, int foreground);

    // The held page's pixels and its header with the colour table; null
    // when the holder is empty.
    std::uint8_t* GetBits() const;
    std::uint8_t* GetHeader() const;
    // The horizontal resolution in dots per inch; 0 when empty.
    double GetResolutionDpi() const;
    // The page's width and height; (0, 0) when empty.
    CSize GetPageSize() const;

    // The display copy, rebuilt first when RenewDisplayCopy asked for it;
    // null when none.
    ImageRecord* GetDisplayCopy();
    ImageRecord** GetPageAddress() const { return m_ppPage; }

    // Result of the last operation.
    int m_nStatus = 0;
    // Percent.
    int m_nZoom = 100;
    // The held page, owned; null when empty.
    ImageRecord* m_pPage = nullptr;
    // The page at the zoom and at 100%.
    CRect m_displayRect;
    CRect m_imageRect;
    COLORREF m_foreground = 0;
    COLORREF m_background = 0;
    int m_nDrawMode = 0;
    DWORD m_rasterOp = SRCCOPY;

private:
    void FreeDisplayCopy();

    ImageRecord* m_pDisplay = nullptr;
    // RenewDisplayCopy ran since the copy was last built or freed.
    bool m_bDisplayDue = false;
    // The address of m_pPage, which the record-level functions receive.
    ImageRecord** const m_ppPage;
};

} // namespace ov
