// The karaoke lines as tables: the syllables a line takes from its passes
// (verses, blanks, dashes), the position of the play tick on a line and
// the alignment of lines on one time axis.

#include "MIDI/Views/Karaoke/KaraokeLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Ten pixels per character, twenty high.
CSize Measure(const CString& text)
{
    // The fixed width lets the expected x values be worked out by hand: "one " has four characters
    // and so takes 40 pixels.
    return CSize(10 * text.GetLength(), 20);
}

// The text comes without its separator, which travels on its own; the layout joins the two, so
// "one" with ' ' is expected as "one ".
TMidiLyric Lyric(const char* text, char separator, int verse, LONG time, LONG length = 0)
{
    return TMidiLyric(CString(text), separator, verse, time, length);
}

// Builds a pass that has a measure. Each inner vector holds the lyrics of one tick, one entry per
// verse, and number picks the verse: 0 takes the first.
TKaraokePass Pass(LONG start, int number, std::vector<std::vector<TMidiLyric>> groups, LONG length = 480)
{
    TKaraokePass pass;
    pass.start = start;
    pass.length = length;
    pass.pass = number;
    pass.hasMeasure = true;
    pass.groups = std::move(groups);
    return pass;
}

// The part of a laid-out syllable that the layout table compares. Duration and separator are left
// out, so a change in them does not fail these cases.
struct Shown {
    std::string text;
    LONG start;
    int xLeft;
    int xRight;

    bool operator==(const Shown& other) const
    {
        return text == other.text && start == other.start && xLeft == other.xLeft && xRight == other.xRight;
    }
};

// Lets a failed comparison print readable syllables. It has to stay in the namespace of Shown,
// where gtest finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Shown& shown)
{
    return out << '"' << shown.text << "\" at " << shown.start << " from " << shown.xLeft << " to " << shown.xRight;
}

// Lays out one line with the fixed measure and a blank width of 100 pixels, which is where the 100
// in the first case comes from.
std::vector<Shown> Layout(const std::vector<TKaraokePass>& passes, bool dashes)
{
    TKaraokeLine line;
    LayoutKaraokeLine(line, passes, dashes, 100, Measure);
    std::vector<Shown> shown;
    for (const TKaraokeSyllable& syllable : line.syllables)
        shown.push_back({std::string(syllable.text), syllable.start, syllable.xLeft, syllable.xRight});
    return shown;
}

struct LayoutCase {
    const char* name;
    std::vector<TKaraokePass> passes;
    bool dashes;
    std::vector<Shown> expected;
};

TEST(KaraokeLineTest, LinesTakeTheirSyllablesFromThePasses)
{
    const std::vector<std::vector<TMidiLyric>> twoVerses = {{Lyric("one", ' ', 0, 0), Lyric("two", ' ', 1, 0)}};
    // The middle tick has one verse while its neighbours have two. Pass 1 starts with "b", must
    // fall back to "c" at 120, and then stays on verse 0, giving "d" and not "e" at 240.
    const std::vector<std::vector<TMidiLyric>> mixed = {
        {Lyric("a", ' ', 0, 0), Lyric("b", ' ', 1, 0)}, {Lyric("c", ' ', 0, 120)}, {Lyric("d", ' ', 0, 240), Lyric("e", ' ', 1, 240)}};
    // One word over three ticks: '-' joins a syllable to the next and ' ' ends the word. Without
    // dashes "Hap" is 30 pixels wide. With dashes its text stays "Hap" but it takes 40, room for
    // the dash, and "day" gets a second blank, five characters or 50 pixels.
    const std::vector<std::vector<TMidiLyric>> word = {
        {Lyric("Hap", '-', 0, 0)}, {Lyric("py", '-', 0, 120)}, {Lyric("day", ' ', 0, 240)}};
    const std::vector<LayoutCase> cases = {
        {"a measure without lyrics leaves 100 pixels",
         {Pass(0, 0, {}), Pass(480, 0, {{Lyric("la", ' ', 0, 0)}})},
         false,
         {{"", 0, 0, 100}, {"la ", 480, 100, 130}}},
        {"two verses over a repeat", {Pass(0, 0, twoVerses), Pass(480, 1, twoVerses)}, false,
         {{"one ", 0, 0, 40}, {"two ", 480, 40, 80}}},
        {"a position with one verse lowers the verse for the rest of the pass", {Pass(0, 1, mixed)}, false,
         {{"b ", 0, 0, 20}, {"c ", 120, 20, 40}, {"d ", 240, 40, 60}}},
        {"a word without dashes", {Pass(0, 0, word)}, false,
         {{"Hap", 0, 0, 30}, {"py", 120, 30, 50}, {"day ", 240, 50, 90}}},
        {"a word with dashes", {Pass(0, 0, word)}, true,
         {{"Hap", 0, 0, 40}, {"py", 120, 40, 70}, {"day  ", 240, 70, 120}}},
        {"no measure adds nothing", {TKaraokePass{}}, false, {}},
    };
    for (const LayoutCase& entry : cases)
        EXPECT_EQ(Layout(entry.passes, entry.dashes), entry.expected) << entry.name;
}

