/*
 * Answers recognition questions from a fixed glyph table, so that code asking a network can run
 * with known results. Each override only picks the network it stands for and passes the rectangle
 * to Answer, which searches m_glyphs and appends to m_log. Glyphs must be listed before the
 * questions are asked, and the log keeps the questions in call order.
 */
#include "Recognition/TableTarvix.h"

#include <sstream>

namespace ov::test {

using tarvix::NetworkId;
using tarvix::Rect;
using tarvix::SymbolData;

SymbolData CTableTarvix::Answer(NetworkId network, const Rect& rect)
{
    SymbolData result;
    // Linear search in table order, so where two glyphs of one network lie close together their
    // order decides.
    for (const STableGlyph& glyph : m_glyphs) {
        // The right and bottom edges are exclusive: a rectangle with x 10 and width 5 holds
        // centres 10 to 14, so rectangles side by side never share a glyph.
        if (glyph.network == network && glyph.x >= rect.x && glyph.x < rect.x + rect.width && glyph.y >= rect.y
            && glyph.y < rect.y + rect.height) {
            // The answer carries the question's rectangle, not the glyph's centre.
            result = {rect.x, rect.y, rect.width, rect.height, glyph.code, 1.0f};
            break;
        }
    }
    std::ostringstream line;
    line << tarvix::GetNetworkInfo(network).name << " [" << rect.x << ' ' << rect.y << ' ' << rect.width << ' '
         << rect.height << "] -> " << result.code;
    // Logged after the search, so misses are recorded too.
    m_log.push_back(line.str());
    return result;
}

SymbolData CTableTarvix::RecognizeDot(const Rect& rect)
{
    return Answer(NetworkId::Dot, rect);
}

SymbolData CTableTarvix::RecognizeFlag(const Rect& rect)
{
    return Answer(NetworkId::Flag, rect);
}

SymbolData CTableTarvix::RecognizeNotehead(const Rect& rect)
{
    return Answer(NetworkId::Noteheads, rect);
}

SymbolData CTableTarvix::RecognizePedal(const Rect& rect)
{
    return Answer(NetworkId::Pedals, rect);
}

SymbolData CTableTarvix::RecognizeRest(const Rect& rect)
{
    return Answer(NetworkId::Rests, rect);
}

SymbolData CTableTarvix::RecognizeSemicircleTimeSign(const Rect& rect)
{
    return Answer(NetworkId::SemicircleTimeSign, rect);
}

SymbolData CTableTarvix::RecognizeShortTie(const Rect& rect)
{
    return Answer(NetworkId::ShortTie, rect);
}

SymbolData CTableTarvix::RecognizeSimileMark(const Rect& rect)
{
    return Answer(NetworkId::SimileMark, rect);
}

SymbolData CTableTarvix::RecognizeSingleDigit(const Rect& rect)
{
    return Answer(NetworkId::SingleDigits, rect);
}

// Separate from Noteheads: a glyph listed for one is not found by the other.
SymbolData CTableTarvix::RecognizeSolidNotehead(const Rect& rect)
{
    return Answer(NetworkId::SolidNoteheads, rect);
}

SymbolData CTableTarvix::RecognizeStemMiddle(const Rect& rect)
{
    return Answer(NetworkId::StemMiddles, rect);
}

SymbolData CTableTarvix::RecognizeStemNoteOnLine(const Rect& rect)
{
    return Answer(NetworkId::StemNotesLines, rect);
}

SymbolData CTableTarvix::RecognizeStemNoteOnSpace(const Rect& rect)
{
    return Answer(NetworkId::StemNotesSpaces, rect);
}

SymbolData CTableTarvix::RecognizeTimeSignNumber(const Rect& rect)
{
    return Answer(NetworkId::TimeSignNumbers, rect);
}

SymbolData CTableTarvix::RecognizeTrill(const Rect& rect)
{
    return Answer(NetworkId::Trill, rect);
}

SymbolData CTableTarvix::RecognizeWholeNote(const Rect& rect)
{
    return Answer(NetworkId::WholeNotes, rect);
}

SymbolData CTableTarvix::RecognizeWholeNoteOnLine(const Rect& rect)
{
    return Answer(NetworkId::WholeNotesOnLine, rect);
}

SymbolData CTableTarvix::RecognizeWholeNoteOnSpace(const Rect& rect)
{
    return Answer(NetworkId::WholeNotesOnSpace, rect);
}

// The pointer is set even on a miss; callers must look at the code.
std::shared_ptr<SymbolData> CTableTarvix::RecognizeMusicalSymbol(const Rect& rect)
{
    return std::make_shared<SymbolData>(Answer(NetworkId::MusicalSymbols, rect));
}

// All is compared like any other network, not as a wildcard. It is also STableGlyph's default, so
// a glyph listed without a network answers only here.
std::shared_ptr<SymbolData> CTableTarvix::RecognizeCharacter(const Rect& rect)
{
    return std::make_shared<SymbolData>(Answer(NetworkId::All, rect));
}

} // namespace ov::test
