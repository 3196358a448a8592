/*
 * Checks the string class from its storage upwards: shared buffers and copy-on-write first, then
 * searching, editing, comparison, formatting, resources and conversions. An inspector reads the
 * reference count, capacity and stored length behind a string, because many of the rules concern
 * which buffer is used and not only which text results. Most tests run a table of cases, each on a
 * fresh string, and trace the case name on failure. Length matters throughout, since a string may
 * contain zero bytes that C string comparisons would not see. The recurring rules are that a write
 * leaves other holders alone, that null text counts as empty, and that arguments may point into
 * the string being changed.
 */
#include "Mac/MacMFC/Collections/String.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <cfloat>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ov {

// Looks at the buffer behind a string.
class CStringInspector
{
public:
    // The address identifies a buffer: two strings share their text exactly when these are equal.
    static const void* Buffer(const CString& s) { return s.GetData(); }
    // The number of strings holding the buffer. The static empty buffer carries -1, which marks it
    // as not counted.
    static LONG Refs(const CString& s) { return s.GetData()->refs; }
    // The capacity in characters without the terminating zero, so an exact fit for "hello" is 5.
    static LONG Alloc(const CString& s) { return s.GetData()->alloc; }
    // The length recorded in the buffer, which can be compared with strlen to find an edit that
    // moved the text but not its length.
    static LONG StoredLength(const CString& s) { return s.GetData()->length; }
};

namespace {

using Inspect = CStringInspector;

// The temporary string is gone when this returns, but the address stays usable because an empty
// string refers to the static buffer, not to one of its own.
const void* EmptyBuffer()
{
    return Inspect::Buffer(CString());
}

// The stored bytes of a string, zero bytes included.
std::string Bytes(const CString& s)
{
    // The length is passed explicitly, since building from the pointer alone would stop at the
    // first zero byte.
    return std::string(static_cast<const char*>(s), static_cast<std::size_t>(s.GetLength()));
}

// --- Buffers, sharing and copy-on-write ---

TEST(CStringBuffer, EmptyStringsShareTheStaticBufferAndNeverCount)
{
    const wchar_t* nullWide = nullptr;
    // Each entry reaches an empty text by a different constructor. A zero or negative count is
    // empty as well, even when the text behind it is not.
    const std::vector<std::pair<const char*, std::function<CString()>>> makers = {
        {"default", [] { return CString(); }},
        {"empty text", [] { return CString(""); }},
        {"null text", [] { return CString(static_cast<const char*>(nullptr)); }},
        {"x repeated 0 times", [] { return CString('x', 0); }},
        {"x repeated -2 times", [] { return CString('x', -2); }},
        {"zero bytes", [] { return CString("abc", 0); }},
        {"negative count", [] { return CString("abc", -3); }},
        {"empty std::string", [] { return CString(std::string()); }},
        {"empty QString", [] { return CString(QString()); }},
        {"null wide text", [nullWide] { return CString(nullWide); }},
        {"empty wide text", [] { return CString(L""); }},
    };
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        const CString s = make();
        EXPECT_EQ(Inspect::Buffer(s), EmptyBuffer());
        EXPECT_EQ(Inspect::Refs(s), -1);
        EXPECT_TRUE(s.IsEmpty());
        EXPECT_STREQ(s, "");
        const CString copy(s);
        // This string starts with a counted buffer of its own and has to give it up cleanly for
        // the static one. Counting the static buffer in either direction would move it away from
        // -1.
        CString assigned("text");
        assigned = s;
        EXPECT_EQ(Inspect::Buffer(copy), EmptyBuffer());
        EXPECT_EQ(Inspect::Refs(s), -1);
    }
}

// Construction, concatenation and appending to a full buffer allocate just the resulting length.
// No spare room is added, so repeated appending reallocates each time.
TEST(CStringBuffer, AllocationsAreExact)
{
    const CString s("hello");
    EXPECT_EQ(Inspect::Refs(s), 1);
    EXPECT_EQ(Inspect::Alloc(s), 5);
    EXPECT_EQ(Inspect::Alloc(s + "!"), 6);
    EXPECT_EQ(Inspect::Alloc(CString('z', 7)), 7);
    CString grown("ab");
    grown += "cd";
    EXPECT_EQ(Inspect::Alloc(grown), 4);
}

// Four strings hold one buffer after the copies. The write to c takes it out of the group, which
// leaves three, and gives it a private buffer as long as the text.
TEST(CStringBuffer, CopiesShareUntilOneWrites)
{
    const CString original("abcdef");
    CString a(original);
    CString b;
    b = original;
    CString c = a;
    EXPECT_EQ(Inspect::Refs(original), 4);
    EXPECT_EQ(Inspect::Buffer(c), Inspect::Buffer(original));

    c.SetAt(0, 'X');
    EXPECT_EQ(Inspect::Refs(original), 3);
    EXPECT_NE(Inspect::Buffer(c), Inspect::Buffer(original));
    EXPECT_EQ(Inspect::Refs(c), 1);
    EXPECT_EQ(Inspect::Alloc(c), 6);
    EXPECT_STREQ(c, "Xbcdef");
    EXPECT_STREQ(original, "abcdef");
    EXPECT_STREQ(a, "abcdef");
}

