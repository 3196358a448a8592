#pragma once

// The locator suites' network engine: every recognise operation answers
// from a table of glyphs, each a network, a centre on the page and a class
// code. A question whose rectangle holds a listed glyph's centre for that
// network gets the glyph's code (the first listed wins) with confidence 1;
// any other question gets the all-zero answer of an unloaded network. Each
// question is logged ("Notehead [x y w h] -> 169").

#include "Recognition/networks/Tarvix.h"
#include "Recognition/networks/TarvixNet.h"

#include <string>
#include <vector>

namespace ov::test {

struct STableGlyph {
    tarvix::NetworkId network = tarvix::NetworkId::All;
    int x = 0;
    int y = 0;
    int code = 0;
};

class CTableTarvix : public tarvix::Tarvix {
public:
    std::vector<STableGlyph> m_glyphs;
    std::vector<std::string> m_log;

    tarvix::SymbolData RecognizeDot(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeFlag(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeNotehead(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizePedal(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeRest(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeSemicircleTimeSign(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeShortTie(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeSimileMark(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeSingleDigit(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeSolidNotehead(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeStemMiddle(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeStemNoteOnLine(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeStemNoteOnSpace(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeTimeSignNumber(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeTrill(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeWholeNote(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeWholeNoteOnLine(const tarvix::Rect& rect) override;
    tarvix::SymbolData RecognizeWholeNoteOnSpace(const tarvix::Rect& rect) override;
    std::shared_ptr<tarvix::SymbolData> RecognizeMusicalSymbol(const tarvix::Rect& rect) override;
    std::shared_ptr<tarvix::SymbolData> RecognizeCharacter(const tarvix::Rect& rect) override;

    // The answer of one network for a rectangle, logged.
    tarvix::SymbolData Answer(tarvix::NetworkId network, const tarvix::Rect& rect);
};

} // namespace ov::test
