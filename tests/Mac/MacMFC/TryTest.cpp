/*
 * Exercises the TRY, CATCH and THROW macros, which keep a chain of open blocks per thread and
 * delete a caught exception when its block ends. The tests throw an exception type that counts its
 * live instances, so they can see when deletion happens. The fixture checks around each test that
 * the chain is empty, and afterwards that no counted instance is left. Nesting, early return,
 * rethrow, an exception no block takes, and two threads with blocks open together are covered.
 */
#include "Mac/MacMFC/Try.h"

#include "Mac/MacMFC/ArchiveException.h"
#include "Mac/MacMFC/FileException.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ov {
namespace {

// Counts the instances alive, so tests see exactly when the block's end
// deleted a caught exception.
int g_alive = 0;

// The destructor is virtual, so deleting through a base pointer is counted too. The counter has no
// lock: in the test with two threads the worker changes it while the main thread goes straight to
// join.
class CCountedFileException : public CFileException {
public:
    explicit CCountedFileException(int cause = CFileException::genericException)
        : CFileException(cause)
    {
        ++g_alive;
    }
    ~CCountedFileException() override { --g_alive; }
};

class TryTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_alive = 0;
        ASSERT_EQ(AfxGetExceptionContext()->m_pLinkTop, nullptr);
    }
    // This runs after the test body's locals are gone, so an exception object on the stack has
    // already been counted out.
    void TearDown() override
    {
        EXPECT_EQ(AfxGetExceptionContext()->m_pLinkTop, nullptr) << "a block left its link on the chain";
        EXPECT_EQ(g_alive, 0) << "a caught exception was not deleted";
    }
};

TEST_F(TryTest, ExceptionThrownInNestedBlockIsCaughtAndDeletedByTheOuter)
{
    int innerCaught = 0;
    int outerCaught = 0;
    // Starts as true and is cleared just after the inner block, so it stays true only if the
    // exception really left that block.
    bool innerRestSkipped = true;
    TRY
    {
        EXPECT_NE(AfxGetExceptionContext()->m_pLinkTop, nullptr);
        AFX_EXCEPTION_LINK* outerLink = AfxGetExceptionContext()->m_pLinkTop;
        TRY
        {
            EXPECT_EQ(AfxGetExceptionContext()->m_pLinkTop->m_pLinkPrev, outerLink);
            THROW(new CCountedFileException(CFileException::diskFull));
        }
        CATCH(CArchiveException, e)
        {
            ++innerCaught;
        }
        END_CATCH
        innerRestSkipped = false;
    }
    CATCH(CFileException, e)
    {
        ++outerCaught;
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        // The exception is still alive inside the handler. Deletion comes with the end of the
        // block, which is why the count is 0 further down.
        EXPECT_EQ(g_alive, 1);
        // The open block's link holds the caught exception, the same object the handler sees as e.
        EXPECT_EQ(AfxGetExceptionContext()->m_pLinkTop->m_pException, e);
    }
    END_CATCH
    EXPECT_EQ(innerCaught, 0);
    EXPECT_EQ(outerCaught, 1);
    EXPECT_TRUE(innerRestSkipped);
    EXPECT_EQ(g_alive, 0);
}

// The thrown type matches both the second and the third handler. The result 2 shows that handlers
// are tried in order and that one of them runs.
TEST_F(TryTest, FirstMatchingCatchTakesTheException)
{
    int taken = 0;
    TRY
    {
        THROW(new CCountedFileException);
    }
    CATCH(CArchiveException, e)
    {
        taken = 1;
    }
    AND_CATCH(CFileException, e)
    {
        taken = 2;
    }
    AND_CATCH_ALL(e)
    {
        taken = 3;
    }
    END_CATCH_ALL
    EXPECT_EQ(taken, 2);
}

TEST_F(TryTest, BlockWithoutExceptionLeavesNothingBehind)
{
    int ran = 0;
    TRY
    {
        ran = 1;
    }
    CATCH_ALL(e)
    {
        ran = 2;
    }
    END_CATCH_ALL
    EXPECT_EQ(ran, 1);
}

int ReturnFromCatch()
{
    TRY
    {
        THROW(new CCountedFileException);
    }
    CATCH_ALL(e)
    {
        return 7; // the link's destructor closes the block and deletes e
    }
    END_CATCH_ALL
    return 0;
}

// No exception exists on this path, so returning has just the link to take off the chain.
int ReturnFromTry()
{
    TRY
    {
        return 5;
    }
    CATCH_ALL(e)
    {
        return 6;
    }
    END_CATCH_ALL
    return 0;
}

TEST_F(TryTest, ReturningOutOfABlockClosesIt)
{
    // The values show which return was taken. That the chain is empty and the exception deleted is
    // checked by the fixture's TearDown.
    EXPECT_EQ(ReturnFromCatch(), 7);
    EXPECT_EQ(ReturnFromTry(), 5);
}

