#pragma once

// COcrInterpreter: turns an engine's recognised lines into score objects.
// Phrases of up to five items that match the keyword table become dynamics,
// crescendo and accelerando spans, tempo words, jumps, trills and octave
// lines; what is left of a line is grouped by the gaps between its items
// and made text. Items that became (part of) an object are marked
// (bInserted) so that they are used once. Each engine owns one; it runs once
// per page, on the page's worker thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/ocr/OcrResults.h"

namespace ov {

class CTextOcr;
class IOcrScoreTarget;

class COcrInterpreter {
public:
    explicit COcrInterpreter(CTextOcr* engine);
    virtual ~COcrInterpreter() = default;

    // Every line result of the engine, in order.
    void Interpret(IOcrScoreTarget& target);
    void InterpretLine(TOcrLine& line, IOcrScoreTarget& target);
    // Windows of 5 down to 1 items matched against the keywords; true when
    // every item of the line was used.
    bool MatchKeywordPhrases(TOcrLine& line, int anchorY, IOcrScoreTarget& target);
    // Makes the keyword's object for the phrase; true for any match, also
    // when the page already holds such a mark and nothing is made.
    bool ApplyKeyword(const CString& phrase, const CRect& box, IOcrScoreTarget& target);

private:
    CTextOcr* m_pEngine;
};

} // namespace ov
