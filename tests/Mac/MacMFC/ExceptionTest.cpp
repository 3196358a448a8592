/*
 * Checks how exceptions are thrown, describe themselves and are freed. Win32 error codes go in
 * through the file exception's static functions and come back as a cause, a message and a help
 * number. Thrown exceptions are caught by pointer and live on the heap, so every handler here has
 * to release what it catches. The message tests prefill the buffer and the help number, which
 * makes an untouched output distinguishable from a cleared one.
 */
#include "Mac/MacMFC/ArchiveException.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/FileException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace ov {
namespace {

TEST(FileExceptionTest, OsErrorsMapToCauses)
{
    struct Case {
        LONG osError;
        int cause;
    };
    // The mapping is many to one: 3 and 267 both give badPath. The last three rows, 1000, -1 and
    // 1, stand for codes without a cause of their own, which fall back to genericException.
    const Case cases[] = {
        {0, CFileException::none},           {2, CFileException::fileNotFound},
        {3, CFileException::badPath},        {267, CFileException::badPath},
        {113, CFileException::tooManyOpenFiles}, {999, CFileException::accessDenied},
        {193, CFileException::invalidFile},  {145, CFileException::removeCurrentDir},
        {62, CFileException::directoryFull}, {132, CFileException::badSeek},
        {997, CFileException::hardIO},       {32, CFileException::sharingViolation},
        {167, CFileException::lockViolation}, {112, CFileException::diskFull},
        {38, CFileException::endOfFile},     {1000, CFileException::genericException},
        {-1, CFileException::genericException}, {1, CFileException::genericException},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.osError), c.cause) << "Win32 error " << c.osError;
}

TEST(FileExceptionTest, ThrowOsErrorOfZeroThrowsNothing)
{
    // Zero is the success code, so a caller can pass on the last error without testing it first.
    EXPECT_NO_THROW(CFileException::ThrowOsError(0, "x"));
}

TEST(FileExceptionTest, ThrowOsErrorThrowsTheMappedCauseOnTheHeap)
{
    try {
        CFileException::ThrowOsError(32, "/tmp/a.enf");
        FAIL() << "nothing thrown";
    } catch (CFileException* e) {
        // Takes ownership at once, so the exception is freed when the handler is left.
        std::unique_ptr<CFileException> owned(e);
        EXPECT_EQ(e->m_cause, CFileException::sharingViolation);
        EXPECT_EQ(e->m_lOsError, 32);
        EXPECT_STREQ(e->m_strFileName, "/tmp/a.enf");
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    }
}

TEST(FileExceptionTest, NullFileNameIsEmpty)
{
    // A null name must become an empty string, as code that builds an exception may have no file
    // at hand.
    CFileException e(CFileException::badPath, 3, nullptr);
    EXPECT_TRUE(e.m_strFileName.IsEmpty());
    CFileException defaults;
    EXPECT_EQ(defaults.m_cause, CFileException::none);
    // The default OS error is -1 and not 0, since 0 would read as success.
    EXPECT_EQ(defaults.m_lOsError, -1);
}

TEST(FileExceptionTest, MessageIsCutToTheBufferAndZeroFilled)
{
    CFileException e(CFileException::fileNotFound, 2, "song.enf");
    char buffer[8];
    std::memset(buffer, 'z', sizeof buffer);
    UINT help = 0;
    // Size 5 counts the terminator: four characters of the text fit, giving "File", and buffer[4]
    // holds the zero. buffer[5] is the first byte outside the given size and must keep its 'z'.
    EXPECT_TRUE(e.GetErrorMessage(buffer, 5, &help));
    EXPECT_STREQ(buffer, "File");
    EXPECT_EQ(help, 61858u);
    EXPECT_EQ(buffer[5], 'z') << "wrote past the given size";
}

TEST(FileExceptionTest, MessageOfEachCauseIsItsText)
{
    struct Case {
        int cause;
        const char* text;
    };
    const Case cases[] = {
        {CFileException::none, "No error"},
        {CFileException::badPath, "Bad file path"},
        {CFileException::removeCurrentDir, "Unknown error"},
        {CFileException::endOfFile, "The end of file occured"},
        {15, ""}, // a cause without a text
    };
    // An empty text still counts as success: cause 15 returns TRUE with "", whereas a missing
    // buffer returns FALSE.
    for (const Case& c : cases) {
        CFileException e(c.cause);
        char buffer[64];
        EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer, nullptr));
        EXPECT_STREQ(buffer, c.text) << "cause " << c.cause;
    }
}

TEST(FileExceptionTest, MessageWithoutBufferFails)
{
    CFileException e(CFileException::fileNotFound);
    char buffer[4] = "abc";
    UINT help = 7;
    // Both a null buffer and a size of zero fail before anything is written, so the buffer keeps
    // "abc" and the help number keeps 7.
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 10, &help));
    EXPECT_FALSE(e.GetErrorMessage(buffer, 0, &help));
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(help, 7u);
}

TEST(ArchiveExceptionTest, MessageIsEmptyWithTheCauseHelpContext)
{
    // Walks the causes by value, which relies on the enumerators from none to badSchema being
    // consecutive. The help number is 61872 plus the cause, so two neighbouring causes differ by
    // one.
    for (int cause = CArchiveException::none; cause <= CArchiveException::badSchema; ++cause) {
        CArchiveException e(cause, "a.enf");
        char buffer[16] = "junk";
        UINT help = 0;
        EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer, &help));
        EXPECT_STREQ(buffer, "");
        EXPECT_EQ(help, 61872u + static_cast<UINT>(cause));
    }
    CArchiveException e(CArchiveException::badClass);
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 16, nullptr));
}

TEST(ArchiveExceptionTest, ThrowsOnTheHeap)
{
    try {
        AfxThrowArchiveException(CArchiveException::writeOnly, "b.enf");
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        EXPECT_STREQ(e->m_strFileName, "b.enf");
        e->Delete();
    }
}

TEST(UserExceptionTest, MessageIsEmptyAndFalse)
{
    CUserException e;
    char buffer[16] = "junk";
    UINT help = 5;
    // Returns FALSE but still clears its outputs: "junk" becomes "" and 5 becomes 0. This differs
    // from the file exception, which leaves them alone when it fails.
    EXPECT_FALSE(e.GetErrorMessage(buffer, sizeof buffer, &help));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(help, 0u);
    // Both pointers may be null here, so the clearing has to test each one before writing.
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 0, nullptr));
    EXPECT_EQ(e.ReportError(), 0);
    EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(CSimpleException)));
}

TEST(ExceptionTest, DeleteHonoursTheAutoDeleteFlag)
{
    CUserException onStack;
    // The flag tells Delete() whether the object belongs to the heap. With 0 the call leaves the
    // object in place, and the member can still be read afterwards.
    onStack.m_bAutoDelete = 0;
    onStack.Delete(); // survives: a stack object must not be freed
    EXPECT_EQ(onStack.m_bAutoDelete, 0);

    try {
        AfxThrowUserException();
    } catch (CException* e) {
        // Exceptions thrown by the helper are marked for deletion, so a handler that knows just
        // the base class can call Delete() without asking how the object was made.
        EXPECT_EQ(e->m_bAutoDelete, 1);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CUserException)));
        e->Delete(); // freed; the address sanitizer reports a leak otherwise
    }
}

} // namespace
} // namespace ov