TEST_F(TryTest, ThrowLastHandsTheSameExceptionOn)
{
    CException* innerSeen = nullptr;
    CException* outerSeen = nullptr;
    TRY
    {
        TRY
        {
            THROW(new CCountedFileException);
        }
        CATCH_ALL(e)
        {
            innerSeen = e;
            // Leaving the inner block this way must not delete the exception, because the outer
            // handler still uses it. The count of 1 checked there confirms that.
            THROW_LAST();
        }
        END_CATCH_ALL
    }
    CATCH_ALL(e)
    {
        outerSeen = e;
        EXPECT_EQ(g_alive, 1);
    }
    END_CATCH_ALL
    EXPECT_NE(innerSeen, nullptr);
    EXPECT_EQ(innerSeen, outerSeen);
}

TEST_F(TryTest, UncaughtExceptionLeavesTheBlockWithoutBeingDeleted)
{
    CException* escaped = nullptr;
    try {
        TRY
        {
            THROW(new CCountedFileException);
        }
        CATCH(CArchiveException, e)
        {
        }
        END_CATCH
    } catch (CFileException* e) {
        // THROW throws a pointer, so a plain C++ handler for a base class pointer can receive it.
        escaped = e;
    }
    ASSERT_NE(escaped, nullptr);
    EXPECT_EQ(g_alive, 1);
    // No block took the exception, so whoever caught it owns it and has to delete it. Otherwise
    // TearDown would find a count of 1.
    escaped->Delete();
}

TEST_F(TryTest, ExceptionWithoutAutoDeleteSurvivesTheBlock)
{
    CCountedFileException kept;
    // The object is on the stack, so the block must not delete it. Clearing this flag is what
    // tells it so.
    kept.m_bAutoDelete = 0;
    CException* caught = nullptr;
    TRY
    {
        THROW(&kept);
    }
    CATCH_ALL(e)
    {
        caught = e;
    }
    END_CATCH_ALL
    EXPECT_EQ(caught, &kept);
    EXPECT_EQ(g_alive, 1);
}

// Two threads with open blocks at the same time: each thread sees its own
// chain, and closing one never pops the other's link.
TEST_F(TryTest, EachThreadHasItsOwnChain)
{
    std::mutex mutex;
    std::condition_variable changed;
    int step = 0;
    AFX_EXCEPTION_LINK* workerTopInside = nullptr;
    // A non-null marker that is not dereferenced. It lets the null check at the end prove that the
    // worker stored its result.
    AFX_EXCEPTION_LINK* workerTopAfter = reinterpret_cast<AFX_EXCEPTION_LINK*>(1);
    bool workerCaught = false;

    // The step is tested under the lock before waiting, so an advance that happened earlier is not
    // missed.
    auto waitFor = [&](int wanted) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return step >= wanted; });
    };
    auto advance = [&](int to) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            step = to;
        }
        changed.notify_all();
    };

    // Step 1 means the worker's block is open, and step 2 lets it throw. In between, both threads
    // have an open block, and the main thread checks that its own top link has not moved. It
    // checks again after the join, when the worker's block is closed.
    TRY
    {
        AFX_EXCEPTION_LINK* mainLink = AfxGetExceptionContext()->m_pLinkTop;
        std::thread worker([&] {
            // The main thread's block is already open here, yet the worker must start with an
            // empty chain.
            EXPECT_EQ(AfxGetExceptionContext()->m_pLinkTop, nullptr);
            TRY
            {
                workerTopInside = AfxGetExceptionContext()->m_pLinkTop;
                advance(1);
                waitFor(2);
                THROW(new CCountedFileException);
            }
            CATCH_ALL(e)
            {
                workerCaught = true;
            }
            END_CATCH_ALL
            workerTopAfter = AfxGetExceptionContext()->m_pLinkTop;
        });
        waitFor(1);
        EXPECT_NE(workerTopInside, nullptr);
        EXPECT_NE(workerTopInside, mainLink);
        EXPECT_EQ(AfxGetExceptionContext()->m_pLinkTop, mainLink);
        advance(2);
        worker.join();
        EXPECT_EQ(AfxGetExceptionContext()->m_pLinkTop, mainLink);
        EXPECT_EQ(AfxGetExceptionContext()->m_pLinkTop->m_pLinkPrev, nullptr);
    }
    CATCH_ALL(e)
    {
        ADD_FAILURE() << "the worker's exception reached the main thread's block";
    }
    END_CATCH_ALL
    EXPECT_TRUE(workerCaught);
    EXPECT_EQ(workerTopAfter, nullptr);
}

} // namespace
} // namespace ov
