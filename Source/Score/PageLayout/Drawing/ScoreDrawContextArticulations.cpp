// The stacking of a note's articulations: marks above the note move
// upward from its top step, marks below downward from its bottom step, in a
// fixed order from the note outward.

#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

#include <algorithm>
#include <utility>

namespace ov {

namespace {

// Positions of the articulation record.
enum ArticulationField {
    // In the staccato to mordent stroke fields and in the bowing field the sign of the byte picks
    // the side: negative above the note, positive below, 0 for no mark. The accidental fields hold
    // a code instead, with 0 for none, and the sforzando field holds 1 or 2.
    kArticulationStaccato = 0,
    kArticulationAccent = 1,
    kArticulationMarcato = 2,
    kArticulationTurn = 3,
    kArticulationTenuto = 4,
    kArticulationMordent = 5,
    kArticulationMordentStroke = 6,
    kArticulationBowing = 8,
    kArticulationSforzando = 9,
    kArticulationUpperAccidental = 13,
    kArticulationLowerAccidental = 14,
};

// Kinds of the font set's articulation glyphs.
enum ArticulationKind {
    // These numbers go to DrawArticulation and are independent of the record positions above:
    // tenuto is field 4 but kind 1. The drawing code therefore pairs field and kind explicitly.
    kArticulationKindStaccato = 0,
    kArticulationKindTenuto = 1,
    kArticulationKindAccent = 2,
    kArticulationKindMarcato = 3,
    kArticulationKindMordentStroke = 4,
    kArticulationKindMordent = 5,
    kArticulationKindDownBow = 6,
    kArticulationKindUpBow = 7,
    kArticulationKindTurn = 8,
    kArticulationKindFermata = 9,
};

// Ornaments keep clear of the staff: three steps above the top line, three
// below the bottom line, on the own row.
constexpr int kArticulationOrnamentAbove = 0x8800B;
// The bottom line is step 0x88000 and the top line step 0x88008, so 0x88008 + 3 gives 0x8800B and
// 0x88000 - 3 gives 0x87FFD.
constexpr int kArticulationOrnamentBelow = 0x87FFD;

constexpr int kArticulationDynamicSf = 11;
constexpr int kArticulationDynamicSfz = 12;

} // namespace

// Two cursors, t and b, hold the next free step above and below. Each block draws at its cursor
// and then moves it outward by the room the mark took, so the order of the blocks is the stacking
// order. A null record leaves just the fermata to draw.
void CScoreDrawContext::DrawArticulations(int x, int topStep, int bottomStep, const signed char* record, BYTE fermata)
{
    if (!PrepareGlyphs())
        return;
    const int left = ToDeviceX(x);
    int t = topStep;
    int b = bottomStep;
    auto mark = [&](int step, int kind, bool above) { DrawArticulation(left, StepToY(step), kind, above); };
    auto accidental = [&](int step, int code) { DrawSmallAccidental(left, StepToY(step), code, false); };

    if (record) {
        // Tenuto and staccato sit next to the note.
        for (const auto& [field, kind] : { std::pair{ kArticulationTenuto, kArticulationKindTenuto },
                                           std::pair{ kArticulationStaccato, kArticulationKindStaccato } }) {
            if (record[field] < 0) {
                mark(t, kind, true);
                t += 2;
            } else if (record[field] > 0) {
                mark(b, kind, false);
                b -= 2;
            }
        }
        for (const auto& [field, kind] : { std::pair{ kArticulationAccent, kArticulationKindAccent },
                                           std::pair{ kArticulationMarcato, kArticulationKindMarcato } }) {
            if (record[field] < 0) {
                mark(t, kind, true);
                t += 2;
            } else if (record[field] > 0) {
                // Below the note these two marks sit one step further out and take three steps
                // instead of two. With b at 10 and both staccato and accent below, the staccato is
                // drawn at 10, b becomes 8, the accent is drawn at 7 and b ends at 5.
                mark(b - 1, kind, false);
                b -= 3;
            }
        }

        // The cast keeps codes from 128 upward positive, since the record's bytes are signed.
        const int upper = static_cast<BYTE>(record[kArticulationUpperAccidental]);
        const int lower = static_cast<BYTE>(record[kArticulationLowerAccidental]);
        if (record[kArticulationMordent] < 0) {
            // The limit pushes the cursor outward but does not pull it back: 0x88005 becomes
            // 0x8800B, while a cursor already at 0x8800D stays there.
            t = std::max(t, kArticulationOrnamentAbove);
            mark(t, kArticulationKindMordent, true);
            t += 2;
            if (upper) {
                // The cursor has already passed the sign here. From a cursor of 0 the mordent is
                // at 0, the accidental at 3, and the next mark starts at 5.
                accidental(t + 1, upper);
                t += 3;
            }
        } else if (record[kArticulationMordent] > 0) {
            b = std::min(b, kArticulationOrnamentBelow);
            // Below the note the upper accidental comes first, nearer the note, so that it still
            // stands over the sign.
            if (upper) {
                accidental(b, upper);
                b -= 2;
            }
            mark(b - 1, kArticulationKindMordent, false);
            b -= 3;
        }
        if (record[kArticulationMordentStroke] < 0) {
            t = std::max(t, kArticulationOrnamentAbove);
            // This sign takes the lower accidental, which above the note must be placed before the
            // sign to end up under it.
            if (lower) {
                accidental(t, lower);
                t += 2;
            }
            mark(t, kArticulationKindMordentStroke, true);
            t += 2;
        } else if (record[kArticulationMordentStroke] > 0) {
            b = std::min(b, kArticulationOrnamentBelow);
            mark(b - 1, kArticulationKindMordentStroke, false);
            b -= 3;
            if (lower) {
                accidental(b, lower);
                b -= 2;
            }
        }
        if (record[kArticulationTurn] < 0) {
            // A turn can carry both accidentals. From a cursor of 0 the lower one is at 0, the
            // turn at 2 and the upper one at 5, and the cursor ends at 7.
            if (lower) {
                accidental(t, lower);
                t += 2;
            }
            mark(t, kArticulationKindTurn, true);
            if (upper) {
                accidental(t + 3, upper);
                t += 5;
            } else {
                t += 3;
            }
        } else if (record[kArticulationTurn] > 0) {
            // This mirrors the case above the note, with the upper accidental now nearest to it.
            // From a cursor of 0 the steps are 0, -3 and -5, and the cursor ends at -7.
            if (upper) {
                accidental(b, upper);
                b -= 2;
            }
            mark(b - 1, kArticulationKindTurn, false);
            if (lower) {
                accidental(b - 3, lower);
                b -= 5;
            } else {
                b -= 3;
            }
        }

        // Read as unsigned, 255 and 254 are the signed values -1 and -2, so the size selects the
        // bow direction and the sign the side. Other values draw nothing.
        switch (static_cast<BYTE>(record[kArticulationBowing])) {
        case 255:
            mark(t, kArticulationKindDownBow, true);
            t += 2;
            break;
        case 1:
            mark(b, kArticulationKindDownBow, false);
            b -= 2;
            break;
        case 254:
            mark(t, kArticulationKindUpBow, true);
            t += 2;
            break;
        case 2:
            mark(b, kArticulationKindUpBow, false);
            b -= 2;
            break;
        default:
            break;
        }
    }

    // The fermata byte is unsigned, so its high bit plays the part of the sign. The upper cursor
    // is not advanced because nothing follows above, but the lower one is, as the dynamic comes
    // after it.
    if (fermata & 0x80) {
        mark(t, kArticulationKindFermata, true);
    } else if (fermata > 0) {
        mark(b - 2, kArticulationKindFermata, false);
        b -= 4;
    }

    if (record) {
        const int sforzando = record[kArticulationSforzando];
        // The dynamic goes below the note whatever the side of the other marks, and it is drawn
        // last so that b has already passed them.
        if (sforzando == 1 || sforzando == 2)
            DrawDynamic(left, StepToY(b - 2), sforzando == 1 ? kArticulationDynamicSf : kArticulationDynamicSfz);
    }
}

} // namespace ov
