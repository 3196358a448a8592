#pragma once

// The TRY/CATCH blocks of the framework over native exceptions. Exceptions
// are heap-allocated CException objects thrown by pointer; a CATCH records the
// caught pointer in its block's link, and the block's end deletes it
// (CException::Delete). Each TRY block pushes a link onto the chain of the
// thread that runs it; a block opens and closes on one thread.
//
//   TRY { ... }
//   CATCH(CFileException, e) { ... e is deleted after END_CATCH ... }
//   AND_CATCH_ALL(e) { ... }
//   END_CATCH_ALL
//
// Rethrow a caught exception with THROW_LAST(), which keeps the block's end
// from deleting it; a plain "throw;" would hand on a deleted object.

namespace ov {

class CException;

// One per open TRY block, on the stack of the function that opens it.
struct AFX_EXCEPTION_LINK {
    AFX_EXCEPTION_LINK* m_pLinkPrev; // the enclosing block's link
    CException* m_pException;        // taken by a CATCH, deleted at the block's end

    AFX_EXCEPTION_LINK();
    // Closes the block when it was left before its END_CATCH: by an exception
    // that no CATCH took, or by a return or break out of it.
    ~AFX_EXCEPTION_LINK();

    AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
    AFX_EXCEPTION_LINK& operator=(const AFX_EXCEPTION_LINK&) = delete;
};

struct AFX_EXCEPTION_CONTEXT {
    AFX_EXCEPTION_LINK* m_pLinkTop; // the innermost open block; null outside every block
};

// The calling thread's chain. Blocks of the GUI thread and of worker threads
// may be open at the same time; each thread sees only its own.
AFX_EXCEPTION_CONTEXT* AfxGetExceptionContext();

// Ends the innermost block: deletes its pending exception, when a CATCH took
// one, and pops its link.
void AfxTryCleanup();

// Inside a CATCH: forget the pending exception so that it survives the
// block's end (it is about to be thrown on).
void AfxThrowLastCleanup();

} // namespace ov

#define TRY                                   \
    {                                         \
        ::ov::AFX_EXCEPTION_LINK _afxExceptionLink; \
        try {

#define CATCH(class_name, e)                  \
    }                                         \
    catch (class_name * e)                    \
    {                                         \
        _afxExceptionLink.m_pException = e;

#define AND_CATCH(class_name, e) CATCH(class_name, e)

#define END_CATCH                             \
    }                                         \
    ::ov::AfxTryCleanup();                    \
    }

#define CATCH_ALL(e) CATCH(::ov::CException, e)
#define AND_CATCH_ALL(e) CATCH(::ov::CException, e)
#define END_CATCH_ALL END_CATCH

#define THROW(e) throw e
#define THROW_LAST() (::ov::AfxThrowLastCleanup(), throw)