// A '_' yields no ink, whether it is the text or the separator. With dashes on, a held syllable
// still yields its blank, and a '-' separator is shown.
TEST(KaraokeLineTest, UnderscoresShowNothing)
{
    TKaraokeSyllable held;
    held.text = "_";
    held.separator = ' ';
    EXPECT_EQ(std::string(KaraokeSyllableText(held, false)), "");
    EXPECT_EQ(std::string(KaraokeSyllableText(held, true)), " ");
    TKaraokeSyllable tied;
    tied.text = "la";
    tied.separator = '_';
    EXPECT_EQ(std::string(KaraokeSyllableText(tied, true)), "la") << "a '_' separator never shows a dash";
    tied.separator = '-';
    EXPECT_EQ(std::string(KaraokeSyllableText(tied, true)), "la-");
}

// Text and separator keep their defaults, since position and alignment are tested here from times
// and edges alone.
TKaraokeSyllable At(LONG start, LONG duration, int left, int right)
{
    TKaraokeSyllable syllable;
    syllable.start = start;
    syllable.duration = duration;
    syllable.xLeft = left;
    syllable.xRight = right;
    return syllable;
}

TEST(KaraokeLineTest, ThePlayTickMovesAlongTheSyllables)
{
    TKaraokeLine line;
    // The first syllable lasts 50 ticks but the next starts 100 later, and movement spans the gap
    // between starts: tick 150 gives 40 * 50 / 100 = 20. The last one has no successor and uses
    // its own duration: tick 250 gives 40 + 20 * 50 / 100 = 50.
    line.syllables = {At(100, 50, 0, 40), At(200, 100, 40, 60)};
    const struct {
        LONG tick;
        int position;
        int current;
    } cases[] = {
        {40, -60, -1},  // one pixel per tick toward the first syllable
        {100, 0, 0},    // a syllable's start is its left edge
        {150, 20, 0},   // half way to the next left edge
        {250, 50, 1},   // half way to the last one's right edge
        {300, 60, 2},   // after the last one's end no syllable is current
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(line.GetPosition(entry.tick, true), entry.position) << entry.tick;
        EXPECT_EQ(line.current, entry.current) << entry.tick;
    }
    // Tick 120 lies in syllable 0, so the position is 40 * 20 / 100 = 8 even though current says
    // 1. The result follows the tick, not the stored index.
    line.current = 1;
    EXPECT_EQ(line.GetPosition(120, false), 8);
    EXPECT_EQ(line.current, 1) << "without update the current syllable stays";
    EXPECT_EQ(TKaraokeLine().GetPosition(100, true), 0) << "an empty line";
}

TEST(KaraokeLineTest, AlignedSyllablesOfOneTickShareTheirX)
{
    std::vector<TKaraokeLine> lines(2);
    lines[0].syllables = {At(0, 100, 0, 50), At(100, 100, 50, 80)};
    // The second syllable here moves by 30, from 20..40 to 50..70, and its right edge is then
    // drawn out to 80 to match the other line.
    lines[1].syllables = {At(0, 100, 5, 20), At(100, 100, 20, 40)};
    AlignKaraokeLines(lines);
    EXPECT_EQ(lines[0].syllables[1].xLeft, 50);
    EXPECT_EQ(lines[1].syllables[1].xLeft, 50) << "the second syllables start at one tick";
    EXPECT_EQ(lines[1].syllables[1].xRight, 80) << "moved whole, then at least to the end of the other";
    EXPECT_EQ(lines[0].syllables[0].xLeft, 0) << "first syllables keep their place";
    EXPECT_EQ(lines[1].syllables[0].xLeft, 5);
}

} // namespace
} // namespace ov
