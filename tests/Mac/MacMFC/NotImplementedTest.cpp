/*
 * Captures what the not-implemented warnings write to stderr and compares it with the exact text.
 * The environment variable OV_NOT_IMPLEMENTED decides whether they print, so the parameterized
 * fixture saves it before and restores it after each case. A separate test covers the form that
 * reports a call site once.
 */
#include "Mac/MacMFC/NotImplemented.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct WarnCase {
    const char* name;
    const char* mode; // nullptr: variable unset
    bool printed;
};

class NotImplementedTest : public testing::TestWithParam<WarnCase> {
protected:
    // Copies the value, because the pointer from getenv may not survive a later setenv. The flag
    // keeps "unset" apart from "set but empty".
    void SetUp() override
    {
        const char* old = std::getenv("OV_NOT_IMPLEMENTED");
        m_hadOld = old != nullptr;
        if (m_hadOld)
            m_old = old;
    }
    void TearDown() override
    {
        if (m_hadOld)
            setenv("OV_NOT_IMPLEMENTED", m_old.c_str(), 1);
        else
            unsetenv("OV_NOT_IMPLEMENTED");
    }

private:
    bool m_hadOld = false;
    std::string m_old;
};

// The cases share a process when run together, so a mode remembered from the first call would fail
// the later ones.
TEST_P(NotImplementedTest, BothFormsFollowTheVariableAtEachCall)
{
    const WarnCase& c = GetParam();
    if (c.mode)
        setenv("OV_NOT_IMPLEMENTED", c.mode, 1);
    else
        unsetenv("OV_NOT_IMPLEMENTED");

    testing::internal::CaptureStderr();
    // With a subject the line reads "subject at file:line"; the shorter overload prints the place
    // alone.
    ov::NotImplementedWarn("Audio Time", "Source/Mac/MacMFC/WinApi", 12);
    ov::NotImplementedWarn("Source/Mac/MacMFC/WinApi", 34);
    const std::string out = testing::internal::GetCapturedStderr();

    if (c.printed)
        EXPECT_EQ(out,
                  "NOT_IMPLEMENTED_WARN: Audio Time at Source/Mac/MacMFC/WinApi:12\n"
                  "NOT_IMPLEMENTED_WARN: Source/Mac/MacMFC/WinApi:34\n");
    else
        EXPECT_EQ(out, "");
}

// Only the two ignore modes silence the output; an empty value prints just as an unset one. The
// name of each case becomes part of the test name and so must be unique, with letters and digits.
INSTANTIATE_TEST_SUITE_P(Modes, NotImplementedTest,
                         testing::Values(WarnCase{"Unset", nullptr, true},
                                         WarnCase{"Assert", "assert", true},
                                         WarnCase{"Empty", "", true},
                                         WarnCase{"Ignore", "ignore", false},
                                         WarnCase{"IgnoreAssert", "ignore_assert", false}),
                         [](const testing::TestParamInfo<WarnCase>& info) { return info.param.name; });

} // namespace

namespace {

TEST(NotImplementedOnceTest, EachSiteReportsOnlyItsFirstCall)
{
    // An ignore mode taken over from the environment would silence both lines.
    unsetenv("OV_NOT_IMPLEMENTED");
    testing::internal::CaptureStderr();
    // Six calls from two sites give two lines. Text and file are equal, so the line number alone
    // tells the sites apart.
    for (int tick = 0; tick < 3; ++tick) {
        ov::NotImplementedWarnOnce("Play position", "Source/Once.cpp", 7);
        ov::NotImplementedWarnOnce("Play position", "Source/Once.cpp", 8);
    }
    const std::string out = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out,
              "NOT_IMPLEMENTED_WARN: Play position at Source/Once.cpp:7\n"
              "NOT_IMPLEMENTED_WARN: Play position at Source/Once.cpp:8\n");
}

} // namespace
