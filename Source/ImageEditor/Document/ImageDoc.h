#pragma once

// CImageDoc: the page-image document. Holds the pages of one TIFF or bitmap
// file (a PDF file is converted to a TIFF file and opened as a document of
// its own) or of one scanner acquisition: at most 128 owned page records, one
// of them current, plus the edit state the image view works with (tool, pen,
// line width, selection mode, a floating picture, one undo and one redo copy
// of the current page). Pages are bilevel (1 bit, set bits black) or 8-bit
// grey; colour pages are made grey when a file is opened. The tool settings
// are read when a document is made and written back when it goes. GUI
// thread only.

#include "ImageEditor/Records/ImageLimits.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"

#include <array>
#include <cstdint>
#include <memory>

namespace ov {

class CBitmap;
class CCmdUI;
class CDC;
class ICommandActions;
struct ImageRecord;

// What the image document and its view ask of the application.
class IImageDocumentHost {
public:
    // The main window shows the tool palettes of page-image documents.
    virtual void ShowPageImageTools() = 0;
    // The Task Window dialog closes when it is open.
    virtual void CloseTaskWindow() = 0;
    // Recognises the file's pages into a new score document (the
    // application's Recognition command with the file as its page source);
    // true when a document was added.
    virtual bool RecognizeFile(const CString& path) = 0;
    // Presses the main window's line-width tool button and gives the screen
    // point below its bottom-left corner; false when there is no button.
    virtual bool PressLineWidthButton(CPoint* point) = 0;
    virtual void ReleaseLineWidthButton() = 0;

protected:
    ~IImageDocumentHost() = default;
};

// The application's host (not owned); none does nothing.
void SetImageDocumentHost(IImageDocumentHost* host);
IImageDocumentHost* GetImageDocumentHost();

class CImageDoc : public CDocument {
    DECLARE_DYNCREATE(CImageDoc)

public:
    static constexpr int kMaxPages = kImageMaxPages;
    enum ETool { kToolNone = 0, kToolSelect = 1, kToolLine = 2, kToolBrush = 3, kToolDeskew = 4, kToolZoom = 5 };
    static constexpr DWORD kModeOpaque = 0xCC0020;
    static constexpr DWORD kModeTransparent = 0x8800C6;
    static constexpr DWORD kPenBlack = 0;
    static constexpr DWORD kPenWhite = 0xFFFFFF;
    // The rotate commands: Any (the Rotate dialog), Left and Right.
    static constexpr UINT kIdRotateAny = 141;
    static constexpr UINT kIdRotateLeft = 142;
    static constexpr UINT kIdRotateRight = 143;
    // Filter bits of the save dialog.
    static constexpr int kFilterTiffUncompressed = 0x400;
    static constexpr int kFilterTiffPackBits = 0x800;
    static constexpr int kFilterTiffG4 = 0x1000;
    static constexpr int kFilterBitmap = 0x4000;
    static constexpr int kSaveFilterMask = 0x5C00;
    // Settings: the tools and the last Save As folder.
    static constexpr unsigned kSettingTool = 194;
    static constexpr unsigned kSettingLineWidth = 195;
    static constexpr unsigned kSettingSelectionMode = 196;
    static constexpr unsigned kSettingPenColour = 197;
    static constexpr unsigned kSettingSaveFolder = 268;

    CImageDoc();
    ~CImageDoc() override;

    // Registers the document's command entries (document targets that are
    // CImageDoc objects).
    static void RegisterCommands(ICommandActions& actions);

