#include "Recognition/networks/TextSymbolRecognizer.h"

#include "Recognition/networks/ClassCodes.h"
#include "Recognition/networks/LearnedNet.h"
#include "Recognition/networks/TextLine.h"
#include "Recognition/networks/TextSymbols.h"

#include <algorithm>
#include <cstdlib>
#include <list>

namespace ov::tarvix {

namespace {

// A speck of the scan is far smaller than the letters of the line it lies
// in: no side above an eighth of the line's x-height, where a full stop,
// the dot of an i or a diaeresis mark takes about a quarter.
constexpr int kSpeckSidesPerXHeight = 8;

bool IsSpeckOf(const ComplexSymbolData& symbol, const TextLine& line)
{
    return kSpeckSidesPerXHeight * std::max(symbol.width, symbol.height) <= line.Base() - line.Middle();
}

// A full stop stands on the base line: its bottom row is that of the
// letters and digits beside it that stop at the base line, within an eighth
// of their height (at least two rows; full stops of clean print lie within
// a tenth). A dot left above the letters (an i's dot that was not joined,
// its stem read into a neighbour) or hanging between the lines (a speck of
// the scan) is no character.
constexpr int kLeastBaseSlack = 2;
constexpr int kBaseSlackPerHeight = 8;
// Letters whose foot goes below the base line in some faces (J, Q, f) and
// the descending ones show no base line.
bool ShowsBaseLine(int code)
{
    return IsAlphanumericCode(code) && !HasDescender(code) && !CodeIn(code, {CharacterCode('J'), CharacterCode('Q'), CharacterCode('f')});
}

// The nearest symbol showing the base line on one side of the dot, in reach
// (two of its heights) and near its rows; null for none.
const ComplexSymbolData* BaseNeighbour(const std::vector<std::shared_ptr<ComplexSymbolData>>& symbols, std::size_t start,
                                       const ComplexSymbolData& dot, bool left)
{
    const ComplexSymbolData* nearest = nullptr;
    int nearestGap = 0;
    for (std::size_t i = start; i < symbols.size(); ++i) {
        const ComplexSymbolData& n = *symbols[i];
        if (&n == &dot || !ShowsBaseLine(Code(n)) || (left ? n.x >= dot.x : n.x <= dot.x))
            continue;
        const int gap = left ? dot.x - RightColumn(n) : n.x - RightColumn(dot);
        if (gap > 2 * n.height || n.y > BottomRow(dot) + n.height / 2 || BottomRow(n) < dot.y - n.height)
            continue;
        if (nearest == nullptr || gap < nearestGap) {
            nearest = &n;
            nearestGap = gap;
        }
    }
    return nearest;
}

// Whether letters beside the mark show a base line (judged) and the one it
// stands on, if any.
struct BaseLineFit {
    bool judged = false;
    const ComplexSymbolData* standsOn = nullptr;
};

BaseLineFit FitToBaseLine(const std::vector<std::shared_ptr<ComplexSymbolData>>& symbols, std::size_t start,
                          const ComplexSymbolData& mark)
{
    BaseLineFit fit;
    for (const bool left : {true, false}) {
        const ComplexSymbolData* n = BaseNeighbour(symbols, start, mark, left);
        if (n == nullptr)
            continue;
        fit.judged = true;
        if (std::abs(BottomRow(mark) - BottomRow(*n)) <= std::max(kLeastBaseSlack, n->height / kBaseSlackPerHeight)) {
            fit.standsOn = n;
            break;
        }
    }
    return fit;
}

// An asterisk stands at the top of the letters; a mark on the base line no
// more than half their height that reads as one is a full stop that the
// scan's blur made round.
bool IsRoundFullStop(const ComplexSymbolData& mark, const BaseLineFit& fit)
{
    return Code(mark) == CharacterCode('*') && fit.standsOn != nullptr && 2 * std::max(mark.width, mark.height) <= fit.standsOn->height;
}

// Puts the full stop first among the candidates (the network's own
// probability for it when it ranked it).
void ReadAsFullStop(ComplexSymbolData& mark)
{
    auto& candidates = mark.candidates;
    const auto stop = std::find_if(candidates.begin(), candidates.end(), [](const SymbolCandidate& c) { return c.code == CharacterCode('.'); });
    if (stop != candidates.end())
        std::rotate(candidates.begin(), stop, stop + 1);
    else
        candidates.front().code = CharacterCode('.');
}

} // namespace

TextSymbolRecognizer::TextSymbolRecognizer(std::shared_ptr<Image> image, const Rect& rect, LearnedNet& network,
                                           const std::vector<std::shared_ptr<VerObject>>& objects,
                                           std::vector<Symbol>& output, int candidateCount, void* context)
    : RecogTask(std::move(image), context),
      m_rect(rect),
      m_network(network),
      m_objects(objects),
      m_output(output),
      m_candidateCount(static_cast<std::size_t>(std::clamp(candidateCount, 1, std::max(1, network.GetOutputCount()))))
{
}

bool TextSymbolRecognizer::Run()
{
    const std::size_t start = m_output.size();
    ArrangeInLines(CollectSymbols());
    ResolveSymbols(start);
    SettleDots(start);
    SweepSmallBoxes(start);
    return true;
}

TextSymbolRecognizer::Symbol TextSymbolRecognizer::Classify(const Rect& box)
{
    auto symbol = std::make_shared<ComplexSymbolData>();
    symbol->x = box.x;
    symbol->y = box.y;
    symbol->width = box.width;
    symbol->height = box.height;
    symbol->candidates.resize(m_candidateCount);
    if (m_image)
        m_network.ClassifyAll(*m_image, *symbol);
    return symbol;
}

std::vector<TextSymbolRecognizer::Symbol> TextSymbolRecognizer::CollectSymbols()
{
    std::vector<Symbol> symbols;
    const int right = m_rect.x + m_rect.width - 1;
    const int bottom = m_rect.y + m_rect.height - 1;
    for (const std::shared_ptr<VerObject>& object : m_objects) {
        const Rect box = object->GetBoundingBox();
        // An object touching the rectangle's border is cut by it.
        if (box.x > m_rect.x && box.y > m_rect.y && box.x + box.width - 1 < right && box.y + box.height - 1 < bottom)
            symbols.push_back(Classify(box));
    }
    return symbols;
}

void TextSymbolRecognizer::ArrangeInLines(const std::vector<Symbol>& symbols)
{
    std::list<TextLine> lines;
    std::vector<Symbol> loose;
    for (const Symbol& symbol : symbols) {
        if (Probability(*symbol) > 0.95f && IsAlphanumericCode(Code(*symbol))) {
            const bool taken = std::any_of(lines.begin(), lines.end(),
                                           [&](TextLine& line) { return line.TryAdd(symbol); });
            if (!taken)
                lines.emplace_back(symbol);
        } else {
            loose.push_back(symbol);
        }
    }
    // A loose symbol beyond a line's reach may come within it once symbols
    // met after it have widened the line (a capital J read below 0.95 is
    // met before its full stop, which joins the line first), so those that
    // fit no line are offered again until a pass attaches none. Specks join
    // no line: read alone, a speck is a full stop.
    bool attached = true;
    while (attached) {
        attached = false;
        std::vector<Symbol> unplaced;
        for (const Symbol& symbol : loose) {
            const ComplexSymbolData& s = *symbol;
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const TextLine& candidate) {
                return !IsSpeckOf(s, candidate) && s.x - candidate.Widest() < candidate.Right() &&
                       candidate.Left() < s.x + s.width + candidate.Widest() && s.y < candidate.Bottom() &&
                       candidate.Top() < s.y + s.height;
            });
            if (line == lines.end()) {
                unplaced.push_back(symbol);
            } else {
                line->Insert(symbol);
                attached = true;
            }
        }
        loose.swap(unplaced);
    }
    for (TextLine& line : lines) {
        line.RemoveContainedMarks();
        m_output.insert(m_output.end(), line.Symbols().begin(), line.Symbols().end());
    }
}

