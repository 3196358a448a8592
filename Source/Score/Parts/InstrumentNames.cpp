#include "Score/Parts/InstrumentNames.h"

#include "MIDI/GmProgramNames.h"
#include "Mac/MacMFC/NotImplemented.h"

#include <iterator>

namespace ov {

namespace {

// A set whose names are a run of strings: number n in [first, first +
// count) has string firstString + n - first.
struct SNameSetRange {
    int set;
    UINT firstString;
    int firstNumber;
    int count;
};

constexpr SNameSetRange kInstrumentNameRanges[] = {
    { 0, 22001, 0, 128 }, { 1, 22129, 0, 128 }, { 2, 22001, 0, 128 }, { 3, 22001, 0, 128 },
    { 8, 22301, 35, 47 }, { 9, 22301, 35, 47 }, { 10, 22301, 35, 47 },
};

constexpr int kSynthesizerSet = 5;
constexpr int kCustomSet = 6;

CString InstrumentFallbackName(int number)
{
    CString name;
    name.Format(" - %u - ", static_cast<unsigned>(number) + 1u);
    return name;
}

} // namespace

CString GetInstrumentName(int number, int nameSet)
{
    if (nameSet == kCustomSet) {
        NotImplementedWarn("GetInstrumentName: the custom name table", __FILE__, __LINE__);
        return CString();
    }
    if (nameSet == kSynthesizerSet) {
        // The number comes from file data: outside the table it gets the
        // fallback name.
        if (number < 0 || number >= kGmProgramCount)
            return InstrumentFallbackName(number);
        return CString(GetGmProgramNames()[static_cast<size_t>(number)]);
    }
    for (const SNameSetRange& range : kInstrumentNameRanges) {
        if (range.set == nameSet && number >= range.firstNumber && number < range.firstNumber + range.count) {
            CString name;
            name.LoadString(range.firstString + static_cast<UINT>(number - range.firstNumber));
            if (!name.IsEmpty())
                return name;
        }
    }
    return InstrumentFallbackName(number);
}

} // namespace ov
