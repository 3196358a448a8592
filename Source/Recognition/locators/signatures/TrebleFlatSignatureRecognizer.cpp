/*
 * Grows chains of flats from left to right over a staff's long lines, with kLevels giving the
 * rules for each place in the chain. FindInStaff tries each line as the first stem, needs a second
 * flat before a chain counts, then extends it until a level finds nothing. At each level the cheap
 * band tests come before ClassifyFlat. Candidates are written to the caller's list from index used
 * on, and the new count is returned.
 */
#include "Recognition/locators/signatures/TrebleFlatSignatureRecognizer.h"

#include "Recognition/locators/LocStave.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace ov {

namespace {

struct SLevel {
    int step;
    // The level whose line the rows must overlap (0: none).
    int overlap;
    // Applied only when the line starts more than a space and a column right of the previous one:
    // with a spacing of 20, from 22 columns on.
    std::initializer_list<TFlatTest> farOnly;
    std::initializer_list<TFlatTest> always;
    bool stemCheck;
};

// Steps go down 3 and up 4 in turn. Overlap counts levels from 1 and FindInStaff subtracts 1 from
// it, so the entries from the third on must not hold 0; the third names level 1, which is
// lines[0].
const SLevel kLevels[7] = {
    {4, 0, {}, {NotCovers(-1), Covers(1), Covers(3), Covers(5), NotCovers(7)}, true},
    {1, 0, {NotSpans(3), NotCovers(5)}, {Covers(-1), Covers(1), NotCovers(7)}, false},
    {5, 1, {}, {NotSpans(-1), NotSpans(7)}, true},
    {2, 2, {NotCovers(5)}, {Covers(-1), NotCovers(7)}, false},
    {6, 3, {NotCovers(1)}, {NotSpans(-1), NotSpans(9)}, true},
    {3, 4, {NotSpans(5)}, {NotSpans(9)}, false},
    {7, 5, {}, {NotCovers(1), NotSpans(9)}, true},
};

bool Passes(const CLocStave& stave, const CBox& line, std::initializer_list<TFlatTest> tests)
{
    return PassesFlatTests(stave, line, tests.begin(), int(tests.size()));
}

// Rows are half-open: a box ending at row 20 does not overlap one starting there.
bool LineRowsOverlap(const CBox& a, const CBox& b)
{
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

// Whether the line lies within two spaces right of the previous flat's
// line (or reaches over it from the left).
bool InWindow(const CBox& line, const CBox& previous, int s)
{
    return line.x > previous.x ? line.x < previous.x + 2 * s : previous.x < line.x + line.width;
}

} // namespace

TrebleFlatSignatureRecognizer::TrebleFlatSignatureRecognizer(CLocPage* page)
    : FlatSignatureRecognizer(page, 0)
{
}

int TrebleFlatSignatureRecognizer::FindInStaff(CLocStave& stave, TKeySigList& list, int used)
{
    const int s = stave.m_params.Spacing();
    const int lineCount = std::min(stave.m_longLineCount, int(stave.m_longLines.size()));
    const auto lineAt = [&](int index) -> const CBox& { return stave.m_longLines[std::size_t(index)]; };
    // Lines are held by decreasing left edge: visiting runs from the last
    // entry to the first.
    for (int first = lineCount - 1; first >= 0; --first) {
        const CBox& line1 = lineAt(first);
        if (!Passes(stave, line1, kLevels[0].always))
            continue;
        std::array<int, 7> lines{};
        std::array<CBox, 7> boxes{};
        lines[0] = first;
        int found = 0;
        // Level 2: up to the first line overlapping flat 1's rows.
        for (int i = first - 1; i >= 0; --i) {
            // Left edges only grow as i falls, so the first line past the window ends the search.
            const CBox& line = lineAt(i);
            if (!InWindow(line, line1, s))
                break;
            const bool far = line.x > line1.x + s + 1;
            const bool passes = BesidePreviousFlat(line, line1, s) && (!far || Passes(stave, line, kLevels[1].farOnly))
                && Passes(stave, line, kLevels[1].always);
            if (passes) {
                // The first flat is classified only once a second line has passed the band tests,
                // which spares the call for lone lines.
                boxes[0] = ClassifyFlat(stave, line1, kLevels[0].step, kLevels[0].stemCheck);
                boxes[1] = boxes[0].IsEmpty() ? CBox{} : ClassifyFlat(stave, line, kLevels[1].step, false);
                if (!boxes[0].IsEmpty() && !boxes[1].IsEmpty()) {
                    lines[1] = i;
                    found = 2;
                    break;
                }
            }
            // Tested after the line had its own try, so an overlapping line can still become the
            // second flat.
            if (LineRowsOverlap(line, line1))
                break;
        }
        if (found < 2)
            continue;
        // A level that finds no line leaves found below the next level number, which ends the
        // loop: a miss at level 3 keeps a chain of three flats.
        for (int level = 2; level < 7 && found == level; ++level) {
            const SLevel& rule = kLevels[level];
            const CBox& previous = lineAt(lines[std::size_t(level - 1)]);
            const CBox& overlap = lineAt(lines[std::size_t(rule.overlap - 1)]);
            for (int i = lines[std::size_t(level - 1)] - 1; i >= 0; --i) {
                const CBox& line = lineAt(i);
                if (!InWindow(line, previous, s))
                    break;
                if (!LineRowsOverlap(line, overlap) || !BesidePreviousFlat(line, previous, s))
                    continue;
                const bool far = line.x > previous.x + s + 1;
                if ((far && !Passes(stave, line, rule.farOnly)) || !Passes(stave, line, rule.always))
                    continue;
                const CBox box = ClassifyFlat(stave, line, rule.step, rule.stemCheck);
                if (box.IsEmpty())
                    continue;
                lines[std::size_t(level)] = i;
                boxes[std::size_t(level)] = box;
                found = level + 1;
                break;
            }
        }
        // A full list drops the candidate; the search goes on.
        if (used < 0 || used >= int(list.size()))
            continue;
        TKeySigCandidate& entry = list[std::size_t(used++)];
        entry.Set(stave.m_staffNumber, 0, kKeySigFlats, 0);
        for (int k = 0; k < found; ++k)
            entry.boxes[std::size_t(k)] = boxes[std::size_t(k)];
        entry.count = found;
    }
    return used;
}

} // namespace ov
