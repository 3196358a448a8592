/*
 * Runs Tesseract on one box of a page and returns its findings in page pixels. The constructor
 * takes an initialised engine from the thread's pool or starts one, and the destructor puts it
 * back. SetImage crops and frames the picture and records the origin and region that ToPage and
 * IsInsideRegion use, so it comes before LayoutLines or Recognize. CollectWords and CollectSymbols
 * walk the result the engine holds and need Recognize first. With no engine, the calls do nothing
 * and report no text.
 */
#include "Recognition/ocr/RecognitionAPI.h"

#include "Recognition/ocr/OVPix.h"
#include "Recognition/ocr/OcrLogging.h"
#include "Recognition/ocr/OcrResults.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

// GNU OpenMP, on which Tesseract runs its networks (declared here: the
// compiler's own omp.h may belong to another OpenMP runtime).
extern "C" void omp_set_max_active_levels(int levels);

namespace ov::tesseract_ocr {

namespace {

constexpr const char* kLanguages = "eng+deu";
// The white frame around every picture handed to Tesseract.
constexpr int kFrame = 5;

// Initialised engines of one thread waiting for their next wrapper, by
// data folder and mode, and the folders whose data cannot run the legacy
// mode. Destroyed with the thread.
struct SThreadEngines {
    // Each key holds a list, since several wrappers of the same folder and mode can live on a
    // thread at once.
    std::map<std::pair<std::string, bool>, std::vector<std::unique_ptr<tesseract::TessBaseAPI>>> idle;
    std::set<std::string> noLegacy;
};

SThreadEngines& ThreadEngines()
{
    // One pool per thread needs no lock. An engine goes to the pool of the thread that destroys
    // its wrapper.
    thread_local SThreadEngines engines;
    return engines;
}

// The caller owns the returned engine until ~BaseAPI pools it. Null means Tesseract could not
// initialise with this folder and mode.
tesseract::TessBaseAPI* TakeEngine(const std::string& folder, bool defaultMode)
{
    auto& idle = ThreadEngines().idle[{folder, defaultMode}];
    if (!idle.empty()) {
        // Ownership is released before pop_back, which would otherwise delete the engine.
        tesseract::TessBaseAPI* engine = idle.back().release();
        idle.pop_back();
        return engine;
    }
    // Recognition already runs a worker per processor: Tesseract's own
    // OpenMP teams would only make the workers wait on each other (a page
    // read ten to a hundred times slower under load). No level of parallel
    // regions is active, so every engine works on its caller's thread.
    static const bool singleThreaded = [] {
        omp_set_max_active_levels(0);
        return true;
    }();
    (void)singleThreaded;
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    const auto mode = defaultMode ? tesseract::OEM_DEFAULT : tesseract::OEM_TESSERACT_ONLY;
    if (engine->Init(folder.c_str(), kLanguages, mode, nullptr, 0, nullptr, nullptr, false) != 0)
        return nullptr;
    return engine.release();
}

// A word's or symbol's text, copied and released.
CString TextAt(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level)
{
    // Tesseract allocates this text with new[], so it must be freed with delete[] after copying.
    char* text = it.GetUTF8Text(level);
    CString copy(text);
    delete[] text;
    return copy;
}

bool IsItalicWord(const tesseract::ResultIterator& it)
{
    bool bold = false, italic = false, underlined = false, monospace = false, serif = false, smallcaps = false;
    int pointSize = 0, fontId = 0;
    it.WordFontAttributes(&bold, &italic, &underlined, &monospace, &serif, &smallcaps, &pointSize, &fontId);
    return italic;
}

// The box of the iterator's item at the level in Tesseract's picture; zeros
// when Tesseract gives none.
CRect BoxAt(const tesseract::PageIterator& it, tesseract::PageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!it.BoundingBox(level, &left, &top, &right, &bottom))
        return CRect();
    return CRect(left, top, right, bottom);
}

// Tesseract's items count as accepted (Group 1). iItalic stays 0 for the callers to set.
TOcrSymbol NewItem(const CRect& rect, const CString& text, int line)
{
    TOcrSymbol item;
    item.rect = rect;
    item.Recognized = text;
    item.Group = 1;
    item.Line = line;
    item.countBlack = 0;
    return item;
}

// The line boxes merge when either's vertical middle lies within the other.
bool MiddlesOverlap(const CRect& a, const CRect& b)
{
    // The middle is that of the pixel rows, bottom excluded: rows 10 to 40 give 24, and 30 to 36
    // give 32, which lies within the first box, so they merge. Boxes 10 to 30 and 25 to 45
    // overlap, but their middles 19 and 34 lie outside each other, so they stay apart.
    const int middleA = (2 * a.top + a.Height() - 1) / 2;
    const int middleB = (2 * b.top - 1 + b.Height()) / 2;
    return (middleA >= b.top && middleA < b.bottom) || (middleB >= a.top && middleB < a.bottom);
}

CRect Union(const CRect& a, const CRect& b)
{
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

} // namespace

// Tries the legacy engine first unless the default one is asked for, then falls back to the
// default. The object stays usable without an engine, as the other methods test for null.
BaseAPI::BaseAPI(const CString& dataFolder, bool defaultMode) : m_dataFolder(dataFolder), m_bDefaultMode(defaultMode)
{
    const std::string folder(static_cast<const char*>(dataFolder));
    SThreadEngines& engines = ThreadEngines();
    if (!m_bDefaultMode && engines.noLegacy.count(folder) == 0) {
        m_pEngine = TakeEngine(folder, false);
        if (m_pEngine == nullptr)
            engines.noLegacy.insert(folder);
    }
    if (m_pEngine == nullptr && !m_bDefaultMode) {
        qCWarning(lcOcr) << "The Tesseract language data in" << dataFolder
                         << "cannot run the legacy engine; the default engine reads instead";
        // Records the mode really in use, because the destructor files the engine under it. A
        // stale value would hand a default engine to a wrapper asking for the legacy one.
        m_bDefaultMode = true;
    }
    if (m_pEngine == nullptr)
        m_pEngine = TakeEngine(folder, true);
    if (m_pEngine == nullptr) {
        qCWarning(lcOcr) << "Tesseract could not be initialised with the" << kLanguages << "language data in"
                         << dataFolder << "; no text is read";
        return;
    }
    // A pooled engine may still have the mode of its last user, so it is set each time.
    m_pEngine->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
}

BaseAPI::~BaseAPI()
{
    if (m_pEngine == nullptr)
        return;
    // Drops the picture and results but keeps the loaded language data, which is what makes
    // pooling worthwhile.
    m_pEngine->Clear();
    ThreadEngines().idle[{std::string(static_cast<const char*>(m_dataFolder)), m_bDefaultMode}].emplace_back(
        m_pEngine);
}

void BaseAPI::SetPageSegMode(int mode)
{
    if (m_pEngine != nullptr)
        m_pEngine->SetPageSegMode(static_cast<tesseract::PageSegMode>(mode));
}

void BaseAPI::SetMargins(int x, int y)
{
    // Takes effect at the next SetImage; the white frame is added on top of these margins.
    m_marginX = x;
    m_marginY = y;
}

void BaseAPI::Clear()
{
    if (m_pEngine != nullptr)
        m_pEngine->Clear();
}

// Grows the box by margin and frame on each side. With no margins, a 40 by 20 box at (100, 200)
// becomes a 50 by 30 crop starting at (95, 195).
void BaseAPI::SetImage(Pix* page, const CRect& rect)
{
    const int growX = m_marginX + kFrame;
    const int growY = m_marginY + kFrame;
    const int x = rect.left - growX;
    const int y = rect.top - growY;
    OVPix crop = CropPix(page, x, y, rect.Width() + 2 * growX, rect.Height() + 2 * growY);
    // The region is the box as asked for, not the grown one, so lines and words reaching into the
    // margin can be filtered out.
    m_regionX = rect.left;
    m_regionY = rect.top;
    m_regionWidth = rect.Width();
    m_regionHeight = rect.Height();
    if (!crop.IsValid()) {
        // Without a crop the engine gets the whole page. The zero origin makes ToPage leave boxes
        // unchanged, and the region still limits the lines and words.
        m_originX = 0;
        m_originY = 0;
        if (m_pEngine != nullptr && page != nullptr)
            m_pEngine->SetImage(page);
        return;
    }
    const int width = pixGetWidth(crop.Get());
    const int height = pixGetHeight(crop.Get());
    Boxa* strips = boxaCreate(4);
    // L_INSERT passes each box to the array, so boxaDestroy below frees them all.
    boxaAddBox(strips, boxCreate(0, 0, kFrame, height), L_INSERT);
    boxaAddBox(strips, boxCreate(0, 0, width, kFrame), L_INSERT);
    boxaAddBox(strips, boxCreate(width - kFrame, 0, kFrame, height), L_INSERT);
    boxaAddBox(strips, boxCreate(0, height - kFrame, width, kFrame), L_INSERT);
    // Whitens the outer 5 pixels, wiping out ink of neighbouring items that the larger crop
    // brought in.
    OVPix framed(pixSetBlackOrWhiteBoxa(crop.Get(), strips, L_SET_WHITE));
    boxaDestroy(&strips);
    // The origin is the corner of the grown crop, frame included, because Tesseract's boxes count
    // from there.
    m_originX = x;
    m_originY = y;
    // Tesseract keeps a copy of its own; the framed picture goes here.
    if (m_pEngine != nullptr && framed.IsValid())
        m_pEngine->SetImage(framed.Get());
}

CRect BaseAPI::ToPage(const CRect& box) const
{
    return CRect(box.left + m_originX, box.top + m_originY, box.right + m_originX, box.bottom + m_originY);
}

bool BaseAPI::IsInsideRegion(const CRect& rect) const
{
    // Touching the border counts as inside. A missing box arrives as zeros and is moved to the
    // crop's corner, which lies outside the region when margins are not negative, so it is
    // dropped.
    return rect.left >= m_regionX && rect.right <= m_regionX + m_regionWidth && rect.top >= m_regionY &&
           rect.bottom <= m_regionY + m_regionHeight;
}

std::vector<CRect> LayoutAnalysisAPI::LayoutLines()
{
    std::vector<CRect> lines;
    if (m_pEngine == nullptr)
        return lines;
    // The iterator belongs to the caller, and a null one means no layout was found.
    std::unique_ptr<tesseract::PageIterator> it(m_pEngine->AnalyseLayout());
    if (!it)
        return lines;
    std::vector<CRect> boxes;
    do {
        const CRect box = ToPage(BoxAt(*it, tesseract::RIL_TEXTLINE));
        if (IsInsideRegion(box))
            boxes.push_back(box);
    } while (it->Next(tesseract::RIL_TEXTLINE));
    // Sorted by top so that each box needs comparing with the last merged line alone.
    std::stable_sort(boxes.begin(), boxes.end(), [](const CRect& a, const CRect& b) { return a.top < b.top; });
    // An empty placeholder that the first box replaces. If no box lies inside the region, the
    // result is one empty rectangle, not an empty list.
    lines.emplace_back();
    for (const CRect& box : boxes) {
        CRect& last = lines.back();
        if (last.IsRectEmpty())
            last = box;
        else if (MiddlesOverlap(box, last))
            last = Union(last, box);
        else
            lines.push_back(box);
    }
    return lines;
}

RecognitionAPI::RecognitionAPI(const CString& dataFolder, bool defaultMode) : LayoutAnalysisAPI(dataFolder, defaultMode)
{
}

TOcrSymbol RecognitionAPI::SymbolAt(const tesseract::ResultIterator& it, int line, bool italic) const
{
    TOcrSymbol symbol = NewItem(ToPage(BoxAt(it, tesseract::RIL_SYMBOL)), TextAt(it, tesseract::RIL_SYMBOL), line);
    symbol.iItalic = italic ? 1 : 0;
    return symbol;
}

bool RecognitionAPI::Recognize(COcrResults* results)
{
    if (m_pEngine == nullptr || m_pEngine->Recognize(nullptr) != 0)
        return false;
    // Callers passing null just want the recognition done and collect symbols themselves
    // afterwards.
    if (results != nullptr)
        CollectWords(*results);
    return true;
}

// Numbers lines by geometry, not by Tesseract's own text lines: a word whose middle does not match
// the box of the current line starts the next number, and earlier lines are not revisited.
void RecognitionAPI::CollectWords(COcrResults& results)
{
    if (m_pEngine == nullptr)
        return;
    std::unique_ptr<tesseract::ResultIterator> it(m_pEngine->GetIterator());
    if (!it || it->Empty(tesseract::RIL_WORD))
        return;
    CRect line;
    int lineNumber = 1;
    bool more = true;
    while (more) {
        const CRect box = ToPage(BoxAt(*it, tesseract::RIL_WORD));
        if (!IsInsideRegion(box)) {
            more = it->Next(tesseract::RIL_WORD);
            continue;
        }
        if (line.IsRectEmpty()) {
            line = box;
        } else if (MiddlesOverlap(box, line)) {
            // The line box grows with each word, so later words are compared with the whole line
            // so far.
            line = Union(line, box);
        } else {
            ++lineNumber;
            line = box;
        }
        const bool italic = IsItalicWord(*it);
        const CString text = TextAt(*it, tesseract::RIL_WORD);
        CString trimmed = text;
        trimmed.TrimLeft(' ');
        trimmed.TrimRight(' ');
        if (!trimmed.IsEmpty()) {
            TOcrSymbol word = NewItem(box, trimmed, lineNumber);
            // All letters of an italic word count, as Tesseract reports the style per word. The
            // untrimmed length is at least that of Recognized, so the word passes the test for
            // more than half.
            word.iItalic = italic ? text.GetLength() : 0;
            results.GetWords().push_back(word);
        }
        // Walking by symbols leaves the iterator on the next word, so no separate step to it is
        // needed. Symbols are added even when the word's text was blank and no word was stored.
        do {
            results.GetSymbols().push_back(SymbolAt(*it, lineNumber, italic));
            more = it->Next(tesseract::RIL_SYMBOL);
        } while (more && !it->IsAtBeginningOf(tesseract::RIL_WORD));
    }
}

// Takes all symbols without the region test and follows Tesseract's text lines for the numbers, so
// these can differ from those of CollectWords.
void RecognitionAPI::CollectSymbols(COcrResults& results)
{
    if (m_pEngine == nullptr)
        return;
    std::unique_ptr<tesseract::ResultIterator> it(m_pEngine->GetIterator());
    if (!it || it->Empty(tesseract::RIL_SYMBOL))
        return;
    int lineNumber = 0;
    bool italic = false;
    bool first = true;
    do {
        if (first || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
            ++lineNumber;
        // The style is looked up at the start of a word and reused for its remaining symbols.
        if (first || it->IsAtBeginningOf(tesseract::RIL_WORD))
            italic = IsItalicWord(*it);
        first = false;
        results.GetSymbols().push_back(SymbolAt(*it, lineNumber, italic));
    } while (it->Next(tesseract::RIL_SYMBOL));
}

} // namespace ov::tesseract_ocr
