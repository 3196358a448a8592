#pragma once

// COcrRecognizer: the working core of the own text engine. It recognises one
// glyph image at a time (a blob, or a rectangle of the page image): trims
// and normalises it, takes small dense glyphs as dots and dashes, measures
// its 183 features, walks the classifier tree, vets the answer against the
// class ranges, turns the label code into text and tests for italics. What
// it finds goes, per blob, through a candidate list into the results'
// symbol list, ordered by left edge. A rejected glyph is retried on the
// page image when the page holds more ink there, and a wide one is cut at
// its deepest valley. Texts are single bytes (Mac OS Roman for the letters
// beyond ASCII: 0xA7 ß, 0x8A ä, 0x80 Ä, 0x9A ö, 0x85 Ö, 0x9F ü, 0x86 Ü).
// One per engine, reused for every glyph; one thread at a time.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/Vector.h"
#include "Recognition/classification/GlyphFeatures.h"
#include "Recognition/classification/NormalizedPictureInterface.h"
#include "Recognition/ocr/OcrResults.h"
#include "Recognition/ocr/SVMTree.h"

#include <cstdint>
#include <vector>

namespace ov {

class CImage;
class CSVMModelData;

class COcrRecognizer {
public:
    // The models come from the data, which must outlive the recogniser.
    explicit COcrRecognizer(const CSVMModelData& data);
    COcrRecognizer(const COcrRecognizer&) = delete;
    COcrRecognizer& operator=(const COcrRecognizer&) = delete;

    // The page image of the region being read (ink in set bits, region
    // coordinates; may be null) and the region's top left on the page.
    void SetPageImage(const CImage* image, int originX, int originY);
    const CImage* GetPageImage() const { return m_pPageImage; }
    // The region's top left on the page.
    CPoint GetOrigin() const { return CPoint(m_nOriginX, m_nOriginY); }

    // Recognises a blob image (ink in set bits, its top left the box's)
    // whose box in region coordinates is given; `out` comes with
    // countBlack and Umlaut set. The glyph score, or -1.0 for a pair of
    // umlaut dots, which records nothing.
    double RecognizeBlob(const CImage& image, const CRect& rect, TOcrSymbol& out, bool allowSplit);
    // Recognises the glyph of the box lying in the image with the box's
    // top left at (originX, originY) of the image. `tries` counts the
    // classifications made.
    double RecognizeRect(const CImage& image, const CRect& rect, TOcrSymbol& out, bool allowSplit, bool addToList,
                         int& tries, int originX, int originY);
    // Classifies the glyph of the bound view: the working symbol, valid
    // until the next call.
    const TOcrSymbol& Classify(CGlyphFeatures& extractor, const CRect& box);
    // Records the box as one unread symbol; 0.0.
    double AddUnrecognised(const CRect& box, TOcrSymbol& out);
    // Moves the candidates, by the region origin, into the symbol list.
    void FlushCandidates(bool keep, TOcrSymbol& out);

    // 1 (and a "." candidate) when the box is a filled square dot of the
    // image at the view's origin; -1 otherwise.
    int IsFilledSquare(const CRect& rect, const CImage& image);
    // The set pixels of the box's size at (x0, y0) of the image; pixels
    // outside the image count none.
    static int CountInk(const CImage& image, const CRect& rect, int x0, int y0);

    COcrResults& GetResults() { return m_results; }
    const COcrResults& GetResults() const { return m_results; }
    const std::vector<TOcrSymbol>& GetCandidates() const { return m_candidates; }

private:
    double SplitAndRecognize(const CRect& rect, const CImage& image, TOcrSymbol& out, int& tries, int originX,
                             int originY);
    // 1 when the features read as italic, else 0.
    int IsItalic(const CVector& features) const;
    // The view's raw pixel (x, y) from its left and top is paper.
    bool IsBlank(int x, int y) const;

    const CSVMModelData& m_data;
    CSVMTree m_tree;
    CVector m_features;
    TOcrSymbol m_working;
    std::vector<TOcrSymbol> m_candidates;
    const CImage* m_pPageImage = nullptr;
    std::int32_t m_nOriginX = 0;
    std::int32_t m_nOriginY = 0;
    COcrResults m_results;
    CNormalizedPictureInterface m_view;
    CGlyphFeatures m_extractor;
    // Where the view was last attached in its image.
    CPoint m_attachedAt;
};

// The text of an accepted label code: "_A" gives "A", the punctuation codes
// their characters; anything else is unchanged.
CString LabelToText(const CString& code);
// The column of a view (from its left) where the deepest valley from the
// top or the bottom lies, looked for around the middle.
int FindSplitColumn(CPictureInterface& view);

} // namespace ov
