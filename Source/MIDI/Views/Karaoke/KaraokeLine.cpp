/*
 * Gives sung syllables their place in pixels and finds the x that belongs to a playing tick.
 * LayoutKaraokeLine sets a line's syllables side by side from its passes, AlignKaraokeLines then
 * moves syllables right so that equal ticks in several lines share an x, and GetPosition
 * interpolates between the resulting edges. The layout has to come first, since the other two work
 * on the syllables it creates.
 */
#include "MIDI/Views/Karaoke/KaraokeLine.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace ov {

namespace {

using TKaraokeTickMap = std::map<LONG, int>;

// The x of the latest entry at or before the tick; 0 without one.
int KaraokeFloor(const TKaraokeTickMap& map, LONG tick)
{
    // upper_bound finds the first entry after the tick, so the one before it is the answer. An
    // entry exactly at the tick counts.
    auto entry = map.upper_bound(tick);
    if (entry == map.begin())
        return 0;
    return std::prev(entry)->second;
}

// Every entry at or after the tick moves right by the amount.
void KaraokeShiftFrom(TKaraokeTickMap& map, LONG tick, int amount)
{
    for (auto entry = map.lower_bound(tick); entry != map.end(); ++entry)
        entry->second += amount;
}

// The syllables AlignKaraokeLines moves: every line's but its first.
template <typename Function>
void ForEachAlignedSyllable(std::vector<TKaraokeLine>& lines, Function&& function)
{
    for (TKaraokeLine& line : lines) {
        for (std::size_t i = 1; i < line.syllables.size(); ++i)
            function(line.syllables[i]);
    }
}

} // namespace

// Searches from the index kept in current, in either direction, so the kept value saves steps but
// does not change the result. With bUpdate it is stored again: -1 before the first syllable, the
// count after the last.
int TKaraokeLine::GetPosition(LONG tick, bool bUpdate)
{
    const int count = static_cast<int>(syllables.size());
    if (count == 0)
        return 0;
    int c = std::clamp(current, 0, count - 1);
    while (c >= 0 && tick < syllables[static_cast<std::size_t>(c)].start)
        --c;
    while (c + 1 < count && tick >= syllables[static_cast<std::size_t>(c + 1)].start)
        ++c;
    if (c < 0) {
        if (bUpdate)
            current = -1;
        // Ahead of the first syllable the position moves one pixel per tick and may be negative.
        return static_cast<int>(tick + syllables[0].xLeft - syllables[0].start);
    }
    const TKaraokeSyllable& last = syllables.back();
    // Past the end the last syllable's slope is continued: start 480, duration 240 and x 60 to 90
    // give 105 at tick 840.
    if (c == count - 1 && last.duration > 0 && tick >= last.start + last.duration)
        c = count;
    const TKaraokeSyllable& from = syllables[static_cast<std::size_t>(std::min(c, count - 1))];
    int anchorX = last.xRight;
    LONG anchorTick = last.start + last.duration;
    // The target is the next syllable's left edge, so a pause is spread over the way there. From x
    // 0 at tick 0 to x 60 at tick 480, tick 240 gives 30.
    if (c + 1 < count) {
        anchorX = syllables[static_cast<std::size_t>(c + 1)].xLeft;
        anchorTick = syllables[static_cast<std::size_t>(c + 1)].start;
    }
    if (bUpdate)
        current = c;
    // Without this a syllable of no length would divide by zero below.
    if (anchorTick == from.start)
        return from.xLeft;
    return static_cast<int>(from.xLeft
                            + static_cast<long long>(anchorX - from.xLeft) * (tick - from.start)
                                  / (anchorTick - from.start));
}

void LayoutKaraokeLine(TKaraokeLine& line, const std::vector<TKaraokePass>& passes, bool bShowDashes,
                       int blankWidth, const std::function<CSize(const CString&)>& measure)
{
    line.syllables.clear();
    int x = 0;
    int height = 0;
    for (const TKaraokePass& pass : passes) {
        if (!pass.hasMeasure)
            continue;
        // A pass without lyrics becomes one blank syllable, so the position keeps moving through
        // it.
        if (pass.groups.empty()) {
            TKaraokeSyllable blank;
            blank.start = pass.start;
            blank.duration = pass.length;
            blank.xLeft = x;
            blank.xRight = x + blankWidth;
            x += blankWidth;
            line.syllables.push_back(blank);
            continue;
        }
        int verse = pass.pass;
        for (const std::vector<TMidiLyric>& group : pass.groups) {
            if (group.empty())
                continue;
            // A group with too few verses uses its last one: pass 2 with two records takes index
            // 1.
            if (static_cast<int>(group.size()) < verse + 1)
                verse = static_cast<int>(group.size()) - 1;
            const TMidiLyric& record = group[static_cast<std::size_t>(verse)];
            TKaraokeSyllable syllable;
            syllable.text = record.syllable.text;
            syllable.separator = record.syllable.separator;
            syllable.width = record.syllable.width;
            syllable.verse = record.syllable.verse;
            syllable.empty = record.syllable.empty;
            syllable.start = pass.start + record.time;
            syllable.duration = record.length;
            CString shown = KaraokeSyllableText(syllable, bShowDashes);
            // A syllable not joined by a dash gets a trailing space, which counts in its width.
            if (syllable.separator != '-') {
                shown += " ";
                syllable.text = shown;
            }
            const CSize extent = measure(shown);
            height = std::max(height, std::abs(static_cast<int>(extent.cy)));
            syllable.xLeft = x;
            syllable.xRight = x + static_cast<int>(extent.cx);
            x = syllable.xRight;
            line.syllables.push_back(syllable);
        }
    }
    line.width = x;
    line.height = height;
}

CString KaraokeSyllableText(const TKaraokeSyllable& syllable, bool bShowDashes)
{
    CString text = syllable.text == "_" ? CString() : syllable.text;
    if (bShowDashes && syllable.separator != '_')
        text += CString(syllable.separator);
    return text;
}

void AlignKaraokeLines(std::vector<TKaraokeLine>& lines)
{
    TKaraokeTickMap map;
    // Builds a map from tick to x that never falls as ticks rise. Say two lines have syllables at
    // tick 480 lasting 480, at x 40 to 70 and 55 to 80. The first enters 480:40 and 960:70; the
    // second raises these to 55 and 85.
    ForEachAlignedSyllable(lines, [&map](TKaraokeSyllable& syllable) {
        const LONG t = syllable.start;
        const int a = std::max(syllable.xLeft, KaraokeFloor(map, t));
        if (a - KaraokeFloor(map, t) > 0)
            KaraokeShiftFrom(map, t, a - KaraokeFloor(map, t));
        map[t] = a;
        if (syllable.duration <= 0)
            return;
        const LONG t2 = t + syllable.duration;
        const int b = std::max(syllable.xRight + (a - syllable.xLeft), KaraokeFloor(map, t2));
        if (b - KaraokeFloor(map, t2) > 0)
            KaraokeShiftFrom(map, t2, b - KaraokeFloor(map, t2));
        map[t2] = b;
    });
    if (map.empty())
        return;
    // A second pass is needed because a later line can still shift ticks entered by an earlier
    // one. In that example both syllables end up at 55 to 85.
    ForEachAlignedSyllable(lines, [&map](TKaraokeSyllable& syllable) {
        const int left = std::max(syllable.xLeft, map[syllable.start]);
        syllable.xRight += left - syllable.xLeft;
        syllable.xLeft = left;
        if (syllable.duration > 0)
            syllable.xRight = std::max(syllable.xRight, KaraokeFloor(map, syllable.start + syllable.duration));
    });
}

} // namespace ov
