/*
 * These tests check that a critical section can be taken again by the thread that holds it, keeps
 * other threads out until its last hold is released, and can be tried without waiting. Worker
 * threads raise one plain counter under nested locks, so the final total tells whether two of them
 * were ever inside together. The other tests need no worker class: they try the section from
 * short-lived threads and look at the results of unlocking and at the recorded classes.
 */
#include "Mac/MacMFC/Threads/CriticalSection.h"

#include "Mac/MacMFC/Threads/MacThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace ov {
namespace {

// Adds to a shared counter under the critical section, taking it twice per
// step as nested code does.
class CAdder : public CMacThread {
public:
    CAdder(CCriticalSection& section, int& counter) : m_section(section), m_counter(counter) {}
    // The body uses the two references held here, so the thread has to end before this part of the
    // object is destroyed.
    ~CAdder() override { Join(); }

protected:
    void Run() override
    {
        for (int i = 0; i < kSteps; ++i) {
            EXPECT_TRUE(m_section.Lock());
            EXPECT_TRUE(m_section.Lock());
            // Reading and writing are separate steps on a plain int, so a second thread let in
            // between them would lose an addition and the total would miss 6 * 2000 = 12000.
            const int value = m_counter;
            m_counter = value + 1;
            EXPECT_TRUE(m_section.Unlock());
            EXPECT_TRUE(m_section.Unlock());
        }
    }

public:
    static constexpr int kSteps = 2000;

private:
    CCriticalSection& m_section;
    int& m_counter;
};

TEST(CriticalSectionTest, RecursiveHoldsExcludeOtherThreads)
{
    constexpr int kThreads = 6;
    CCriticalSection section;
    int counter = 0;
    std::vector<std::unique_ptr<CAdder>> adders;
    for (int i = 0; i < kThreads; ++i) {
        adders.push_back(std::make_unique<CAdder>(section, counter));
        ASSERT_TRUE(adders.back()->Start());
    }
    for (auto& adder : adders)
        adder->Join();
    EXPECT_EQ(counter, kThreads * CAdder::kSteps);
}

TEST(CriticalSectionTest, TryLockNeverWaitsForAnotherHolder)
{
    CCriticalSection section;
    ASSERT_TRUE(section.TryLock());
    EXPECT_TRUE(section.TryLock()) << "the holder takes it again";
    BOOL tried = TRUE;
    // The attempt comes from another thread, because the holder's own attempt would succeed again.
    std::thread other([&] { tried = section.TryLock(); });
    other.join();
    EXPECT_FALSE(tried);
    EXPECT_TRUE(section.Unlock());
    EXPECT_TRUE(section.Unlock());
    std::thread after([&] {
        tried = section.TryLock();
        if (tried)
            section.Unlock();
    });
    after.join();
    EXPECT_TRUE(tried) << "free once every hold is released";
}

TEST(CriticalSectionTest, CountedUnlockChangesNothingAndClassesAreRecorded)
{
    CCriticalSection section;
    LONG previous = 7;
    // The section is not held here; the counted unlock still succeeds and leaves the 7 in place
    // instead of reporting a count.
    EXPECT_TRUE(section.Unlock(3, &previous));
    EXPECT_EQ(previous, 7);
    EXPECT_TRUE(section.Lock());
    EXPECT_TRUE(section.Unlock());
    EXPECT_TRUE(section.IsKindOf(RUNTIME_CLASS(CSyncObject)));
    EXPECT_STREQ(section.GetRuntimeClass()->m_lpszClassName, "CCriticalSection");
    EXPECT_EQ(section.m_hObject, nullptr);
}

} // namespace
} // namespace ov
