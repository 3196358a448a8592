// CENFOldRecord: the head and the version-dependent bodies of old records.

#include "Score/OldFiles/ENFOldRecord.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace ov {

namespace {

constexpr int kOldRecordUnitsPerInch = 9144;
// The sizes add up to 20 bytes, so with the two bytes before them and the two after them the
// values of a chord begin at byte 24 of the packed record.
constexpr int kOldChordTextSizes[] = { 4, 6, 10 };

bool OldKindIs(DWORD kind, std::initializer_list<DWORD> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

CENFOldRecord::CENFOldRecord(CENFReader& reader) : m_reader(reader), m_version(reader.GetVersion()) {}

int CENFOldRecord::Byte()
{
    BYTE value = 0;
    m_reader.ReadBigEndian(&value, 1);
    return value;
}

// Unsigned, so 0xFFFF arrives as 65535; SignedWord reads the same two bytes as -1. The choice
// matters for coordinates and for the voice.
int CENFOldRecord::Word()
{
    WORD value = 0;
    m_reader.ReadBigEndian(&value, 2);
    return value;
}

int CENFOldRecord::SignedWord()
{
    short value = 0;
    m_reader.ReadBigEndian(&value, 2);
    return value;
}

int CENFOldRecord::Scaled(int value, int resolution) const
{
    // Multiplying before dividing keeps the fraction until the final truncation: 36 dots at 72 per
    // inch give 36 * 9144 / 72 = 4572. Even the largest word, 65535, stays within a 32-bit int
    // when multiplied by 9144.
    return value * kOldRecordUnitsPerInch / resolution;
}

void CENFOldRecord::Skip(int bytes)
{
    m_reader.Skip(bytes);
}

int CENFOldRecord::Read(int resolution)
{
    // Scaled divides by the resolution, so zero or less marks the reader corrupt before any byte
    // of the record is consumed.
    if (resolution <= 0) {
        m_reader.SetCorrupt();
        return 0;
    }
    // The head must come first: its kind selects the body, and an old slur body compares its
    // points with the head's rectangle.
    ReadHead(resolution);
    ReadBody(resolution);
    return count;
}

void CENFOldRecord::ReadHead(int resolution)
{
    m_reader.ReadBigEndian(&kind, 4);
    if (m_version >= 285) {
        count = Byte();
        flags = Byte();
        originX = Scaled(SignedWord(), resolution);
    } else {
        flags = 0;
        // Only the low seven bits count here, so 0x85 gives 5. With flags forced to 0, IsHidden is
        // false for these versions.
        count = Byte() & 0x7F;
        originX = Byte();
    }
    // The big-endian read leaves the fourth character of the kind in the low byte. Kinds ending in
    // '^' or '~' store no rectangle, and reading one for them would shift all that follows by
    // eight bytes.
    const auto last = static_cast<char>(kind & 0xFF);
    if (last != '^' && last != '~') {
        rect.left = Scaled(SignedWord(), resolution);
        rect.top = Scaled(SignedWord(), resolution);
        rect.right = Scaled(SignedWord(), resolution);
        rect.bottom = Scaled(SignedWord(), resolution);
    }
}

void CENFOldRecord::ReadTrailingVoice(WORD firstVersion)
{
    // Below the threshold no bytes are consumed, and -1 is set explicitly because the field's
    // default of 0 would name a voice.
    voice = m_version >= firstVersion ? SignedWord() : -1;
}

// Each branch has to consume exactly the bytes its kind has in the file's version, skipped ones
// included, since the next record is read from wherever this one stops. A kind without a branch
// consumes nothing beyond its head.
void CENFOldRecord::ReadBody(int resolution)
{
    if (OldKindIs(kind, { MakeKind("acct"), MakeKind("all8"), MakeKind("cres"), MakeKind("ritt") })) {
        ReadSpanBody();
    } else if (OldKindIs(kind, { MakeKind("acc^"), MakeKind("all^"), MakeKind("cre^"), MakeKind("rit^") })) {
        ReadSpanPieceBody();
    } else if (kind == MakeKind("arpg")) {
        spanId = Word();
        paramA = Byte();
        paramB = Byte();
        otherHand = Byte();
        if (m_version >= 299)
            arpeggioKind = Byte();
    } else if (kind == MakeKind("barl")) {
        Skip(4);
        value = Byte();
        Skip(1);
        // EndingMask takes the first ending from the low four bits of number and the count of
        // endings from number2.
        number = Byte();
        number2 = Byte();
    } else if (kind == MakeKind("beam")) {
        spanId = Word();
        Skip(2);
        if (m_version >= 280) {
            paramA = Scaled(Word(), resolution);
            paramB = Scaled(Word(), resolution);
        }
    } else if (OldKindIs(kind, { MakeKind("bea~") })) {
        spanId = Word();
        Skip(2);
    } else if (OldKindIs(kind, { MakeKind("bowg"), MakeKind("brth"), MakeKind("fing"), MakeKind("pedl") })) {
        value = Byte();
    } else if (OldKindIs(kind, { MakeKind("clef"), MakeKind("dyns"), MakeKind("repe") })) {
        // A clef's byte is kept whole: ClefKind masks off bit 7, which IsMidMeasureClef tests.
        value = Byte();
        Skip(1);
    } else if (kind == MakeKind("dyn-")) {
        Skip(3);
        if (m_version >= 290)
            Skip(1);
        ReadTrailingVoice(291);
    } else if (kind == MakeKind("dyna")) {
        spanId = Word();
        value = Byte();
        if (m_version >= 290)
            Skip(1);
        ReadTrailingVoice(291);
    } else if (OldKindIs(kind, { MakeKind("grcn"), MakeKind("vrte") })) {
        Skip(6);
        // Older records hold no offset; the 0 put in its place is one that
        // CENFOldTextPool::FindBlock refuses.
        poolOffset = m_version >= 266 ? Word() : 0;
    } else if (kind == MakeKind("guch")) {
        ReadChordBody();
    } else if (kind == MakeKind("kysg")) {
        Skip(4);
        keyKind = Byte() == 16 ? 128 : 32;
        number = Byte();
        Skip(1);
    } else if (kind == MakeKind("not~")) {
        ReadNoteBody();
    } else if (OldKindIs(kind, { MakeKind("ped^"), MakeKind("ped~") })) {
        ReadPedalBody(resolution);
    } else if (kind == MakeKind("pedd")) {
        spanId = Word();
        extent = m_version >= 275 ? Word() : Byte();
        value = Byte();
    } else if (OldKindIs(kind, { MakeKind("rept"), MakeKind("rep-") })) {
        Skip(3);
    } else if (OldKindIs(kind, { MakeKind("slur"), MakeKind("slu-"), MakeKind("tieb"), MakeKind("tie-") })) {
        ReadSlurBody(resolution);
    } else if (kind == MakeKind("stem")) {
        ReadStemBody();
    } else if (kind == MakeKind("temk")) {
        paramA = Word();
        paramB = Word();
    } else if (kind == MakeKind("temp")) {
        value = Byte();
        Skip(1);
        if (m_version >= 290)
            Skip(4);
    } else if (kind == MakeKind("text")) {
        poolOffset = Word();
        Skip(2);
    } else if (kind == MakeKind("tmsg")) {
        Skip(2);
        number = Byte();
        number2 = Byte();
    } else if (kind == MakeKind("tri-")) {
        Skip(3);
        ReadTrailingVoice(291);
    } else if (kind == MakeKind("tril")) {
        spanId = Word();
        // Kind() translates this code into the trill kind.
        value = Byte();
        if (m_version >= 292)
            Skip(1);
        ReadTrailingVoice(291);
    } else if (kind == MakeKind("tupl")) {
        spanId = Word();
        Skip(2);
        if (m_version >= 280)
            Skip(4);
        // These two bytes are the n and m that TupletText formats.
        paramA = Byte();
        paramB = Byte();
        Skip(4);
    } else if (kind == MakeKind("tup~")) {
        spanId = Word();
        Skip(6);
    }
}

// The length grows with the version: a 'cres' body takes 5 bytes at version 277 and 10 at version
// 291, where value is a word and two skipped bytes and a voice follow.
void CENFOldRecord::ReadSpanBody()
{
    spanId = Word();
    extent = Word();
    value = m_version >= 278 ? Word() : Byte();
    if (OldKindIs(kind, { MakeKind("cres"), MakeKind("acct") }) && m_version >= 290)
        Skip(2);
    if (kind == MakeKind("ritt") && m_version >= 297)
        Skip(2);
    if (OldKindIs(kind, { MakeKind("cres"), MakeKind("all8") }))
        ReadTrailingVoice(291);
    else
        voice = -1;
}

// Only the voice is kept. The skips follow the version, so a 'cre^' body takes 7 bytes at version
// 277, 6 at 278, 8 at 284, 10 at 290 and 12 at 291.
void CENFOldRecord::ReadSpanPieceBody()
{
    Skip(6);
    if (m_version < 278)
        Skip(1);
    if (m_version >= 284)
        Skip(2);
    if (OldKindIs(kind, { MakeKind("cre^"), MakeKind("acc^") }) && m_version >= 290)
        Skip(2);
    if (kind == MakeKind("rit^") && m_version >= 297)
        Skip(2);
    if (OldKindIs(kind, { MakeKind("cre^"), MakeKind("all^") }))
        ReadTrailingVoice(291);
    else
        voice = -1;
}

void CENFOldRecord::ReadSlurBody(int resolution)
{
    const bool isSlur = OldKindIs(kind, { MakeKind("slur"), MakeKind("slu-") });
    spanId = Word();
    Skip(1);
    for (SOldPoint& point : points) {
        point.x = Scaled(SignedWord(), resolution);
        point.y = Scaled(SignedWord(), resolution);
    }
    Skip(4);
    // Slurs gained their voice at version 291, ties at 294.
    ReadTrailingVoice(isSlur ? 291 : 294);
    if (m_version < 266) {
        // The file's last two points are the ends; the controls are
        // computed anew. The new points keep their full 32 bits.
        const SOldPoint start = points[2];
        const SOldPoint end = points[3];
        // With y growing downward, an end on the rectangle's top edge means that the curve hangs
        // below its ends.
        const bool upper = start.y == rect.top || end.y == rect.top;
        // ComputeSlurControls bows upward when its first point is the left one and downward when
        // it is the right one, so the ends are passed in the order that gives the wanted side.
        const bool forward = upper ? start.x >= end.x : start.x <= end.x;
        // The two middle entries are only placeholders, overwritten by the computation.
        SOldSlurSegment segment = { forward ? start : end, points[1], points[2], forward ? end : start };
        if (ComputeSlurControls(segment, !isSlur)) {
            // Undoes the swap, so that each control is paired with its own end again before the
            // points are stored in their final order.
            const SOldPoint nearStart = forward ? segment[1] : segment[2];
            const SOldPoint nearEnd = forward ? segment[2] : segment[1];
            if (upper)
                points = { start, nearStart, nearEnd, end };
            else
                points = { end, nearEnd, nearStart, start };
        }
    }
    if (isSlur && m_version >= 295)
        Skip(1);
}

void CENFOldRecord::ReadStemBody()
{
    // The body takes 9 bytes before version 273, then 12, 15 from 289, 16 from 293 and 20 from
    // 296. In the shortest form articB to articE and fermata stay 0, which Articulations and
    // Fermata report as none.
    duration = Byte();
    durationArg = Byte();
    stemFlags = Byte();
    voice = Byte();
    Skip(1);
    articA = Byte();
    if (m_version >= 273) {
        articB = Byte();
        articC = Byte();
        articD = Byte();
        fermata = Byte();
        articE = Byte();
        if (m_version >= 289)
            Skip(3);
        Skip(1);
    } else {
        Skip(3);
    }
    if (m_version >= 293)
        Skip(1);
    if (m_version >= 296)
        Skip(4);
}

void CENFOldRecord::ReadNoteBody()
{
    Skip(1);
    const int step = Byte();
    // Step 128 maps to 0x8000 and step 130 to 0x8002, which HeadStepCode returns after shifting
    // the low eight bits away. A byte gives at most 0x807F, so the modulo leaves the sum
    // unchanged.
    headStep = ((step + 0x7F80) % 0x10000) << 8;
    Skip(2);
    keyKind = Byte();
    Skip(m_version >= 290 ? 2 : 1);
    if (m_version >= 274)
        Skip(2);
}

void CENFOldRecord::ReadPedalBody(int resolution)
{
    if (m_version >= 275) {
        paramA = Scaled(SignedWord(), resolution);
        spanId = Word();
        paramB = Word();
        value = Byte();
        return;
    }
    // Before version 275 both pedal kinds share this layout, with paramB as a byte and paramA
    // last. Both leave here as 'ped^', so later tests of kind no longer see 'ped~'.
    kind = MakeKind("ped^");
    spanId = Word();
    paramB = Byte();
    value = Byte();
    paramA = Scaled(SignedWord(), resolution);
}

void CENFOldRecord::ReadChordBody()
{
    std::size_t at = 0;
    chord[at++] = static_cast<BYTE>(Byte());
    chord[at++] = static_cast<BYTE>(Byte());
    for (int size : kOldChordTextSizes) {
        m_reader.ReadStringInto(reinterpret_cast<char*>(chord.data() + at), size, kEncodingLatin1);
        at += static_cast<std::size_t>(size);
    }
    // The grid byte counts the strings whose values follow.
    const int grid = Byte();
    chord[at++] = static_cast<BYTE>(grid);
    chord[at++] = static_cast<BYTE>(Byte());
    // A grid byte of 0x63 means six values, filling bytes 24 to 35. The maximum of 15 ends at byte
    // 54, inside the 56-byte array.
    for (int index = 0; index < (grid >> 4); ++index) {
        const auto stored = static_cast<short>(SignedWord());
        // SignedWord has already turned the value into native order; memcpy stores it in the byte
        // array without relying on alignment.
        std::memcpy(chord.data() + at, &stored, sizeof(stored));
        at += sizeof(stored);
    }
}

} // namespace ov