    // Pages and edit state.
    ImageRecord* GetCurrentPage() const;
    ImageRecord* GetFloatingImage() const { return m_pFloating; }
    ImageRecord* GetPage(int index) const;
    int GetPageCount() const { return m_nPageCount; }
    int GetCurrentIndex() const { return m_nCurrent; }
    int GetTool() const { return m_nTool; }
    int GetLineWidth() const { return m_nLineWidth; }
    DWORD GetPenColor() const { return m_dwPenColour; }
    DWORD GetSelectionMode() const { return m_dwSelectionMode; }
    int GetSaveType() const { return m_nSaveType; }
    ImageRecord* GetUndoCopy() const { return m_pUndo; }
    ImageRecord* GetRedoCopy() const { return m_pRedo; }
    // 1 and the page becomes current when the index is a page's, else 0.
    int SetCurrentPage(int index);
    void SetTool(int tool);
    // Deskew becomes Select and Zoom becomes Brush; other tools stay.
    void EndTemporaryTool();
    // Takes the record over as the last page: 1; 0 (the record still the
    // caller's) without a record or with 128 pages.
    int AddPage(ImageRecord* record);
    // Takes the records over (the view's floating picture and the copies);
    // the previous ones are freed.
    void SetFloatingImage(ImageRecord* record);
    void SetUndoCopy(ImageRecord* record);
    void SetRedoCopy(ImageRecord* record);
    int IsCurrentPageBilevel() const;
    // 1 also for a document without pages.
    int AreAllPagesBilevel() const;

    // Page editing. Rectangles are in page pixels, right and bottom edges
    // exclusive, and are cut to the page. Each change of the current page's
    // pixels takes the undo copy first (which also drops the redo copy).
    //
    // A deep copy of the current page becomes the undo copy; 0 (no copy
    // kept) without a page or memory.
    int SaveUndoCopy();
    // The rectangle of the current page becomes the floating picture (the
    // page itself unchanged), after the undo copy; 0 without a page or when
    // the rectangle misses the page.
    int LiftSelection(const CRect& rect);
    // The floating picture, else the rectangle of the current page, becomes
    // the current page; 0 for a rectangle without width or height, or when
    // the undo copy asked for cannot be taken.
    int CropToSelection(const CRect& rect, BOOL bSaveUndo);
    // The floating picture, else the rectangle of the current page, on the
    // clipboard; 1 when the clipboard took it.
    int CopySelectionToClipboard(const CRect& rect);
    // The clipboard's picture becomes the floating picture in the current
    // page's kind, and the tool Select; 0 without a device context, a
    // picture on the clipboard, or one within the image caps.
    int PasteFromClipboard(CDC* pDC);
    // 1 when a floating picture was dropped.
    int DropFloatingImage();
    // The bitmap's picture becomes the current page, in the page's kind and
    // with the given pixels-per-metre fields; the page is kept on failure.
    int ReplaceCurrentPageFromBitmap(const CBitmap& bitmap, std::int32_t xPelsPerMeter, std::int32_t yPelsPerMeter);
    // Turns the current page by the angle in degrees, counter-clockwise on
    // screen for positive angles (quarter turns: see OnRotate), enlarged to
    // hold the turned picture or keeping its size.
    int RotateCurrentPage(double angle, BOOL bEnlarge, BOOL bSaveUndo);
    // Turns the page within its size by the angle in degrees, clockwise on
    // screen for positive angles; uncovered areas become black (set bits
    // of a bilevel page). The page is replaced by the turned one.
    int RotatePageWithinSize(ImageRecord*& page, double angle);
    // Turns the page so that the line (in page pixels) becomes horizontal;
    // 0 for a horizontal or vertical line.
    int DeskewAlongLine(const CPoint& start, const CPoint& end);
    // Makes the pages a scanner delivered (added with AddPage) plain
    // bilevel or grey pages; 0 without a view or at the first failure.
    int ConvertAcquiredPages();

    // Asks for a file name and type in the save dialog: 1 with the name (and
    // the save type) changed, 0 when cancelled.
    int PromptForSaveName(CString& name, BOOL bReplace);
    // The path with the extension the filter bit needs ("bmp" for the
    // bitmap filter, else "tif"); a path already ending so, or in "tiff",
    // is kept.
    static CString NameWithImageExtension(const CString& path, int filterBit);
    // A filter bit's save type (0 for none of the four) and a save type's
    // filter bit (the uncompressed TIFF's for none).
    static int SaveTypeOfFilter(int filterBit);
    static int FilterOfSaveType(int saveType);

