#pragma once

// COcrInterpreter: turns an engine's recognised lines into score objects.
// Phrases of up to five items that match the keyword table become dynamics,
// crescendo and accelerando spans, tempo words, jumps, trills and octave
// lines; what is left of a line is grouped by the gaps between its items
// and made text. Items that became (part of) an object are marked
// (bInserted) so that they are used once. The objects are made through the
// engine's score builder at its staff cursor 0; the page store tells which
// marks the locators found already. Each engine owns one; it runs once per
// page, on the page's worker thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/ocr/OcrResults.h"

namespace ov {

class CLocPage;
class CScoreBuilder;
class CTextOcr;

class COcrInterpreter {
public:
    explicit COcrInterpreter(CTextOcr* engine);
    virtual ~COcrInterpreter() = default;

    // Every line result of the engine, in order; nothing without the
    // engine's score builder. The page store may be null (no marks found).
    void Interpret(CLocPage* page);
    void InterpretLine(TOcrLine& line, CLocPage* page);
    // Windows of 5 down to 1 items matched against the keywords; true when
    // every item of the line was used.
    bool MatchKeywordPhrases(TOcrLine& line, int anchorY, CLocPage* page);
    // Makes the keyword's object for the phrase; true for any match, also
    // when the page already holds such a mark and nothing is made. A jump
    // is made only from a phrase that stands apart (what is left of its
    // line is one phrase, not words spread under the notes as lyrics are):
    // a syllable that reads as "dc", "Fine" or "Coda" would otherwise send
    // the whole performance back.
    bool ApplyKeyword(const CString& phrase, const CRect& box, CLocPage* page, bool apart = true);

private:
    CScoreBuilder* Builder() const;

    CTextOcr* m_pEngine;
};

} // namespace ov
