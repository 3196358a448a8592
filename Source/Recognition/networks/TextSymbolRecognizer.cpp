#include "Recognition/networks/TextSymbolRecognizer.h"

#include "Recognition/networks/ClassCodes.h"
#include "Recognition/networks/LearnedNet.h"
#include "Recognition/networks/TextLine.h"
#include "Recognition/networks/TextSymbols.h"

#include <algorithm>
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
