// The program names of the melodic General MIDI programs and the
// instrument-name lookup's synthesizer set built on them.

#include "Score/Parts/GmProgramNames.h"

#include "Score/Parts/InstrumentNames.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace ov {
namespace {

// The name set whose answers come from the table under test.
constexpr int kSynthesizerSet = 5;

// Names are compared character by character, double space included, so a tidied spelling in the
// table fails here.
TEST(GmProgramNamesTest, NamesAreSpelledAsTheProgramShowsThem)
{
    struct Case {
        int program;
        const char* name;
    };
    const Case cases[] = {
        { 0, "Stereo Grand" }, { 5, "FM Electric  Piano" }, { 21, "Accordian" }, { 44, "St. Trem. Strings" },
        { 86, "5th Saw Wave" }, { 87, "Bass & Lead" }, { 127, "Gun Shot" },
    };
    const auto& names = GetGmProgramNames();
    ASSERT_EQ(names.size(), 128u);
    for (const Case& entry : cases)
        EXPECT_EQ(names[static_cast<size_t>(entry.program)], QString::fromUtf8(entry.name)) << entry.program;
}

TEST(GmProgramNamesTest, EveryProgramHasItsOwnName)
{
    const auto& names = GetGmProgramNames();
    // A set drops repeats, so 128 elements mean that no two programs share a name.
    std::set<QString> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 128u);
    EXPECT_EQ(distinct.count(QString()), 0u);
}

TEST(GmProgramNamesTest, TwoThreadsAskingAtOnceGetTheOneTable)
{
    // Each thread writes a pointer of its own, and both are read only after the joins, so the test
    // itself adds no data race.
    const std::array<QString, kGmProgramCount>* first = nullptr;
    const std::array<QString, kGmProgramCount>* second = nullptr;
    std::thread a([&first] { first = &GetGmProgramNames(); });
    std::thread b([&second] { second = &GetGmProgramNames(); });
    a.join();
    b.join();
    EXPECT_EQ(first, second);
    // Comparing addresses shows that one table is shared and not built per caller. It also rules
    // out two pointers that are equal because both stayed null.
    EXPECT_EQ(first, &GetGmProgramNames());
    EXPECT_EQ((*first)[127], QStringLiteral("Gun Shot"));
}

// Samples both ends of the table and some programs between them.
TEST(GmProgramNamesTest, TheSynthesizerNameSetAnswersFromTheTable)
{
    for (const int program : { 0, 5, 21, 64, 127 })
        EXPECT_EQ(GetInstrumentName(program, kSynthesizerSet).ToQString(),
                  GetGmProgramNames()[static_cast<size_t>(program)])
            << program;
}

// The fallback shows the program counted from one, so -1 becomes 0 and 128 becomes 129. For
// 2147483647 the sum no longer fits a 32-bit int and has to be formed in a wider type.
TEST(GmProgramNamesTest, ANumberOutsideTheTableGetsTheFallbackName)
{
    struct Case {
        int program;
        const char* name;
    };
    const Case cases[] = { { -1, " - 0 - " }, { 128, " - 129 - " }, { 100000, " - 100001 - " }, { 2147483647, " - 2147483648 - " } };
    for (const Case& entry : cases)
        EXPECT_EQ(GetInstrumentName(entry.program, kSynthesizerSet), CString(entry.name)) << entry.program;
}

} // namespace
} // namespace ov
