#include "Recognition/locators/accidentals/AccidentalsBeforeNotes.h"

#include "Recognition/locators/ProfileView.h"

#include "Recognition/PageRecognizer.h"
#include "Recognition/page/RlePage.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace ov {

namespace {

// The notes of one stem or chord that one call weighs; further notes get
// no accidental.
constexpr int kMaxNotesWeighed = 64;
// Each pass either gives a note an accidental or ends the search; this
// bounds passes where claims keep moving between notes.
constexpr int kMaxPassesPerNote = 8;

struct SCandidate {
    TRect16 box{};
    int kind = kAccidentalNone;
    int y = 0;
    int score = 0;
};

struct SNoteWork {
    bool searchAgain = true;
    int code = 0;
    // The chosen accidental (first the sharp or natural), the flat, the
    // double sharp and the one left of a flat.
    std::array<SCandidate, 4> candidates{};

    SCandidate& Chosen() { return candidates[0]; }
    const SCandidate& Chosen() const { return candidates[0]; }
    bool HasAccidental() const { return Chosen().score > 0; }
};

TRect16 Bounds(const TRect16& a, const TRect16& b)
{
    return MakeRect16(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom));
}

// The flat and whatever stands just left of it: a second flat makes a
// double flat, a natural (or sharp) a flat with the mean score. The search
// start stays left of the first flat when something followed, else it is
// set back.
void ExtendFlat(const TNoteAccidentalContext& context, SNoteWork& work, TRect16& search, int y, int H)
{
    SCandidate& flat = work.candidates[1];
    SCandidate& before = work.candidates[3];
    const TRect16 start = search;
    // From the flat's own left edge: the left flat of a double flat may
    // reach the right one's stem, and a window ending a column earlier cuts
    // its bowl.
    search.left = flat.box.left;
    const int reach = (flat.box.right - flat.box.left) >> 2;
    const auto close = [&](const TRect16& box) { return flat.box.left - box.right <= reach; };
    TRect16 box{};
    const int second = FitFlatBeforeNote(context, search, work.code, y, H, box);
    if (second > 0 && close(box)) {
        before = {box, kAccidentalFlat, y, second};
        flat.kind = kAccidentalDoubleFlat;
        flat.score = std::max(flat.score, second);
        flat.box = Bounds(flat.box, box);
        return;
    }
    int kind = kAccidentalNone;
    box = {};
    const int other = FitSharpOrNaturalBeforeNote(context, search, work.code, y, H, box, kind);
    if (other > 0 && close(box)) {
        before = {box, kind, y, other};
        flat.score = (flat.score + other) / 2;
        flat.box = Bounds(flat.box, box);
        return;
    }
    search = start;
}

// One note's search in a pass; true when a candidate scored.
bool SearchNote(const TNoteAccidentalContext& context, SNoteWork& work, TRect16& search, int H)
{
    const int y = (search.top + search.bottom) / 2;
    for (SCandidate& candidate : work.candidates)
        candidate = {TRect16{}, kAccidentalNone, y, 0};
    SCandidate& chosen = work.candidates[0];
    SCandidate& flat = work.candidates[1];
    SCandidate& doubleSharp = work.candidates[2];

    doubleSharp.score = ScoreDoubleSharp(context, search, y, H, doubleSharp.box);
    if (doubleSharp.score > 0)
        doubleSharp.kind = kAccidentalDoubleSharp;
    chosen.score = FitSharpOrNaturalBeforeNote(context, search, work.code, y, H, chosen.box, chosen.kind);
    flat.score = FitFlatBeforeNote(context, search, work.code, y, H, flat.box);
    // A flat's bowl ends both its strokes at the bottom; a natural's right
    // stroke falls on below its lower bar. Another engraver's natural, its
    // hairline strokes thickened by a scan's blur and its lower bar merged
    // with a staff line, passes the flat's fit, and fails the natural's.
    if (flat.score > 0 && StrokesReachLikeANatural(context.page->m_rlePage, flat.box, y, H)) {
        if (chosen.score < flat.score)
            chosen = {flat.box, kAccidentalNatural, y, flat.score};
        flat.score = 0;
    }
    if (flat.score > 0) {
        flat.kind = kAccidentalFlat;
        ExtendFlat(context, work, search, y, H);
    }
    if (chosen.score > 0 && flat.score > 0 && flat.kind == kAccidentalFlat && IsFlatCrossedFromBelow(context, chosen.box, flat.box))
        flat.score = 0;

    TAccidentalChoice choice;
    choice.sharpOrNaturalKind = chosen.kind;
    choice.sharpOrNaturalScore = chosen.score;
    choice.flatKind = flat.kind;
    choice.flatScore = flat.score;
    choice.doubleSharpScore = doubleSharp.score;
    int score = 0;
    const int kind = ChooseAccidental(choice, score);
    const bool scored = chosen.score > 0 || flat.score > 0 || doubleSharp.score > 0;
    if (kind == kAccidentalDoubleSharp)
        chosen = doubleSharp;
    else if (kind == kAccidentalFlat || kind == kAccidentalDoubleFlat)
        chosen = flat;
    else if (kind == kAccidentalNone)
        chosen.score = 0;
    return scored;
}