void TextSymbolRecognizer::SettleDots(std::size_t start)
{
    std::vector<Symbol> kept(m_output.begin(), m_output.begin() + static_cast<std::ptrdiff_t>(start));
    for (std::size_t i = start; i < m_output.size(); ++i) {
        ComplexSymbolData& mark = *m_output[i];
        if (Code(mark) != CharacterCode('.') && Code(mark) != CharacterCode('*')) {
            kept.push_back(m_output[i]);
            continue;
        }
        const BaseLineFit fit = FitToBaseLine(m_output, start, mark);
        if (IsRoundFullStop(mark, fit))
            ReadAsFullStop(mark);
        else if (Code(mark) == CharacterCode('.') && fit.judged && fit.standsOn == nullptr)
            continue;
        kept.push_back(m_output[i]);
    }
    m_output.swap(kept);
}

void TextSymbolRecognizer::SweepSmallBoxes(std::size_t start)
{
    const auto small = [](const Symbol& symbol) {
        const int code = Code(*symbol);
        return symbol->width <= 4 && symbol->height <= 4 && code != 8 && code != 13 && code != 15 && code != 65;
    };
    m_output.erase(std::remove_if(m_output.begin() + static_cast<std::ptrdiff_t>(start), m_output.end(), small),
                   m_output.end());
}

} // namespace ov::tarvix
