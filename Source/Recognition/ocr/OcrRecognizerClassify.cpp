// The recogniser's classification: the tree's code, the range test, the
// code's text and the italic test.

#include "Recognition/ocr/OcrRecognizer.h"

#include "Recognition/ocr/SVMModelData.h"

#include <cstring>

namespace ov {

namespace {

// The punctuation codes ("s" and a letter) and their characters.
struct TPunctuation {
    char letter;
    const char* text;
};
constexpr TPunctuation kPunctuation[] = {
    {'a', "'"}, {'c', ","}, {'d', "."}, {'e', "!"}, {'f', "%"}, {'h', "#"}, {'i', ":"}, {'j', ";"},
    {'l', "("}, {'m', "-"}, {'n', "&"}, {'q', "?"}, {'r', ")"}, {'s', "/"}, {'t', "="},
};

constexpr char kReject = '*';
constexpr unsigned char kSharpS = 0xA7;
// Index of the one feature that IsItalic leaves out of its sum.
constexpr int kItalicSkipped = 146;

} // namespace

// Codes of two bytes are translated: "_A" gives "A" and "sc" gives a comma. An "s" code missing
// from the table comes back as it is.
CString LabelToText(const CString& code)
{
    if (code.GetLength() == 2 && code[0] == '_')
        return code.Mid(1);
    if (code.GetLength() == 2 && code[0] == 's') {
        for (const TPunctuation& punctuation : kPunctuation) {
            if (code[1] == punctuation.letter)
                return punctuation.text;
        }
    }
    return code;
}

const TOcrSymbol& COcrRecognizer::Classify(CGlyphFeatures& extractor, const CRect& box)
{
    int width = 0;
    int height = 0;
    extractor.FillVector(kGlyphFeatures, m_features, width, height);
    CString code = m_tree.Classify(m_features);
    // Keeps the code from being empty, since its first byte is read below.
    if (code.IsEmpty())
        code = "*";
    m_working.Recognized = code;
    // This letter is accepted without the range test. The cast is needed because a signed char
    // would hold 0xA7 as a negative number.
    if (code.GetLength() == 1 && static_cast<unsigned char>(code[0]) == kSharpS) {
        m_working.rect = box;
        m_working.Group = 1;
        m_working.Alternative = "";
        // No italic test runs for it; the last glyph's mark must not stay.
        m_working.iItalic = 0;
        return m_working;
    }
    if (code[0] == kReject) {
        m_working.Group = -1;
    } else {
        // A code of one byte has no prefix, so 0 is passed in its place.
        const bool outside = code.GetLength() == 1 ? IsOutsideClassRanges(m_features, 0, code[0], m_data)
                                                   : IsOutsideClassRanges(m_features, code[0], code[1], m_data);
        if (outside) {
            // Marks the answer as refused but keeps the code: "_l" becomes "*_l", which is split
            // below into the text "*" and the alternative "_l". JoinWord searches that alternative
            // for comma-like strokes.
            m_working.Recognized = CString(kReject) + code;
            m_working.Group = -2;
        }
    }
    if (!m_working.Recognized.IsEmpty() && m_working.Recognized[0] == kReject) {
        m_working.Alternative = m_working.Recognized.Mid(1);
        m_working.Recognized = "*";
        m_working.rect = box;
        return m_working;
    }
    m_working.Recognized = LabelToText(code);
    m_working.rect = box;
    m_working.Group = 1;
    m_working.Alternative = "";
    m_working.iItalic = IsItalic(m_features);
    return m_working;
}

// A linear decision: each feature is raised by 1, scaled and weighted, and the sum is held against
// the bias. A sum equal to the bias counts as italic; without scales or weights the answer is 0.
int COcrRecognizer::IsItalic(const CVector& features) const
{
    const double* scales = m_data.GetItalicScales();
    const double* weights = m_data.GetItalicWeights();
    if (scales == nullptr || weights == nullptr)
        return 0;
    double sum = 0.0;
    // Runs apart from i because the model has no entry for the skipped feature: feature 147 uses
    // weight 146.
    int k = 0;
    for (int i = 0; i < kGlyphFeatures; ++i) {
        if (i == kItalicSkipped)
            continue;
        sum += weights[k] * ((features.GetAt(i) + 1.0) * scales[k]);
        ++k;
    }
    return sum - m_data.GetItalicBias() >= 0.0 ? 1 : 0;
}

} // namespace ov
