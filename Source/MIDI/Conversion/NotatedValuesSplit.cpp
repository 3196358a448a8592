// CNotatedValues: lengths broken into plain and dotted values at grid lines
// and split points, notes tied piece to piece, rests the same way untied.

#include "MIDI/Conversion/NotatedValues.h"

#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"

#include <algorithm>

namespace ov {

namespace {

// The value bits a length may use as a mask: 1024 (breve) down to 4.
constexpr int kSplitLowestValue = 4;
constexpr int kSplitHighestMask = 0x7FF;

// Every bit worth less than the grid cleared.
int ClearBelowGrid(int value, int grid)
{
    // Builds a mask of the bits below the grid. For a power-of-two grid the result is the grid
    // line at or before the value: 200 on a grid of 128 gives 128.
    int mask = 0;
    for (int bit = 1; bit > 0 && bit < grid; bit <<= 1)
        mask |= bit;
    return value & ~mask;
}

} // namespace

bool CNotatedValues::IsDottedForm(int value)
{
    if (value < 0)
        return false;
    if (value == 0)
        return true;
    auto bits = static_cast<unsigned>(value);
    // Trailing zeros are dropped so that the run starts at bit 0. 192 becomes 3, and 3 & 4 is 0,
    // so it passes; 160 becomes 5, and 5 & 6 is 4, so it fails. Zero has returned already, as this
    // loop would never end on it.
    while ((bits & 1u) == 0)
        bits >>= 1;
    return (bits & (bits + 1u)) == 0;
}

int CNotatedValues::RoundUpToGrid(int value, int grid)
{
    if (grid < 1 || value % grid == 0)
        return value;
    // A value between lines moves past the next line and is then cut back to it: 200 on a grid of
    // 128 becomes 328, then 256.
    return ClearBelowGrid(value + grid, grid);
}

std::vector<std::pair<int, int>> CNotatedValues::CutAtSplitPoints(int start, int length,
                                                                   const std::vector<int>* splitPoints)
{
    std::vector<std::pair<int, int>> pieces;
    int from = start;
    const long long end = static_cast<long long>(start) + length;
    if (splitPoints != nullptr) {
        for (int point : *splitPoints) {
            // Both comparisons are strict, so points at the ends, repeated points and points
            // already passed make no empty pieces. The points must ascend: start 64, length 128
            // with points 0, 64, 128, 192 gives (64, 64) and (128, 64).
            if (point > from && point < end) {
                pieces.emplace_back(from, point - from);
                from = point;
            }
        }
    }
    pieces.emplace_back(from, static_cast<int>(end - from));
    return pieces;
}

CChunk* CNotatedValues::WriteHead(int pitch, int position, int length, int voice)
{
    // Shorter than a 128th or longer than a dotted breve has no value.
    if (length < kSplitLowestValue || length > kSplitHighestMask)
        return nullptr;
    const double fraction = FractionOf(position);
    if (m_measure.IsTablature())
        return m_measure.AddTabNote(m_recorder, pitch, fraction, length, voice);
    return m_measure.AddNote(m_recorder, pitch, fraction, length, voice);
}

void CNotatedValues::Tie(CChunk* from, CChunk* to)
{
    // The cast of a null head is null as well, so callers may pass the result of a piece that
    // wrote nothing and simply get no tie.
    auto* first = dynamic_cast<CNoteChunk*>(from);
    auto* second = dynamic_cast<CNoteChunk*>(to);
    if (first != nullptr && second != nullptr)
        first->CreateTieTo(m_recorder, *second, false);
}

CNotatedValues::SHeads CNotatedValues::SplitNote(int pitch, int start, int length, int grid, int voice,
                                                 const std::vector<int>* splitPoints)
{
    // This also ends the recursion: the grid is halved on the way down, and below 1 it becomes 0
    // and nothing more is written.
    if (grid <= 0 || length <= 0)
        return {};
    // The note is divided into the part up to the first grid line, the full cells between lines
    // and the part after the last line. Start 64, length 320 on a grid of 128 gives a head of 64,
    // a middle of 256 and an empty tail.
    const int lineBefore = ClearBelowGrid(start, grid);
    const int lineAtEnd = ClearBelowGrid(start + length, grid);
    if (lineBefore == lineAtEnd)
        return SplitNoteInCell(pitch, start, length, grid, voice, splitPoints);
    struct SPiece {
        int start = 0;
        int length = 0;
        SHeads heads;
    };
    SPiece head;
    SPiece middle;
    SPiece tail;
    if (lineBefore + grid == lineAtEnd) {
        head = { start, lineAtEnd - start, {} };
    } else {
        const int firstLine = RoundUpToGrid(start, grid);
        head = { start, firstLine - start, {} };
        middle = { firstLine, lineAtEnd - firstLine, {} };
    }
    tail = { lineAtEnd, start + length - lineAtEnd, {} };
    for (SPiece* piece : { &head, &middle, &tail }) {
        if (piece->length <= 0)
            continue;
        // A middle that is not dotted needs its own path because it is a multiple of the grid, and
        // halving the grid would find the same ends again. Head and tail are shorter than a cell
        // or fill it exactly, so a finer grid can divide them.
        if (IsDottedForm(piece->length))
            piece->heads = CreateNotePieces(pitch, piece->start, piece->length, grid, voice, splitPoints);
        else if (piece == &middle)
            piece->heads = SplitAlignedNote(pitch, piece->start, piece->length, grid, voice, splitPoints);
        else
            piece->heads = SplitNote(pitch, piece->start, piece->length, grid / 2, voice, nullptr);
    }
    Tie(head.heads.last, middle.heads.first);
    Tie(middle.heads.last, tail.heads.first);
    // With no head from the middle, the two ties above did nothing, so the outer pieces are joined
    // directly.
    if (middle.heads.first == nullptr && middle.heads.last == nullptr)
        Tie(head.heads.last, tail.heads.first);
    SHeads heads;
    for (const SPiece* piece : { &head, &middle, &tail }) {
        if (heads.first == nullptr)
            heads.first = piece->heads.first;
    }
    for (const SPiece* piece : { &tail, &middle, &head }) {
        if (heads.last == nullptr)
            heads.last = piece->heads.last;
    }
    return heads;
}

CNotatedValues::SHeads CNotatedValues::SplitAlignedNote(int pitch, int start, int length, int grid, int voice,
                                                        const std::vector<int>* splitPoints)
{
    // Lying on grid lines at both ends, the piece is no nearer a value on a
    // finer grid: it is cut after its longest plain value instead.
    int plain = 1;
    // Stops at the largest power of two not above the length: for 640 it reaches 512, leaving 128
    // for the rest. The remainder is always shorter than the piece, so repeated splitting comes to
    // an end.
    while (plain <= length / 2)
        plain <<= 1;
    const SHeads first = CreateNotePieces(pitch, start, plain, grid, voice, splitPoints);
    const SHeads rest = SplitNote(pitch, start + plain, length - plain, grid, voice, nullptr);
    Tie(first.last, rest.first);
    return { first.first != nullptr ? first.first : rest.first, rest.last != nullptr ? rest.last : first.last };
}

CNotatedValues::SHeads CNotatedValues::SplitNoteInCell(int pitch, int start, int length, int grid, int voice,
                                                       const std::vector<int>* splitPoints)
{
    if (grid == 0 || length == 0)
        return {};
    // No grid line is crossed here, so just the form of the length counts. Start 0, length 80 on a
    // grid of 128 is not dotted; on the halved grid of 64 it becomes 64 and 16.
    if (IsDottedForm(length))
        return CreateNotePieces(pitch, start, length, grid, voice, splitPoints);
    return SplitNote(pitch, start, length, grid / 2, voice, nullptr);
}

CNotatedValues::SHeads CNotatedValues::CreateNotePieces(int pitch, int start, int length, int grid, int voice,
                                                        const std::vector<int>* splitPoints)
{
    SHeads heads;
    CChunk* previous = nullptr;
    for (const auto& [at, piece] : CutAtSplitPoints(start, length, splitPoints)) {
        SHeads written;
        // Cutting a dotted length can leave a piece that is not dotted: 192 from position 0 with a
        // point at 32 gives 32 and 160. The 160 goes through SplitNote without split points and,
        // on a grid of 128, becomes 96 and 64.
        if (!IsDottedForm(piece)) {
            written = SplitNote(pitch, at, piece, grid, voice, nullptr);
        } else {
            CChunk* head = WriteHead(pitch, at, piece, voice);
            written = { head, head };
        }
        // Tablature heads take no ties.
        Tie(previous, written.first);
        if (heads.first == nullptr)
            heads.first = written.first;
        previous = written.last;
    }
    heads.last = previous;
    return heads;
}

void CNotatedValues::SplitRest(int start, int length, int grid, int voice)
{
    if (grid <= 0 || length <= 0)
        return;
    // Starting from the whole-note grid, halving finds the coarsest line that divides the rest.
    // Start 128, length 320 crosses no line of 512, but on 256 it becomes 128 and 192, both
    // writable values.
    const int lineBefore = ClearBelowGrid(start, grid);
    const int lineAtEnd = ClearBelowGrid(start + length, grid);
    if (lineBefore == lineAtEnd) {
        SplitRestPiece(start, length, grid, voice);
    } else if (lineBefore + grid == lineAtEnd) {
        SplitRestPiece(start, lineAtEnd - start, grid, voice);
        SplitRestPiece(lineAtEnd, start + length - lineAtEnd, grid, voice);
    } else {
        const int firstLine = RoundUpToGrid(start, grid);
        SplitRestPiece(start, firstLine - start, grid, voice);
        SplitRestPiece(firstLine, lineAtEnd - firstLine, grid, voice);
        SplitRestPiece(lineAtEnd, start + length - lineAtEnd, grid, voice);
    }
}

void CNotatedValues::SplitRestPiece(int start, int length, int grid, int voice)
{
    if (length <= 0 || grid <= 0)
        return;
    if (IsDottedForm(length))
        CreateRestPieces(start, length, grid, voice);
    else
        SplitRest(start, length, grid / 2, voice);
}

void CNotatedValues::CreateRestPieces(int start, int length, int grid, int voice)
{
    // Rests take their split points from the member, so they also break at the event times
    // ConvertVoice gathered for the voice.
    for (const auto& [at, piece] : CutAtSplitPoints(start, length, &m_splitPoints)) {
        if (!IsDottedForm(piece))
            SplitRest(at, piece, grid, voice);
        else if (piece >= kSplitLowestValue && piece <= kSplitHighestMask)
            m_measure.AddRest(m_recorder, FractionOf(at), piece, voice);
    }
}

} // namespace ov
