#include "Score/Spans/SpanPieces.h"

#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <climits>

namespace ov {

std::vector<CLongChunk*> GatherSpanPieces(std::vector<CLongChunk*>& old, const CStaff* staff, CMeasure* first,
                                          const CMeasure* last, const std::function<CLongChunk*(DWORD)>& make)
{
    std::vector<CLongChunk*> pieces;
    if (first == nullptr || last == nullptr)
        return pieces;
    const CPart* part = staff != nullptr ? staff->GetPart() : nullptr;
    CSystemManager* idSource = part != nullptr ? part->GetSystemManager() : nullptr;
    // The measures are counted first: the list is made once, and only a
    // span whose end lies before its start notes which pieces are new.
    std::size_t count = 0;
    bool reached = false;
    for (const CMeasure* measure = first; measure != nullptr && !reached; measure = measure->GetNext()) {
        ++count;
        reached = measure == last;
    }
    pieces.reserve(count);
    std::vector<CLongChunk*> made;
    for (CMeasure* measure = first; measure != nullptr; measure = measure->GetNext()) {
        const auto reused = std::find_if(old.begin(), old.end(),
                                         [measure](const CLongChunk* piece) { return piece->GetMeasure() == measure; });
        if (reused != old.end()) {
            pieces.push_back(*reused);
            old.erase(reused);
        } else if (idSource != nullptr) {
            if (CLongChunk* piece = make(idSource->NewId())) {
                piece->PlaceInMeasure(measure);
                pieces.push_back(piece);
                if (!reached)
                    made.push_back(piece);
            }
        }
        if (measure == last)
            break;
    }
    if (!reached) {
        // The second object lies before the first: no piece stands. The
        // pieces just made go; the kept ones go back to the caller's list.
        for (CLongChunk* piece : pieces) {
            if (std::find(made.begin(), made.end(), piece) == made.end())
                old.push_back(piece);
        }
        for (CLongChunk* piece : made)
            delete piece;
        pieces.clear();
    }
    return pieces;
}

int LaySpanPiecesEndToEnd(const std::vector<CLongChunk*>& pieces, int firstStartX, int lastEndX)
{
    if (pieces.empty())
        return 0;
    const std::size_t count = pieces.size();
    // Every piece runs from 0 to its measure's width but the first, which
    // starts at firstStartX, and the last, which ends at lastEndX.
    const auto startOf = [firstStartX](std::size_t index) { return index == 0 ? firstStartX : 0; };
    const auto endOf = [&pieces, count, lastEndX](std::size_t index) {
        if (index + 1 == count)
            return lastEndX;
        const CMeasure* measure = pieces[index]->GetMeasure();
        return measure != nullptr ? measure->GetWidth() : 0;
    };
    // Widths come from the file: the sums run in 64 bits and are held to
    // what a length can hold.
    const auto held = [](long long length) { return static_cast<int>(std::clamp<long long>(length, INT_MIN, INT_MAX)); };
    long long total = 0;
    for (std::size_t index = 0; index < count; ++index)
        total += static_cast<long long>(endOf(index)) - startOf(index);
    long long before = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const int start = startOf(index);
        const int end = endOf(index);
        const long long width = static_cast<long long>(end) - start;
        pieces[index]->SetGeometry(start, end, held(before), held(total - before - width));
        before += width;
    }
    return held(total);
}

} // namespace ov