int ColumnMaximum(const TNoteAccidentalContext& context, const TRect16& box)
{
    return ColumnsOf(context.page->m_rlePage, box, context.profile).maximum;
}

// Two notes claiming one accidental: the weaker claim searches again from
// the accidental's left edge.
void ShareOutClaims(const TNoteAccidentalContext& context, SNoteWork* work, TRect16* boxes, int count)
{
    for (int i = 0; i < count; ++i) {
        for (int k = i + 1; k < count; ++k) {
            if (!work[i].HasAccidental() || !work[k].HasAccidental())
                continue;
            const SCandidate& a = work[i].Chosen();
            const SCandidate& b = work[k].Chosen();
            if (!ClaimSameAccidental(a.box, b.box))
                continue;
            const bool kLoses = b.score < a.score
                || (b.score == a.score && ColumnMaximum(context, b.box) < ColumnMaximum(context, a.box));
            const int loser = kLoses ? k : i;
            const int winner = kLoses ? i : k;
            work[loser].Chosen().score = 0;
            work[loser].searchAgain = true;
            boxes[loser].left = work[winner].Chosen().box.left;
        }
    }
}

// Notes close in pitch (codes within 5, within two places in the list)
// share their search starts: a note without an accidental passes its start
// on to neighbours further right, a note with one the accidental's left
// edge.
void ShareSearchStarts(SNoteWork* work, TRect16* boxes, int count)
{
    for (int j = 0; j < count; ++j) {
        const int start = work[j].HasAccidental() ? work[j].Chosen().box.left - 1 : boxes[j].left;
        for (int d = std::max(0, j - 2); d <= std::min(count - 1, j + 2); ++d) {
            if (d == j || work[d].HasAccidental() || std::abs(work[d].code - work[j].code) > 5)
                continue;
            if (boxes[d].left > start) {
                boxes[d].left = static_cast<std::int16_t>(start);
                work[d].searchAgain = true;
            }
        }
    }
}

} // namespace

bool IsFlatCrossedFromBelow(const TNoteAccidentalContext& context, const TRect16& sharp, const TRect16& flat)
{
    const int top = flat.bottom - ((flat.bottom - flat.top) >> 2);
    const TRect16 rect =
        MakeRect16(std::min(sharp.left, flat.left), top, std::max(sharp.right, flat.right), sharp.bottom);
    const int height = rect.bottom - rect.top;
    const TProfileView p = ColumnsOf(context.page->m_rlePage, rect, context.profile);
    return !p.IsEmpty() && 4 * p.maximum >= 3 * height;
}

int RectOverlapPerMille(const TRect16& a, const TRect16& b)
{
    const long area = long(a.right - a.left) * long(a.bottom - a.top);
    const int width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    if (area <= 0 || width <= 0 || height <= 0)
        return 0;
    return static_cast<int>(long(width) * long(height) * 1000 / area);
}

bool ClaimSameAccidental(const TRect16& a, const TRect16& b)
{
    return RectOverlapPerMille(a, b) >= 501;
}

int ChooseAccidental(const TAccidentalChoice& choice, int& score)
{
    score = 0;
    if (choice.doubleSharpScore > 0) {
        score = choice.doubleSharpScore;
        return kAccidentalDoubleSharp;
    }
    if (choice.flatScore > choice.sharpOrNaturalScore) {
        score = choice.flatScore;
        return choice.flatKind;
    }
    if (choice.sharpOrNaturalScore > 0) {
        score = choice.sharpOrNaturalScore;
        return choice.sharpOrNaturalKind;
    }
    return kAccidentalNone;
}

bool FindAccidentalsBeforeNotes(const TNoteAccidentalContext& context, TRect16* boxes, std::int16_t* codes,
                                int count)
{
    const int weighed = std::clamp(count, 0, kMaxNotesWeighed);
    const TStaveSample& first = *context.sample;
    const int H = first.BottomLine() - first.TopLine();
    std::array<SNoteWork, kMaxNotesWeighed> work{};
    for (int i = 0; i < weighed; ++i)
        work[std::size_t(i)].code = codes[i];

    bool again = true;
    for (int pass = 0; again && pass < kMaxPassesPerNote * std::max(weighed, 1); ++pass) {
        again = false;
        for (int i = 0; i < weighed; ++i) {
            SNoteWork& note = work[std::size_t(i)];
            if (note.HasAccidental() || !note.searchAgain)
                continue;
            note.searchAgain = false;
            again = SearchNote(context, note, boxes[i], H) || again;
        }
        ShareOutClaims(context, work.data(), boxes, weighed);
        ShareSearchStarts(work.data(), boxes, weighed);
    }

    bool any = false;
    for (int i = 0; i < count; ++i) {
        if (i < weighed && work[std::size_t(i)].HasAccidental()) {
            boxes[i] = work[std::size_t(i)].Chosen().box;
            codes[i] = static_cast<std::int16_t>(work[std::size_t(i)].Chosen().kind);
            any = true;
        } else {
            codes[i] = kAccidentalNone;
        }
    }
    return any;
}

} // namespace ov