// The original must keep its text and become the sole holder again, which shows both that the
// write went to another buffer and that the copy gave up its share.
TEST(CStringBuffer, EveryWriteDetachesASharedBuffer)
{
    struct Case
    {
        const char* name;
        std::function<void(CString&)> write;
        const char* expected;
    };
    // The list covers the calls that change a string in place, so a new modifying method belongs
    // here too. GetBuffer counts as a write because the caller can store through the pointer, and
    // Empty moves the copy to the static buffer.
    const std::vector<Case> cases = {
        {"SetAt", [](CString& s) { s.SetAt(1, 'X'); }, " Xome text "},
        {"MakeUpper", [](CString& s) { s.MakeUpper(); }, " SOME TEXT "},
        {"MakeLower", [](CString& s) { s.MakeLower(); }, " some text "},
        {"Replace char", [](CString& s) { s.Replace('e', 'E'); }, " somE tExt "},
        {"Replace text", [](CString& s) { s.Replace("text", "words"); }, " some words "},
        {"Insert", [](CString& s) { s.Insert(1, ">>"); }, " >>some text "},
        {"Delete", [](CString& s) { s.Delete(0, 6); }, "text "},
        {"TrimLeft", [](CString& s) { s.TrimLeft(); }, "some text "},
        {"TrimRight", [](CString& s) { s.TrimRight(); }, " some text"},
        {"TrimLeft char", [](CString& s) { s.TrimLeft(' '); }, "some text "},
        {"TrimRight char", [](CString& s) { s.TrimRight(' '); }, " some text"},
        {"operator+=", [](CString& s) { s += "!"; }, " some text !"},
        {"operator+= char", [](CString& s) { s += '!'; }, " some text !"},
        {"AppendChar", [](CString& s) { s.AppendChar('!'); }, " some text !"},
        {"GetBuffer", [](CString& s) { s.GetBuffer()[1] = 'S'; }, " Some text "},
        {"GetBufferSetLength", [](CString& s) { s.GetBufferSetLength(5); }, " some"},
        {"ReleaseBuffer", [](CString& s) { s.ReleaseBuffer(3); }, " so"},
        {"assign char", [](CString& s) { s = 'q'; }, "q"},
        {"assign text", [](CString& s) { s = "new"; }, "new"},
        {"Format", [](CString& s) { s.Format("%d", 42); }, "42"},
        {"Empty", [](CString& s) { s.Empty(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString original(" some text ");
        CString copy(original);
        c.write(copy);
        EXPECT_STREQ(copy, c.expected);
        EXPECT_STREQ(original, " some text ");
        EXPECT_EQ(Inspect::Refs(original), 1);
        EXPECT_NE(Inspect::Buffer(copy), Inspect::Buffer(original));
    }
}

// The buffer of 20 characters is reused for a shorter text as long as nobody else holds it.
// Assigning "" therefore only sets the length to 0, while Empty() releases the buffer.
TEST(CStringBuffer, AssigningShorterTextKeepsAnUnsharedBuffer)
{
    CString s;
    s.GetBuffer(20);
    s.ReleaseBuffer(0);
    const void* buffer = Inspect::Buffer(s);
    ASSERT_EQ(Inspect::Alloc(s), 20);
    s = "";
    EXPECT_EQ(Inspect::Buffer(s), buffer);
    EXPECT_EQ(s.GetLength(), 0);
    s = "short";
    EXPECT_EQ(Inspect::Buffer(s), buffer);
    EXPECT_STREQ(s, "short");
    // A null text is the empty text, kept in the same buffer.
    const char* volatile nullText = nullptr;
    s = nullText;
    EXPECT_EQ(Inspect::Buffer(s), buffer);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_STREQ(s, "");
    s.Empty();
    EXPECT_EQ(Inspect::Buffer(s), EmptyBuffer());
}

// A single character is stored with length 1 even if it is the zero byte. ToQString follows the
// stored length and keeps it, whereas ToStdString stops at the first zero byte.
TEST(CStringBuffer, AssigningTheZeroByteGivesOneZeroCharacter)
{
    CString s("abc");
    s = '\0';
    EXPECT_EQ(s.GetLength(), 1);
    EXPECT_EQ(Bytes(s), std::string(1, '\0'));
    EXPECT_EQ(s.ToQString().size(), 1);
    EXPECT_TRUE(s.ToStdString().empty());
}

// The appended text lies in the buffer that is being extended or replaced, so it has to stay
// readable until it has been copied.
TEST(CStringBuffer, AppendingAStringToItselfIsSafe)
{
    CString s("abc");
    s += s;
    EXPECT_STREQ(s, "abcabc");
    CString roomy;
    // With room for 20 the append happens in place. The source "yz" ends at the same terminator
    // that the append overwrites, so its length has to be taken beforehand.
    roomy.GetBuffer(20);
    roomy.ReleaseBuffer(0);
    roomy += "xyz";
    roomy += static_cast<const char*>(roomy) + 1;
    EXPECT_STREQ(roomy, "xyzyz");
    CString shared("12");
    // A second holder makes the append detach first, which must not invalidate the right-hand
    // side.
    const CString holder(shared);
    shared += shared;
    EXPECT_STREQ(shared, "1212");
    EXPECT_STREQ(holder, "12");
}

// GetBuffer hands out writable memory, and ReleaseBuffer has to follow once the text is written,
// because the stored length is not updated in between.
TEST(CStringBuffer, GetBufferAndReleaseBuffer)
{
    CString s;
    char* buffer = s.GetBuffer(10);
    ASSERT_GE(Inspect::Alloc(s), 10);
    // A request for 10 characters includes space for the terminator on top, so 11 bytes may be
    // written.
    std::snprintf(buffer, 11, "%s", "hello");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_STREQ(s, "hello");

    // A length beyond the capacity is clamped to it.
    s.GetBuffer(8);
    // Clamping keeps the terminator inside the allocation: the zero goes to index Alloc, not to
    // index 1000.
    s.ReleaseBuffer(1000);
    EXPECT_EQ(s.GetLength(), Inspect::Alloc(s));
    EXPECT_EQ(s[s.GetLength()], '\0');

    CString t("abcdef");
    // Shortens the text to three characters at once, so no ReleaseBuffer is needed before reading
    // the length.
    EXPECT_STREQ(t.GetBufferSetLength(3), "abc");
    EXPECT_EQ(t.GetLength(), 3);
}

// Reads outside the text give the zero character and writes there are ignored. Index 3 is the
// terminator itself, and overwriting it would leave the text without an end.
TEST(CStringBuffer, ElementAccessOutsideTheTextIsHarmless)
{
    CString s("abc");
    EXPECT_EQ(s.GetAt(0), 'a');
    EXPECT_EQ(s[2], 'c');
    EXPECT_EQ(s.GetAt(3), '\0');
    EXPECT_EQ(s.GetAt(4), '\0');
    EXPECT_EQ(s.GetAt(-1), '\0');
    s.SetAt(3, 'x');
    s.SetAt(-1, 'x');
    s.SetAt(100, 'x');
    EXPECT_EQ(Bytes(s), "abc");
}

// A constructor with a count takes that many bytes as they are, zeros included, so such strings
// have to be compared through Bytes and not as C strings.
TEST(CStringBuffer, ConstructionKeepsZeroBytesWithinTheCount)
{
    const CString counted("a\0b", 3);
    EXPECT_EQ(counted.GetLength(), 3);
    EXPECT_EQ(Bytes(counted), std::string("a\0b", 3));
    EXPECT_EQ(Bytes(CString('\0', 2)), std::string(2, '\0'));
    // The standard string counts up to its first zero byte.
    EXPECT_EQ(Bytes(CString(std::string("a\0b", 3))), "a");
}

// --- Concatenation ---

TEST(CStringConcat, Operators)
{
    // Null is treated as empty text on either side, so joining with it gives the other operand
    // unchanged.
    const CString ab("ab");
    const char* nullText = nullptr;
    EXPECT_STREQ(ab + CString("cd"), "abcd");
    EXPECT_STREQ(ab + "cd", "abcd");
    EXPECT_STREQ("cd" + ab, "cdab");
    EXPECT_STREQ(ab + nullText, "ab");
    EXPECT_STREQ(nullText + ab, "ab");
    EXPECT_STREQ(ab + 'c', "abc");
    EXPECT_STREQ('c' + ab, "cab");
    // An empty result has to end up in the static buffer instead of allocating one for zero
    // characters.
    EXPECT_EQ(Inspect::Buffer(CString() + ""), EmptyBuffer());
    CString s;
    s += nullText;
    EXPECT_EQ(Inspect::Buffer(s), EmptyBuffer());
}

// --- Searching and extraction ---

TEST(CStringSearch, FindTable)
{
    // The table is filled by calling the searches on this one string of length 9, so any start of
    // 9 or more is behind the text.
    const CString s("abcdefabc");
    struct Case
    {
        const char* name;
        int result;
        int expected;
    };
    // Searching for the zero byte without a start finds the terminator at index 9. A start below 0
    // finds nothing and is not moved to 0, unlike the start given to Mid.
    const Case cases[] = {
        {"Find c", s.Find('c'), 2},
        {"Find z", s.Find('z'), -1},
        {"Find byte 0", s.Find('\0'), 9},
        {"Find c from 1", s.Find('c', 1), 2},
        {"Find c from 3", s.Find('c', 3), 8},
        {"Find c from 9", s.Find('c', 9), -1},
        {"Find c from -1", s.Find('c', -1), -1},
        {"Find text", s.Find("abc"), 0},
        {"Find text from 1", s.Find("abc", 1), 6},
        {"Find text from length", s.Find("abc", 9), -1},
        {"Find text beyond", s.Find("abc", 10), -1},
        {"Find null text", s.Find(static_cast<const char*>(nullptr)), -1},
        {"ReverseFind", s.ReverseFind('a'), 6},
        {"ReverseFind none", s.ReverseFind('z'), -1},
        {"FindOneOf", s.FindOneOf("fed"), 3},
        {"FindOneOf none", s.FindOneOf("xyz"), -1},
        {"FindOneOf null", s.FindOneOf(nullptr), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.name;
    // Starting exactly at the length finds nothing, even though the terminator can still be read
    // there.
    EXPECT_EQ(CString("abcdef").Find('c', 6), -1);
}

TEST(CStringSearch, ExtractionClampsCounts)
{
    const CString s("abcdef");
    struct Case
    {
        const char* name;
        CString result;
        const char* expected;
    };
    // Negative starts become 0 and counts are cut to what is left: Mid(-1, 2) is "ab", with the
    // count unchanged. For Mid(1, 0x7FFFFFFF) the sum of start and count would overflow an int, so
    // the count has to be limited by the remaining 5 without forming that sum.
    const Case cases[] = {
        {"Left 2", s.Left(2), "ab"},
        {"Left -1", s.Left(-1), ""},
        {"Left 100", s.Left(100), "abcdef"},
        {"Right 2", s.Right(2), "ef"},
        {"Right -1", s.Right(-1), ""},
        {"Right 100", s.Right(100), "abcdef"},
        {"Mid 2", s.Mid(2), "cdef"},
        {"Mid -5", s.Mid(-5), "abcdef"},
        {"Mid 6", s.Mid(6), ""},
        {"Mid 7", s.Mid(7), ""},
        {"Mid 3 100", s.Mid(3, 100), "def"},
        {"Mid 1 2", s.Mid(1, 2), "bc"},
        {"Mid -1 2", s.Mid(-1, 2), "ab"},
        {"Mid 2 -1", s.Mid(2, -1), ""},
        {"Mid 9 2", s.Mid(9, 2), ""},
        {"Mid 1 INT_MAX", s.Mid(1, 0x7FFFFFFF), "bcdef"},
        {"SpanIncluding", s.SpanIncluding("cba"), "abc"},
        {"SpanIncluding none", s.SpanIncluding("x"), ""},
        {"SpanIncluding null", s.SpanIncluding(nullptr), ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.result, c.expected) << c.name;
    // The whole text is shared, not copied.
    EXPECT_EQ(Inspect::Buffer(s.Left(100)), Inspect::Buffer(s));
}

// Leading delimiters are skipped, so no empty tokens appear between them. The position moves past
// the delimiter that ended the token: "a" ends at index 2 and leaves 3, and "b" ends at the length
// 5 and leaves 6.
TEST(CStringSearch, TokenizeWalksThroughTheText)
{
    const CString s(",a,,b");
    int position = 0;
    EXPECT_STREQ(s.Tokenize(",", position), "a");
    EXPECT_EQ(position, 3);
    EXPECT_STREQ(s.Tokenize(",", position), "b");
    EXPECT_EQ(position, 6);
    EXPECT_STREQ(s.Tokenize(",", position), "");
    EXPECT_EQ(position, -1);
    // The end marker stays the end: a loop over the tokens stops.
    EXPECT_STREQ(s.Tokenize(",", position), "");
    EXPECT_EQ(position, -1);

    // Without delimiters there is nothing to split at, so the whole text is returned whatever the
    // position is, and the position is left alone.
    int untouched = 2;
    EXPECT_STREQ(s.Tokenize(nullptr, untouched), ",a,,b");
    EXPECT_EQ(untouched, 2);

    int onlyDelimiters = 0;
    // A text of delimiters alone has no token, so the first call already reports the end.
    EXPECT_STREQ(CString(",,,").Tokenize(",", onlyDelimiters), "");
    EXPECT_EQ(onlyDelimiters, -1);
}

// --- Modification ---

TEST(CStringEdit, ReplaceText)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        const char* replacement;
        int count;
        const char* expected;
    };
    // Matches are taken from left to right and do not overlap, so "aaa" contains "aa" once. The
    // inserted text is not searched again, otherwise replacing "a" by "aa" would never finish. A
    // null replacement deletes the match, and an empty or null pattern matches nothing.
    const Case cases[] = {
        {"aaaa", "aa", "b", 2, "bb"},
        {"aaa", "aa", "b", 1, "ba"},
        {"abcabc", "b", "xyz", 2, "axyzcaxyzc"},
        {"abcabc", "bc", nullptr, 2, "aa"},
        {"abc", "x", "y", 0, "abc"},
        {"abc", "", "y", 0, "abc"},
        {"abc", nullptr, "y", 0, "abc"},
        {"aba", "a", "aa", 2, "aabaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.pattern, c.replacement), c.count);
        EXPECT_STREQ(s, c.expected);
        // strlen finds the terminator, so this check fails if the recorded length and the end of
        // the text disagree.
        EXPECT_EQ(Inspect::StoredLength(s), static_cast<LONG>(std::strlen(c.expected)));
    }
}

// Three matches each grow by two characters, taking the text from 6 to 12, so it cannot fit in the
// shared buffer's original length.
TEST(CStringEdit, ReplaceLeavesOtherHoldersAlone)
{
    const CString holder("banana");
    CString s(holder);
    EXPECT_EQ(s.Replace("a", "xyz"), 3);
    EXPECT_STREQ(s, "bxyznxyznxyz");
    EXPECT_STREQ(holder, "banana");

    // Nothing found: the buffer stays shared.
    CString same(holder);
    EXPECT_EQ(same.Replace("q", "r"), 0);
    EXPECT_EQ(Inspect::Buffer(same), Inspect::Buffer(holder));
}

TEST(CStringEdit, ReplaceShrinksASharedTextInABufferOfItsOwn)
{
    // Recognised text is cleaned of its doubtful-character marks in a copy
    // ("**" to "*"): the copy's new buffer was as long as the shorter text,
    // and the whole text was copied into it before the replacement.
    const CString holder("a***b**c");
    CString s(holder);
    // The eight characters shrink to six: the first two of the three stars become one and the
    // third stays, then the pair behind b becomes one.
    EXPECT_EQ(s.Replace("**", "*"), 2);
    EXPECT_STREQ(s, "a**b*c");
    EXPECT_STREQ(holder, "a***b**c");
    EXPECT_EQ(Inspect::StoredLength(s), 6);
}

// The second match lies behind a zero byte, so the search has to run to the stored length. Five
// bytes become three with the zero byte kept in the middle.
TEST(CStringEdit, ReplaceSearchesBehindZeroBytes)
{
    CString s("ab\0ab", 5);
    EXPECT_EQ(s.Replace("ab", "c"), 2);
    EXPECT_EQ(Bytes(s), std::string("c\0c", 3));
}

// Pattern, replacement or inserted text may be the string itself. Its old text has to survive
// until the edit is complete: putting "ab" in place of the "a" in "ab" gives "abb".
TEST(CStringEdit, ReplaceAndInsertWithTheirOwnText)
{
    CString s("ab");
    EXPECT_EQ(s.Replace("a", s), 1);
    EXPECT_STREQ(s, "abb");
    CString t("xy");
    EXPECT_EQ(t.Replace(t, "z"), 1);
    EXPECT_STREQ(t, "z");
    CString u("12");
    EXPECT_EQ(u.Insert(1, u), 4);
    EXPECT_STREQ(u, "1122");
}

TEST(CStringEdit, ReplaceChar)
{
    CString s("a-b-c");
    EXPECT_EQ(s.Replace('-', '+'), 2);
    EXPECT_STREQ(s, "a+b+c");
    // Replacing a character by itself changes nothing and reports 0, not the number of
    // occurrences.
    EXPECT_EQ(s.Replace('+', '+'), 0);
    CString zeros("a\0a", 3);
    EXPECT_EQ(zeros.Replace('a', 'b'), 2);
    EXPECT_EQ(Bytes(zeros), std::string("b\0b", 3));
}

// Insert returns the new length, whereas Delete returns the length before the removal, so deleting
// two of six characters still gives 6. Positions outside the text are clamped to its ends, and a
// count that is too large stops at the end.
TEST(CStringEdit, InsertAndDelete)
{
    struct Case
    {
        const char* name;
        std::function<int(CString&)> edit;
        int result;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Insert middle", [](CString& s) { return s.Insert(3, "XY"); }, 8, "abcXYdef"},
        {"Insert start", [](CString& s) { return s.Insert(0, "X"); }, 7, "Xabcdef"},
        {"Insert end", [](CString& s) { return s.Insert(6, "X"); }, 7, "abcdefX"},
        {"Insert before start", [](CString& s) { return s.Insert(-3, "X"); }, 7, "Xabcdef"},
        {"Insert past end", [](CString& s) { return s.Insert(99, "X"); }, 7, "abcdefX"},
        {"Insert empty", [](CString& s) { return s.Insert(2, ""); }, 6, "abcdef"},
        {"Insert null", [](CString& s) { return s.Insert(2, nullptr); }, 6, "abcdef"},
        {"Delete 1 2", [](CString& s) { return s.Delete(1, 2); }, 6, "adef"},
        {"Delete default", [](CString& s) { return s.Delete(0); }, 6, "bcdef"},
        {"Delete 0 count", [](CString& s) { return s.Delete(1, 0); }, 6, "abcdef"},
        {"Delete at length", [](CString& s) { return s.Delete(6, 1); }, 6, "abcdef"},
        {"Delete negative index", [](CString& s) { return s.Delete(-2, 1); }, 6, "bcdef"},
        {"Delete past end", [](CString& s) { return s.Delete(4, 100); }, 6, "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString s("abcdef");
        EXPECT_EQ(c.edit(s), c.result);
        EXPECT_STREQ(s, c.expected);
        EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c.expected)));
    }
}

// Without an argument all six ASCII white-space characters are trimmed. Bytes above 127 are not
// white space, so a leading UTF-8 letter stays whole.
TEST(CStringEdit, Trim)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::function<void(CString&)> trim;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"TrimLeft", " \t\r\n\v\fab ", [](CString& s) { s.TrimLeft(); }, "ab "},
        {"TrimRight", " ab \t\r\n\v\f", [](CString& s) { s.TrimRight(); }, " ab"},
        {"TrimRight inner space", "a b", [](CString& s) { s.TrimRight(); }, "a b"},
        {"TrimLeft all", "   ", [](CString& s) { s.TrimLeft(); }, ""},
        {"TrimRight all", "   ", [](CString& s) { s.TrimRight(); }, ""},
        {"TrimLeft char", "xxaxb", [](CString& s) { s.TrimLeft('x'); }, "axb"},
        {"TrimLeft empty", "", [](CString& s) { s.TrimLeft('x'); }, ""},
        {"TrimLeft non-ASCII kept", "\xC3\xA4 ", [](CString& s) { s.TrimLeft(); }, "\xC3\xA4 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString s(c.text);
        c.trim(s);
        EXPECT_STREQ(s, c.expected);
        EXPECT_EQ(s.GetLength(), static_cast<int>(std::strlen(c.expected)));
    }

    CString abxx("abxx");
    // The variant with a character reports how many characters it removed: two for "abxx" and none
    // when the text ends differently.
    EXPECT_EQ(abxx.TrimRight('x'), 2);
    EXPECT_STREQ(abxx, "ab");
    CString ab("ab");
    EXPECT_EQ(ab.TrimRight('x'), 0);
    EXPECT_STREQ(ab, "ab");
}

// Letters outside ASCII take several bytes in UTF-8, and mapping single bytes could break them.
// They pass through both ways, so MakeLower leaves the capital Ü in place.
TEST(CStringEdit, CaseMapsAsciiLettersOnly)
{
    CString s("Grüße, Ünï 123");
    s.MakeUpper();
    EXPECT_STREQ(s, "GRüßE, ÜNï 123");
    s.MakeLower();
    EXPECT_STREQ(s, "grüße, Ünï 123");
    CString zeros("a\0b", 3);
    zeros.MakeUpper();
    EXPECT_EQ(Bytes(zeros), std::string("A\0B", 3));
}

// --- Comparison ---

TEST(CStringCompare, ComparisonTable)
{
    struct Case
    {
        const char* left;
        const char* right;
        int sign;      // of the case-sensitive comparison
        int signNoCase;
    };
    // Comparison without case folds to lower case, which decides where the characters between the
    // two alphabets go. '[' is 0x5B, above 'A' at 0x41 but below 'a' at 0x61, so against "A" the
    // sign turns from 1 to -1. A null right side compares like empty text.
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "abd", -1, -1},
        {"abc", "ABC", 1, 0},
        {"ab", "abc", -1, -1},
        {"", "", 0, 0},
        {"a", nullptr, 1, 1},
        {"Ä", "ä", -1, -1}, // non-ASCII letters do not fold
        {"[", "a", -1, -1},  // '[' lies between the upper and lower case letters
        {"[", "A", 1, -1},
    };
    // Only the sign of a comparison result is fixed, not its size, so results are reduced to -1, 0
    // or 1 first.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + (c.right ? c.right : "null"));
        const CString left(c.left);
        EXPECT_EQ(sign(left.Compare(c.right)), c.sign);
        EXPECT_EQ(sign(left.CompareNoCase(c.right)), c.signNoCase);
        EXPECT_EQ(sign(StrCompareNoCase(c.left, c.right)), c.signNoCase);
        if (c.right == nullptr)
            continue;
        const CString right(c.right);
        // The operators must agree with Compare in all three pairings: string with string, string
        // with text, and text with string.
        EXPECT_EQ(left == right, c.sign == 0);
        EXPECT_EQ(left == c.right, c.sign == 0);
        EXPECT_EQ(c.left == right, c.sign == 0);
        EXPECT_EQ(left != right, c.sign != 0);
        EXPECT_EQ(left < right, c.sign < 0);
        EXPECT_EQ(left < c.right, c.sign < 0);
        EXPECT_EQ(c.left < right, c.sign < 0);
        EXPECT_EQ(left > right, c.sign > 0);
        EXPECT_EQ(left <= c.right, c.sign <= 0);
        EXPECT_EQ(c.left >= right, c.sign >= 0);
    }
}