    // Expires with the document: for work posted to the event loop.
    std::weak_ptr<CImageDoc> GetWeakReference() const { return m_self; }

    // Frames slow work: the wait cursor, and the text (or "Please Wait...")
    // in the active frame's status bar.
    void BeginBusyStatus(const char* text = nullptr);
    void EndBusyStatus();

    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE) override;
    void DeleteContents() override;

    // Command handlers and update rules.
    virtual void OnUpdateDeletePage(CCmdUI* pCmdUI);
    virtual void OnDeletePage();
    virtual void OnUpdateNextPage(CCmdUI* pCmdUI);
    virtual void OnNextPage();
    virtual void OnUpdatePrevPage(CCmdUI* pCmdUI);
    virtual void OnPrevPage();
    virtual void OnUpdateUndo(CCmdUI* pCmdUI);
    virtual void OnUndo();
    virtual void OnUpdateRedo(CCmdUI* pCmdUI);
    virtual void OnRedo();
    virtual void OnUpdateInvert(CCmdUI* pCmdUI);
    virtual void OnInvert();
    virtual void OnRotate(UINT nID);
    virtual void OnUpdateTool(CCmdUI* pCmdUI);
    virtual void OnTool(UINT nID);
    virtual void OnUpdateLineWidth(CCmdUI* pCmdUI);
    virtual void OnUpdateBlackPen(CCmdUI* pCmdUI);
    virtual void OnBlackPen();
    virtual void OnUpdateWhitePen(CCmdUI* pCmdUI);
    virtual void OnWhitePen();
    virtual void OnUpdatePenToggle(CCmdUI* pCmdUI);
    virtual void OnPenToggle();
    virtual void OnUpdateTransparent(CCmdUI* pCmdUI);
    virtual void OnTransparent();
    virtual void OnUpdateOpaque(CCmdUI* pCmdUI);
    virtual void OnOpaque();
    virtual void OnImageInfo();
    virtual void OnUpdateConvertToBW(CCmdUI* pCmdUI);
    virtual void OnConvertToBW();
    virtual void OnLineWidth(UINT nID);

    // The line widths of commands 950 to 960, in id order.
    static constexpr std::array<int, 11> kLineWidths = { 1, 2, 3, 4, 5, 7, 10, 15, 20, 30, 50 };

private:
    // Opens a TIFF or bitmap file into the pages; false (the document left
    // without pages) after telling the user why.
    BOOL LoadPageFile(LPCSTR lpszPathName);
    // Whether the save type can write the pages; false after the message
    // that says why, when there is one.
    bool AcceptSaveType();
    void FreePages();
    void FreeEditCopies();
    // The rectangle of the page, cut to the page, as a new record; null when
    // nothing of it lies on the page or memory runs out.
    static ImageRecord* CropPageRect(const ImageRecord* page, const CRect& rect);
    // The record (taken over) replaces the current page, which is freed.
    void ReplaceCurrentPage(ImageRecord* record);
    // The Convert to B/W command's confirmed conversion.
    void ApplyThreshold(int level, BOOL bAllPages);
    static void ShowPageImageToolsOnHost();
    // Next (+1) or previous (-1) page when there is one.
    void StepPage(int step);

    std::array<ImageRecord*, kMaxPages> m_pages{};
    ImageRecord* m_pFloating = nullptr;
    ImageRecord* m_pUndo = nullptr;
    ImageRecord* m_pRedo = nullptr;
    int m_nPageCount = 0;
    int m_nCurrent = 0;
    int m_nTool = kToolSelect;
    int m_nLineWidth = 1;
    DWORD m_dwPenColour = kPenBlack;
    DWORD m_dwSelectionMode = kModeOpaque;
    int m_nSaveType = 0;
    // Owns nothing (its deleter does nothing): weak references to the
    // document expire with it.
    std::shared_ptr<CImageDoc> m_self{ this, [](CImageDoc*) {} };
    // Set when the file held more pages than the document: Save may not
    // write back the first 128 over all of them.
    bool m_bPagesDropped = false;
};

} // namespace ov
