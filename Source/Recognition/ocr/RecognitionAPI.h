#pragma once

// The wrapper around one Tesseract engine ("eng+deu"): it crops the picture
// handed to Tesseract to a rectangle grown by a margin and framed in white,
// maps Tesseract's boxes back to page pixels, and collects words, symbols
// and layout lines. Initialised engines are kept per thread and per mode
// and reused by the next wrapper of that thread, so Init is paid once per
// worker. Without an engine (no language data) every operation finds
// nothing. A wrapper belongs to the thread that made it.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"

#include <vector>

struct Pix;

namespace tesseract {
class ResultIterator;
class TessBaseAPI;
}

namespace ov {

class COcrResults;
struct TOcrSymbol;

namespace tesseract_ocr {

// Tesseract's page segmentation modes used here.
enum EPageSegMode {
    kSingleBlock = 6,
    kSingleWord = 8,
    kSingleChar = 10,
    kSparseText = 11,
};

// The engine, the region last handed to it and the picture's origin.
class BaseAPI {
public:
    virtual ~BaseAPI();
    BaseAPI(const BaseAPI&) = delete;
    BaseAPI& operator=(const BaseAPI&) = delete;

    bool HasEngine() const { return m_pEngine != nullptr; }
    void SetPageSegMode(int mode);
    void SetMargins(int x, int y);
    // Hands Tesseract the rectangle (page pixels) grown by the margins + 5
    // on every side, its outer 5 pixels white; the whole page when the crop
    // is empty.
    void SetImage(Pix* page, const CRect& rect);
    // Tesseract's Clear (the picture and results go; the engine stays).
    void Clear();

protected:
    // Takes an engine of the thread's cache or initialises one; a legacy
    // request falls back to the default mode with one warning.
    BaseAPI(const CString& dataFolder, bool defaultMode);

    // A box of Tesseract's picture in page pixels.
    CRect ToPage(const CRect& box) const;
    // Wholly inside the region last set.
    bool IsInsideRegion(const CRect& rect) const;

    tesseract::TessBaseAPI* m_pEngine = nullptr;
    CString m_dataFolder;
    bool m_bDefaultMode = true;
    // The rectangle last handed to SetImage (x, y, width, height).
    int m_regionX = 0;
    int m_regionY = 0;
    int m_regionWidth = 0;
    int m_regionHeight = 0;
    // Page position of the picture's top-left pixel.
    int m_originX = 0;
    int m_originY = 0;
    int m_marginX = 5;
    int m_marginY = 5;
};

class LayoutAnalysisAPI : public BaseAPI {
public:
    // Tesseract's text lines inside the region, sorted by y, lines whose
    // vertical middles overlap merged; empty without a layout.
    std::vector<CRect> LayoutLines();

protected:
    using BaseAPI::BaseAPI;
};

class RecognitionAPI final : public LayoutAnalysisAPI {
public:
    RecognitionAPI(const CString& dataFolder, bool defaultMode);

    // Runs the recognition; on success collects the words into `results`
    // when one is given. False without an engine or on failure.
    bool Recognize(COcrResults* results);
    // Words inside the region, grouped into lines by their vertical
    // middles, with their symbols.
    void CollectWords(COcrResults& results);
    // Symbols only, numbered by Tesseract's own text lines.
    void CollectSymbols(COcrResults& results);

private:
    // The iterator's symbol in page pixels, of the line, italic or not.
    TOcrSymbol SymbolAt(const tesseract::ResultIterator& it, int line, bool italic) const;
};

} // namespace tesseract_ocr
} // namespace ov