// --- Formatting ---

TEST(CStringFormat, CarriageReturnsBecomeLineFeeds)
{
    // Each carriage return is replaced on its own, so the pair "\r\n" turns into two line feeds
    // and the length does not change.
    CString s;
    s.Format("%d\r\n", 5);
    EXPECT_EQ(Bytes(s), "5\n\n");
    s.Format("a\rb");
    EXPECT_STREQ(s, "a\nb");
}

TEST(CStringFormat, FormatVKeepsCarriageReturns)
{
    // FormatV takes a va_list, so a small variadic wrapper is needed to supply one. The list is
    // read only between va_start and va_end.
    const auto formatV = [](const char* format, ...) {
        va_list args;
        va_start(args, format);
        CString s;
        s.FormatV(format, args);
        va_end(args);
        return s;
    };
    EXPECT_STREQ(formatV("%s\r", "x"), "x\r");
}

// Texts longer than any estimate from the format alone; each must arrive
// whole and within its buffer (the sanitizer build checks the writes).
TEST(CStringFormat, LongResultsFitTheirBuffer)
{
    const std::string longText(5000, 'q');
    // The reference calls write into this one array through their captures, so each has to run
    // just before its result is compared. It must also hold the longest case, the width of 900.
    char expected[2048];
    struct Case
    {
        const char* name;
        std::function<void(CString&)> format;
        std::function<int()> reference;
    };
    const std::vector<Case> cases = {
        {"huge %f", [](CString& s) { s.Format("%f", DBL_MAX); },
         [&] { return std::snprintf(expected, sizeof expected, "%f", DBL_MAX); }},
        {"%E", [](CString& s) { s.Format("%E|%E", 1.5e300, -2.5e-300); },
         [&] { return std::snprintf(expected, sizeof expected, "%E|%E", 1.5e300, -2.5e-300); }},
        {"%lld", [](CString& s) { s.Format("%lld %s", -1234567890123LL, "after"); },
         [&] { return std::snprintf(expected, sizeof expected, "%lld %s", -1234567890123LL, "after"); }},
        {"width beyond precision", [](CString& s) { s.Format("%300.2s|", "abcdef"); },
         [&] { return std::snprintf(expected, sizeof expected, "%300.2s|", "abcdef"); }},
        {"wide number", [](CString& s) { s.Format("%0500d", 7); },
         [&] { return std::snprintf(expected, sizeof expected, "%0500d", 7); }},
        {"star width", [](CString& s) { s.Format("%*d", 900, 1); },
         [&] { return std::snprintf(expected, sizeof expected, "%*d", 900, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with old text shows that the result replaces it and is not appended to it.
        CString s("previous");
        c.format(s);
        const int length = c.reference();
        // snprintf returns the length it would have needed, so a value not below the array size
        // means that the reference itself was cut off.
        ASSERT_LT(length, static_cast<int>(sizeof expected));
        EXPECT_EQ(s.GetLength(), length);
        EXPECT_STREQ(s, expected);
        // However the length was estimated, the string ends up with a buffer that fits the result
        // exactly.
        EXPECT_EQ(Inspect::Alloc(s), length);
    }
    CString s;
    s.Format("<%s>", longText.c_str());
    EXPECT_EQ(s.ToStdString(), "<" + longText + ">");
}

TEST(CStringFormat, OddConversionsAreWrittenOutAsText)
{
    struct Case
    {
        const char* format;
        const char* expected;
    };
    // Each format is followed by the arguments "ARG" and 7; an odd conversion
    // takes no argument, so the next proper one still gets "ARG".
    const Case cases[] = {
        {"abc%", "abc%"},
        {"100%", "100%"},
        {"%", "%"},
        {"%-", "%-"},
        {"%5", "%5"},
        {"%.", "%."},
        {"%ll d", "%ll d"},
        {"%y %s", "%y ARG"},
        {"%I64d %s", "%I64d ARG"},
        {"%lls %s", "%lls ARG"},
        {"%Lq %s", "%Lq ARG"},
        {"%hhhd %s", "%hhhd ARG"},
        {"%5-d %s", "%5-d ARG"},
        {"%s %d%", "ARG 7%"},
        {"%%s %s", "%s ARG"},
        {"%1$s", "%1$s"},
        {"%hs-%d", "ARG-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CString s;
        s.Format(c.format, "ARG", 7);
        EXPECT_STREQ(s, c.expected);
    }
}

// The conversion %n prints nothing and stores nothing, but it still uses up its argument.
// Otherwise %s would take the integer's address as text instead of "!".
TEST(CStringFormat, PercentNWritesNothing)
{
    int untouched = 12345;
    const char* format = "ab%ncd%s";
    CString s;
    s.Format(format, &untouched, "!");
    EXPECT_STREQ(s, "abcd!");
    EXPECT_EQ(untouched, 12345);
}

TEST(CStringFormat, NullStringArgumentIsFormattedSafely)
{
    // volatile: the compiler is not to see that the argument is null.
    const char* volatile nullText = nullptr;
    // Null prints as "(null)", which is six characters and so gets two spaces of padding for a
    // width of 8. A precision of 2 has no room for the whole word, and nothing is printed rather
    // than a part of it.
    const std::pair<const char*, const char*> cases[] = {
        {"[%s]", "[(null)]"},
        {"[%8s]", "[  (null)]"},
        {"[%.2s]", "[]"},
    };
    for (const auto& [format, expected] : cases) {
        CString s;
        s.Format(format, nullText);
        EXPECT_STREQ(s, expected) << format;
    }
}

// Strings are passed without a cast. The temporary holding "x" lives until the end of the
// statement, so its text is still there while the result is formatted.
TEST(CStringFormat, CStringArgumentsPassTheirText)
{
    const CString name("Grüße");
    CString s;
    s.Format("%s-%d-%s", name, 3, CString("x"));
    EXPECT_STREQ(s, "Grüße-3-x");
}

// The old text is both an argument and the thing being replaced, so it may be given up only after
// formatting has finished.
TEST(CStringFormat, ArgumentsMayBeTheStringItself)
{
    CString s("abc");
    s.Format("%s%s", static_cast<const char*>(s), static_cast<const char*>(s));
    EXPECT_STREQ(s, "abcabc");
    CString roomy;
    // Room for 40 characters means the result would fit in place, where the ten digits would
    // overwrite "xyz" before %s reads it.
    roomy.GetBuffer(40);
    roomy.ReleaseBuffer(0);
    roomy += "xyz";
    roomy.Format("1234567890%s", static_cast<const char*>(roomy));
    EXPECT_STREQ(roomy, "1234567890xyz");
}

// A null format clears the old text, and so does a format whose result has no characters.
TEST(CStringFormat, NullOrEmptyFormatGivesTheEmptyString)
{
    const char* nullFormat = nullptr;
    CString s("old");
    // A null format without arguments is the case under test.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    s.Format(nullFormat);
#pragma GCC diagnostic pop
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(Inspect::StoredLength(s), 0);
    s = "old";
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

// --- String resources ---

TEST(CStringResources, LoadString)
{
    CString s("unchanged");
    EXPECT_TRUE(s.LoadString(128));
    EXPECT_STREQ(s, "Orvella");

    // For these numbers loading fails and the string keeps its previous text, so a caller may set
    // a fallback beforehand.
    for (UINT id : {500u, 502u, 503u, 504u, 505u, 506u, 507u}) {
        CString kept("unchanged");
        EXPECT_FALSE(kept.LoadString(id)) << id;
        EXPECT_STREQ(kept, "unchanged") << id;
    }
    // These load successfully as empty text, so the result TRUE does not mean that there is
    // something to show.
    for (UINT id : {501u, 65533u}) {
        CString cleared("unchanged");
        EXPECT_TRUE(cleared.LoadString(id)) << id;
        EXPECT_STREQ(cleared, "") << id;
    }
}

TEST(CStringResources, FormatById)
{
    CString s;
    s.Format(128u);
    EXPECT_STREQ(s, "Orvella");
    // A failed load clears the string here, unlike LoadString, which would have left "Orvella" in
    // place.
    s.Format(503u, 1);
    EXPECT_STREQ(s, "");

    // The expected text is built from the resource itself, so its wording can change as long as it
    // contains %s. Format turns carriage returns into line feeds, and the same step has to be
    // applied to the expectation.
    CString expectedFormat;
    ASSERT_TRUE(expectedFormat.LoadString(36));
    ASSERT_GE(expectedFormat.Find("%s"), 0);
    s.Format(36u, CString("Orvella"));
    expectedFormat.Replace("%s", "Orvella");
    expectedFormat.Replace('\r', '\n');
    EXPECT_STREQ(s, expectedFormat);
}

// --- Conversions ---

const char* const kGreeting = "Grüße ♪";

// Each direction is checked against a literal and not only against its reverse, because two
// conversions with matching mistakes would still round-trip.
TEST(CStringConversion, Utf8RoundTripsThroughQtAndWideText)
{
    const CString s(kGreeting);
    const QString q = s.ToQString();
    EXPECT_EQ(q, QString::fromUtf8(kGreeting));
    EXPECT_EQ(q.size(), 7);
    EXPECT_STREQ(CString(q), kGreeting);

    const std::wstring wide = s.ToStdWString();
    EXPECT_EQ(wide, L"Grüße ♪");
    EXPECT_STREQ(CString(wide.c_str()), kGreeting);
    EXPECT_STREQ(CString(L"Grüße ♪"), kGreeting);

    EXPECT_EQ(s.ToStdString(), kGreeting);
    EXPECT_STREQ(CString(std::string(kGreeting)), kGreeting);
}

// The last character needs four bytes in UTF-8 and a surrogate pair in UTF-16, so code that
// assumes 16 bits per character fails on it.
TEST(CStringConversion, FreeFunctions)
{
    const std::string utf8 = "Grüße ♪ \xF0\x9D\x84\x9E"; // with a character beyond 16 bits
    const std::u32string utf32 = U"Grüße ♪ \U0001D11E";
    EXPECT_EQ(UTF8ToUTF32(utf8), utf32);
    EXPECT_EQ(UTF32ToUTF8(utf32), utf8);
    EXPECT_EQ(UTF8ToWide(utf8), L"Grüße ♪ \U0001D11E");
    // The first four bytes are G, r and the two bytes of ü. The view has no terminator there, so
    // the conversion has to respect the given size.
    EXPECT_EQ(UTF8ToWide(std::string_view(utf8.data(), 4)), L"Grü");
    EXPECT_EQ(UTF8ToWide(std::string_view()), L"");

    std::wstring wide;
    EXPECT_TRUE(ConvertUTF8ToWide(utf8.data(), utf8.size(), &wide));
    EXPECT_EQ(wide, L"Grüße ♪ \U0001D11E");
    std::string back;
    EXPECT_TRUE(ConvertWideToUTF8(wide.data(), wide.size(), &back));
    EXPECT_EQ(back, utf8);
    // back still holds the greeting, so an empty input has to clear the output as well as succeed.
    // A null pointer is accepted together with size 0.
    EXPECT_TRUE(ConvertWideToUTF8(nullptr, 0, &back));
    EXPECT_TRUE(back.empty());
}

TEST(CStringConversion, InvalidUtf8BecomesReplacementCharacters)
{
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one. The byte 0xFF is never valid in UTF-8, and 0xC3 starts a two-byte character that the
    // text cuts off. Each becomes one U+FFFD, which is EF BF BD in UTF-8.
    const CString broken("a\xFF" "b\xC3");
    EXPECT_EQ(broken.ToQString(), QString::fromUtf8("a\xEF\xBF\xBD" "b\xEF\xBF\xBD"));
    EXPECT_EQ(UTF8ToWide("\xFF"), L"\uFFFD");
}

} // namespace

} // namespace ov
