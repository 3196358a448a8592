/*
 * Checks the byte format, buffering and error behaviour of CArchive against real files in a
 * temporary directory. Most tests go through two fixture helpers: Store runs a callback on a
 * storing archive and returns the bytes that reached the file, and Load writes bytes to the same
 * path and runs a callback on a loading archive. The bytes come either from Store or from
 * hand-written literals, so the format is pinned independently of a round trip. CArchiveItem and
 * CFixedItem supply the objects, and objects read back belong to the test, which holds them in
 * unique_ptr. Tests about closing, destruction, caller buffers or direction build their own CFile
 * and CArchive, with the file declared first so that it outlives the archive.
 */
#include "Mac/MacMFC/IO/Archive.h"

#include "Mac/MacMFC/IO/FileTestSupport.h"
#include "Mac/MacMFC/ArchiveException.h"
#include "Mac/MacMFC/FileException.h"
#include "Mac/MacMFC/IO/File.h"
#include "Mac/MacMFC/Collections/ObList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

namespace ov {
namespace test {

// A serialisable object: a number and a reference to another item (not
// owned). It can be told to fail while loading.
class CArchiveItem : public CObject {
    // The archive creates items itself while loading, so the class needs run-time creation as well
    // as type information.
    DECLARE_SERIAL(CArchiveItem)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            // The pointer goes through the archive's object table: null is stored as index 0 and
            // an item already written as its index, so shared references stay shared after
            // loading.
            ar << m_value << m_pNext;
            return;
        }
        m_schema = ar.GetObjectSchema();
        ar >> m_value;
        // Throws after the value and before the reference, which leaves two reference bytes unread
        // in the stream. The test of failed loads counts on exactly this position.
        if (s_failLoading)
            AfxThrowArchiveException(CArchiveException::genericException);
        // Naming the required class makes the cast valid, because ReadObject raises badClass for
        // an object of another class.
        m_pNext = static_cast<CArchiveItem*>(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)));
    }

    int m_value = 0;
    // May be null. After loading it points to an object that whoever called ReadObject for it must
    // delete.
    CArchiveItem* m_pNext = nullptr;
    // The schema number the archive reported during loading; it stays 0 in an item that was never
    // loaded.
    UINT m_schema = 0;
    // Static because the test has no access to an item the archive is still loading. A test that
    // sets it must clear it again, or later tests in the same process would fail to load items.
    static bool s_failLoading;
};

bool CArchiveItem::s_failLoading = false;
// The stored name is the bare "CArchiveItem" without its namespaces. That is 12 characters, hence
// the length bytes 0C 00 in the expected records, preceded by schema 1 as 01 00.
IMPLEMENT_SERIAL(CArchiveItem, CObject, 1)

// A class that is not created by class.
class CFixedItem : public CObject {
    // Has type information only, so it can be asked for as a required class but the archive cannot
    // create one.
    DECLARE_DYNAMIC(CFixedItem)
};
IMPLEMENT_DYNAMIC(CFixedItem, CObject)

} // namespace test

namespace {

using test::CArchiveItem;
using test::CatchException;
using test::CFixedItem;
using test::ReadAll;
using test::WriteAll;

// Gives each test its own temporary directory with one archive file in it. Store and Load share
// that path, so each call replaces what the previous one left there.
class ArchiveTest : public testing::Test {
protected:
    QByteArray Path() const { return m_dir.filePath("archive.bin").toUtf8(); }

    // Returns the complete file content after writing. The archive is closed before the file
    // because closing flushes its buffer, and the file must still be open to take those bytes. The
    // small default buffer makes even modest amounts of data cross a flush.
    QByteArray Store(const std::function<void(CArchive&)>& write, int bufferSize = 128)
    {
        CFile file(Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive archive(&file, CArchive::store, bufferSize);
        write(archive);
        archive.Close();
        file.Close();
        return ReadAll(Path());
    }

    // Runs the callback on an archive over exactly these bytes. A failed ASSERT inside the
    // callback returns from the callback only, so the code after Load still runs.
    void Load(const QByteArray& bytes, const std::function<void(CArchive&)>& read, int bufferSize = 128)
    {
        WriteAll(Path(), bytes);
        CFile file(Path(), CFile::modeRead);
        // The flag spares the destructor the flush that would return unread bytes to the file;
        // many callbacks stop in the middle of the data.
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete, bufferSize);
        read(archive);
    }

    QTemporaryDir m_dir;
};

// Every arithmetic type, many times over, so that values straddle the ends
// of the 128-byte buffer.
TEST_F(ArchiveTest, NumbersOfEveryTypeRoundTrip)
{
    constexpr int kRounds = 40;
    const QByteArray bytes = Store([](CArchive& ar) {
        for (int i = 0; i < kRounds; ++i) {
            // The factors keep values in range for 40 rounds while covering sign and high bits:
            // the BYTE ends at 239, the short at -11700, and the UINT starts above the largest
            // signed 32-bit value.
            ar << static_cast<BYTE>(200 + i) << static_cast<char>('a' + i % 26) << static_cast<signed char>(-i)
               << static_cast<short>(-300 * i) << static_cast<WORD>(60000 + i) << -70000 * i
               << static_cast<UINT>(4000000000u + i) << static_cast<LONG>(-i) << static_cast<DWORD>(i * 7)
               << static_cast<LONGLONG>(-(1ll << 40) * i) << static_cast<ULONGLONG>(~0ull - i) << 1.5f * i
               << -0.25 * i << (i % 2 == 0) << std::numeric_limits<double>::infinity();
        }
    });
    // The sum is 60 bytes, so 40 rounds give 2400. Since 60 does not divide 128, the boundary
    // falls at shifting places: the int of the third round starts at 120 + 7 = 127 and has one
    // byte before the boundary and three after it.
    const int perRound = 1 + 1 + 1 + 2 + 2 + 4 + 4 + 4 + 4 + 8 + 8 + 4 + 8 + 1 + 8;
    EXPECT_EQ(bytes.size(), kRounds * perRound);

    Load(bytes, [](CArchive& ar) {
        for (int i = 0; i < kRounds; ++i) {
            BYTE b = 0;
            char c = 0;
            signed char sc = 0;
            short s = 0;
            WORD w = 0;
            int n = 0;
            UINT u = 0;
            LONG l = 0;
            DWORD d = 0;
            LONGLONG ll = 0;
            ULONGLONG ull = 0;
            float f = 0;
            double x = 0;
            bool flag = false;
            double inf = 0;
            // Must name the types in the order they were written, since the stream holds no type
            // information for plain values.
            ar >> b >> c >> sc >> s >> w >> n >> u >> l >> d >> ll >> ull >> f >> x >> flag >> inf;
            ASSERT_EQ(b, 200 + i);
            ASSERT_EQ(c, 'a' + i % 26);
            ASSERT_EQ(sc, -i);
            ASSERT_EQ(s, -300 * i);
            ASSERT_EQ(w, 60000 + i);
            ASSERT_EQ(n, -70000 * i);
            ASSERT_EQ(u, 4000000000u + i);
            ASSERT_EQ(l, -i);
            ASSERT_EQ(d, static_cast<DWORD>(i * 7));
            ASSERT_EQ(ll, -(1ll << 40) * i);
            ASSERT_EQ(ull, ~0ull - i);
            ASSERT_EQ(f, 1.5f * i);
            ASSERT_EQ(x, -0.25 * i);
            ASSERT_EQ(flag, i % 2 == 0);
            ASSERT_TRUE(std::isinf(inf));
        }
    });
}

TEST_F(ArchiveTest, NumbersAreLittleEndian)
{
    EXPECT_EQ(Store([](CArchive& ar) { ar << static_cast<DWORD>(0x11223344) << static_cast<WORD>(0xAABB); }),
              QByteArray("\x44\x33\x22\x11\xBB\xAA", 6));
}

// A text length and the number of bytes expected in front of the text to encode that length.
struct StringCase {
    int length;
    int prefixBytes;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in
// place of a raw byte dump.
void PrintTo(const StringCase& c, std::ostream* os)
{
    *os << "length " << c.length;
}

class ArchiveStringTest : public ArchiveTest, public testing::WithParamInterface<StringCase> {};

TEST_P(ArchiveStringTest, TextOfEveryLengthClassRoundTrips)
{
    const StringCase& c = GetParam();
    QByteArray text(c.length, '\0');
    // The pattern includes zero bytes, at index 0 and again at 256, so a string handled as
    // null-terminated would come back short.
    for (int i = 0; i < c.length; ++i)
        text[i] = static_cast<char>(i * 7);
    const CString original(text.constData(), text.size());

    const QByteArray bytes = Store([&](CArchive& ar) { ar << original << "tail"; });
    // The final 5 is "tail": one length byte and four characters. It shows that reading the long
    // string stops at exactly the right byte.
    EXPECT_EQ(bytes.size(), c.prefixBytes + c.length + 5);

    Load(bytes, [&](CArchive& ar) {
        // Starts non-empty so that the case of length 0 proves loading replaces the old content.
        CString loaded("something");
        CString tail;
        ar >> loaded >> tail;
        EXPECT_EQ(loaded.GetLength(), c.length);
        // Compares by length, since a comparison that stops at a zero byte would end at the first
        // character.
        EXPECT_EQ(std::memcmp(static_cast<const char*>(loaded), text.constData(), static_cast<size_t>(c.length)), 0);
        EXPECT_EQ(tail, CString("tail"));
    });
}

// The lengths sit on both sides of each change of prefix: 254 still fits one byte, 255 needs
// three, 0xFFFD is the last with three, and 0xFFFE already needs seven.
INSTANTIATE_TEST_SUITE_P(Lengths, ArchiveStringTest,
                         testing::Values(StringCase{0, 1}, StringCase{1, 1}, StringCase{254, 1}, StringCase{255, 3},
                                         StringCase{0xFFFD, 3}, StringCase{0xFFFE, 7}, StringCase{0xFFFF, 7},
                                         StringCase{70000, 7}));

TEST_F(ArchiveTest, CountsUseTwoOrSixBytes)
{
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(0xFFFE); }), QByteArray("\xFE\xFF", 2));
    // 0xFFFF serves as the marker for the long form, so the count 0xFFFF itself has to be written
    // as the marker followed by four bytes.
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(0xFFFF); }), QByteArray("\xFF\xFF\xFF\xFF\x00\x00", 6));
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteCount(5); }), QByteArray("\x05\x00", 2));

    // The long form is accepted even for a small count, and 16 is exactly the number of bytes
    // left, the largest count allowed here.
    Load(QByteArray("\xFF\xFF\x10\x00\x00\x00", 6) + QByteArray(16, 'x'),
         [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), 16u); });
    // More elements than the bytes that follow could hold.
    Load(QByteArray("\xFF\xFF\x10\x00\x00\x00xyz", 9), [](CArchive& ar) {
        const auto e = CatchException<CArchiveException>([&] { ar.ReadCount(); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    });
    // The bound counts the bytes still in the file, not only the buffer's.
    Load(QByteArray("\xC8\x00", 2) + QByteArray(200, 'x'), [](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), 200u); });
    // A count of 0xFFFFFFFF must be refused by the same bound, before a caller could allocate
    // memory for it.
    Load(QByteArray("\xFF\xFF\xFF\xFF\xFF\xFF", 6) + QByteArray(16, 'x'), [](CArchive& ar) {
        const auto e = CatchException<CArchiveException>([&] { ar.ReadCount(); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    });
}

// Classes and objects share one numbering that starts at 1, with 0 for null. Here the class gets
// 1, first gets 2 and second gets 3. A class reference carries the high bit, so class 1 is 0x8001,
// stored as 01 80, while object 2 is stored as 02 00.
TEST_F(ArchiveTest, ObjectsAreWrittenOnceWithTheirClassAndThenByIndex)
{
    CArchiveItem first;
    first.m_value = 7;
    CArchiveItem second;
    second.m_value = 9;
    second.m_pNext = &first;

    const QByteArray bytes = Store([&](CArchive& ar) {
        // The cast selects the object overload; a bare nullptr would not name a type to store.
        ar << static_cast<const CObject*>(nullptr);
        ar.WriteObject(&first);
        ar.WriteObject(&first);
        ar.WriteObject(&second);
    });
    const QByteArray expected = QByteArray("\x00\x00", 2)                         // null
                                + QByteArray("\xFF\xFF\x01\x00\x0C\x00", 6)         // new class, schema 1
                                + "CArchiveItem" + QByteArray("\x07\x00\x00\x00", 4) // first's value
                                + QByteArray("\x00\x00", 2)                         // first's next: null
                                + QByteArray("\x02\x00", 2)                         // first again: index 2
                                + QByteArray("\x01\x80", 2)                         // class index 1
                                + QByteArray("\x09\x00\x00\x00", 4)                 // second's value
                                + QByteArray("\x02\x00", 2);                        // second's next: first
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)), nullptr);
        std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)));
        // A repeated reference yields the same pointer, so it must not go into a second
        // unique_ptr. Asking for the base class CObject is enough to accept an item.
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CObject)), first.get());
        std::unique_ptr<CObject> second(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)));
        ASSERT_TRUE(first && second);
        ASSERT_TRUE(second->IsKindOf(RUNTIME_CLASS(CArchiveItem)));
        const auto* item = static_cast<CArchiveItem*>(second.get());
        EXPECT_EQ(static_cast<CArchiveItem*>(first.get())->m_value, 7);
        EXPECT_EQ(item->m_value, 9);
        EXPECT_EQ(item->m_pNext, first.get());
        // The second item named its class by index only, so the schema has to be remembered from
        // the first class record.
        EXPECT_EQ(item->m_schema, 1u);
    });
}

TEST_F(ArchiveTest, ObjectListsStoreTheirCountAndObjectsFromHeadToTail)
{
    CArchiveItem first;
    first.m_value = 7;
    CObList list;
    list.AddTail(&first);
    list.AddTail(nullptr);
    list.AddTail(&first);
    const QByteArray bytes = Store([&](CArchive& ar) {
        // Storing the item first puts its class and itself into the table as 1 and 2, so the list
        // elements shrink to plain indexes.
        ar.WriteObject(&first);
        list.Serialize(ar);
    });
    const QByteArray expected = QByteArray("\xFF\xFF\x01\x00\x0C\x00", 6) + "CArchiveItem"
                                + QByteArray("\x07\x00\x00\x00\x00\x00", 6) // first with its null next
                                + QByteArray("\x03\x00", 2)                     // three elements
                                + QByteArray("\x02\x00\x00\x00\x02\x00", 6);  // first, null, first
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> loadedFirst(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)));
        CObList loaded;
        // An element present before loading shows that Serialize adds to the list and does not
        // clear it: 1 + 3 = 4.
        loaded.AddTail(nullptr);
        loaded.Serialize(ar);
        ASSERT_EQ(loaded.GetCount(), 4) << "loading appends at the tail";
        POSITION position = loaded.GetHeadPosition();
        EXPECT_EQ(loaded.GetNext(position), nullptr);
        EXPECT_EQ(loaded.GetNext(position), loadedFirst.get());
        EXPECT_EQ(loaded.GetNext(position), nullptr);
        EXPECT_EQ(loaded.GetNext(position), loadedFirst.get());
    });
}

// Here the item is first met inside the list, so its element begins with a new-class record.
// Loading refuses that with badClass and adds nothing, which is why the test above reads the item
// before the list.
TEST_F(ArchiveTest, AnObjectListCannotNameANewClass)
{
    CArchiveItem item;
    CObList list;
    list.AddTail(&item);
    const QByteArray bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
    Load(bytes, [](CArchive& ar) {
        CObList loaded;
        const auto e = CatchException<CArchiveException>([&] { loaded.Serialize(ar); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        EXPECT_EQ(loaded.GetCount(), 0);
    });
}

TEST_F(ArchiveTest, AClassStoredByNameIsReadButNeverResolved)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool schemaOut;
        UINT schema;
        // Shows where reading stopped, and so how many bytes the class record consumed.
        WORD next; // the word read after the class
    } cases[] = {
        {"short name", QByteArray("\x03\x00\x05\x00", 4) + "CItem" + QByteArray("\x77\x77", 2), true, 3, 0x7777},
        {"64 bytes of name are not read", QByteArray("\x02\x00\x40\x00", 4) + "AB", true, 2, 0x4241},
        {"no schema out reads nothing", QByteArray("\x09\x00\x05\x00", 4), false, 0, 0x0009},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes, [&](CArchive& ar) {
            UINT schema = 0;
            // With a schema pointer, Load reads a schema word and a name length, then the name if
            // it is short enough. In the second case the length is 0x40 = 64, the name is left
            // alone, and the next word is "AB", 0x4241 in little-endian order. With a null pointer
            // the first word, 0x0009, is still there.
            EXPECT_EQ(CRuntimeClass::Load(ar, c.schemaOut ? &schema : nullptr), nullptr);
            EXPECT_EQ(schema, c.schema);
            WORD next = 0;
            ar >> next;
            EXPECT_EQ(next, c.next);
        });
    }

    // The bytes returned by Store do not matter here; it only provides a storing archive, on which
    // reading a class must fail and name the file.
    Store([&](CArchive& ar) {
        UINT schema = 0;
        const auto e = CatchException<CArchiveException>([&] { CRuntimeClass::Load(ar, &schema); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
        EXPECT_EQ(e->m_strFileName, CString(Path().constData()));
    });
}

// The word 0x7FFF announces a four-byte index, whose top bit marks a class. The bytes 01 00 00 80
// are 0x80000001, class 1, and the later 02 00 00 00 is object 2. The long form is valid for small
// indexes too, so the test needs no table of 32767 entries.
TEST_F(ArchiveTest, BigIndexesUseTheLongTag)
{
    Load(QByteArray("\xFF\xFF\x01\x00\x0C\x00", 6) + "CArchiveItem" + QByteArray("\x05\x00\x00\x00\x00\x00", 6)
             + QByteArray("\xFF\x7F\x01\x00\x00\x80", 6) + QByteArray("\x06\x00\x00\x00\xFF\x7F\x02\x00\x00\x00", 10),
         [](CArchive& ar) {
             std::unique_ptr<CObject> first(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)));
             std::unique_ptr<CObject> second(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)));
             ASSERT_TRUE(first && second);
             EXPECT_EQ(static_cast<CArchiveItem*>(second.get())->m_value, 6);
             EXPECT_EQ(static_cast<CArchiveItem*>(second.get())->m_pNext, first.get());
         });
}

// A byte sequence that ends in an unacceptable reference, the class to ask for (null for none) and
// the cause expected. The name becomes part of the test name, so it must be unique and use only
// letters and digits.
struct BadReference {
    const char* name;
    QByteArray bytes;
    const CRuntimeClass* required;
    int cause;
};

void PrintTo(const BadReference& c, std::ostream* os)
{
    *os << c.name;
}

class ArchiveBadReferenceTest : public ArchiveTest, public testing::WithParamInterface<BadReference> {};

TEST_P(ArchiveBadReferenceTest, IsRefusedWithItsCause)
{
    const BadReference& c = GetParam();
    Load(c.bytes, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> loaded;
        const auto e = CatchException<CArchiveException>([&] {
            // The exception is the only way out of the loop, so each byte sequence must end in
            // something ReadObject refuses. Valid objects ahead of it are kept and freed by the
            // vector.
            for (;;)
                loaded.emplace_back(ar.ReadObject(c.required));
        });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, c.cause);
    });
}

// A new-class record with schema 1. It must be defined before kFirstItem, which is initialised
// from it.
const QByteArray kItemRecord = QByteArray("\xFF\xFF\x01\x00\x0C\x00", 6) + "CArchiveItem";
// A complete item with value 1 and a null reference. Reading it makes index 1 the class and index
// 2 the object, so 0x8002 asks for an object as a class and 0x0001 for a class as an object.
const QByteArray kFirstItem = kItemRecord + QByteArray("\x01\x00\x00\x00\x00\x00", 6);

INSTANTIATE_TEST_SUITE_P(
    References, ArchiveBadReferenceTest,
    testing::Values(
        BadReference{"UnknownClassName", QByteArray("\xFF\xFF\x01\x00\x03\x00Foo", 9),
                     RUNTIME_CLASS(CArchiveItem), CArchiveException::badClass},
        BadReference{"NoClassAskedFor", kFirstItem, nullptr, CArchiveException::badClass},
        BadReference{"OtherSchema", QByteArray("\xFF\xFF\x02\x00\x0C\x00", 6) + "CArchiveItem",
                     RUNTIME_CLASS(CArchiveItem), CArchiveException::badClass},
        BadReference{"NotCreatable", QByteArray("\xFF\xFF\xFF\xFF\x0A\x00", 6) + "CFixedItem",
                     RUNTIME_CLASS(CFixedItem), CArchiveException::badClass},
        BadReference{"LongName", QByteArray("\xFF\xFF\x01\x00\x40\x00", 6) + QByteArray(64, 'C'),
                     RUNTIME_CLASS(CArchiveItem), CArchiveException::badClass},
        BadReference{"WrongRequiredClass", kFirstItem, RUNTIME_CLASS(CFixedItem), CArchiveException::badClass},
        BadReference{"ObjectIndexOutOfRange", QByteArray("\x05\x00", 2), nullptr, CArchiveException::badIndex},
        BadReference{"ClassIndexWithoutClasses", QByteArray("\x01\x80", 2), nullptr, CArchiveException::badIndex},
        BadReference{"ClassIndexOfAnObject", kFirstItem + QByteArray("\x02\x80", 2), RUNTIME_CLASS(CArchiveItem),
                     CArchiveException::badIndex},
        BadReference{"ObjectIndexOfAClass", kFirstItem + QByteArray("\x01\x00", 2), RUNTIME_CLASS(CArchiveItem),
                     CArchiveException::badIndex},
        BadReference{"BigIndexOutOfRange", QByteArray("\xFF\x7F\xFF\xFF\xFF\x7F", 6), nullptr,
                     CArchiveException::badIndex}),
    [](const testing::TestParamInfo<BadReference>& info) { return info.param.name; });

// The object gets index 2 before its content is read. When loading throws, the index stays taken
// but stands for null, so a later reference to it cannot reach the deleted object.
TEST_F(ArchiveTest, AnObjectThatFailsToLoadIsDeletedAndReadsAsNullLater)
{
    const QByteArray bytes = kFirstItem + QByteArray("\x02\x00", 2);
    CArchiveItem::s_failLoading = true;
    Load(bytes, [](CArchive& ar) {
        const auto e = CatchException<CArchiveException>([&] { ar.ReadObject(RUNTIME_CLASS(CArchiveItem)); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, CArchiveException::genericException);
        CArchiveItem::s_failLoading = false;
        // The failed object's unread reference, then the failed object itself.
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)), nullptr);
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)), nullptr);
    });
    // Repeated because a failed ASSERT leaves the callback before the reset inside it, and the
    // flag would stay set for other tests.
    CArchiveItem::s_failLoading = false;
}

// Every cut of a valid archive fails cleanly: an archive exception, no
// read past the data, nothing leaked.
TEST_F(ArchiveTest, EveryTruncationRaisesEndOfFile)
{
    CArchiveItem item;
    item.m_value = 3;
    // Mixes a number, a string longer than the buffer, a count, a new object, a repeated object
    // and a short string, so the cuts fall within every kind of record. The total is 4 + 303 + 8 +
    // 2 + 24 + 2 + 4 = 347 bytes.
    const QByteArray full = Store([&](CArchive& ar) {
        ar << static_cast<DWORD>(1) << CString(QByteArray(300, 'x').constData()) << 2.5;
        ar.WriteCount(5);
        ar.WriteObject(&item);
        ar.WriteObject(&item);
        ar << CString("end");
    });
    // The vector comes from the caller so that an object already loaded is still freed when a
    // later read throws.
    const auto readAll = [](CArchive& ar, std::vector<std::unique_ptr<CObject>>& loaded) {
        DWORD number = 0;
        CString text;
        double real = 0;
        ar >> number >> text >> real;
        // The count of 5 passes the bound on remaining bytes in the full archive, where 30 follow
        // it. A cut that leaves fewer than 5 fails here, with the same endOfFile cause.
        EXPECT_EQ(ar.ReadCount(), 5u);
        loaded.emplace_back(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)));
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CArchiveItem)), loaded.back().get());
        ar >> text;
        EXPECT_EQ(text, CString("end"));
    };
    // Proves that the uncut data loads, so the failures below come from the cuts alone.
    Load(full, [&](CArchive& ar) {
        std::vector<std::unique_ptr<CObject>> loaded;
        readAll(ar, loaded);
    });
    for (int cut = 0; cut < full.size(); ++cut) {
        Load(full.left(cut), [&](CArchive& ar) {
            std::vector<std::unique_ptr<CObject>> loaded;
            const auto e = CatchException<CArchiveException>([&] { readAll(ar, loaded); });
            ASSERT_NE(e, nullptr) << "cut at " << cut;
            EXPECT_EQ(e->m_cause, CArchiveException::endOfFile) << "cut at " << cut;
        });
    }
}

TEST_F(ArchiveTest, ReadDeliversWhatTheFileHoldsAcrossBufferRefills)
{
    QByteArray data(1000, '\0');
    // A period of 251 does not line up with the 128-byte buffer, so a block that was skipped or
    // delivered twice would show.
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i % 251);
    Load(data, [&](CArchive& ar) {
        BYTE first = 0;
        ar >> first;
        QByteArray rest(2000, '\0');
        EXPECT_EQ(ar.Read(rest.data(), 300), 300u);
        // Of 1000 bytes, 1 + 300 are gone and 699 remain. Read reports the shortfall through its
        // result, unlike the >> operators, which raise endOfFile.
        EXPECT_EQ(ar.Read(rest.data() + 300, 2000), 699u);
        EXPECT_EQ(ar.Read(rest.data(), 10), 0u);
        EXPECT_EQ(rest.left(999), data.mid(1));
        EXPECT_EQ(ar.Read(nullptr, 5), 0u);
    });
}

TEST_F(ArchiveTest, ClosingALoadingArchiveGivesTheUnreadBytesBackToTheFile)
{
    WriteAll(Path(), "0123456789");
    CFile file(Path(), CFile::modeRead);
    {
        CArchive ar(&file, CArchive::load);
        WORD value = 0;
        ar >> value;
        ar.Close();
    }
    // The archive had buffered beyond the two bytes of the WORD. Close moves the file back to the
    // first unread byte, so other code can continue reading from the file there.
    EXPECT_EQ(file.GetPosition(), 2u);
}

TEST_F(ArchiveTest, DestructionFlushesUnlessToldNotTo)
{
    const UINT modes[] = {CArchive::store, CArchive::store | CArchive::bNoFlushOnDelete};
    // The inner block destroys the archive and then the file before the size is checked. The three
    // bytes stay in the buffer until then, so without the flush the file is empty.
    for (UINT mode : modes) {
        {
            CFile file(Path(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, mode);
            ar << static_cast<WORD>(1) << static_cast<BYTE>(2);
        }
        EXPECT_EQ(ReadAll(Path()).size(), mode == CArchive::store ? 3 : 0);
    }
}

TEST_F(ArchiveTest, ASmallCallerBufferIsReplacedByAnOwnOne)
{
    std::vector<BYTE> callerBuffer(100, 0xAA);
    CFile file(Path(), CFile::modeCreate | CFile::modeWrite);
    {
        CArchive ar(&file, CArchive::store, 100, callerBuffer.data());
        for (int i = 0; i < 30; ++i)
            ar << i;
    }
    // The stored numbers 0 to 29 contain no byte 0xAA, so any write into the caller's buffer would
    // lower this count.
    EXPECT_EQ(std::count(callerBuffer.begin(), callerBuffer.end(), 0xAA), 100);
    file.Close();
    // 30 ints of four bytes each: the data reached the file through the archive's own buffer.
    EXPECT_EQ(ReadAll(Path()).size(), 120);
}

TEST_F(ArchiveTest, OperationsOfTheOtherDirectionRaise)
{
    struct Misuse {
        UINT mode;
        std::function<void(CArchive&)> action;
        int cause;
    };
    const Misuse misuses[] = {
        {CArchive::load, [](CArchive& ar) { ar << 1; }, CArchiveException::readOnly},
        {CArchive::load, [](CArchive& ar) { ar.WriteCount(1); }, CArchiveException::readOnly},
        {CArchive::load, [](CArchive& ar) { ar.WriteObject(nullptr); }, CArchiveException::readOnly},
        {CArchive::load, [](CArchive& ar) { ar << CString("x"); }, CArchiveException::readOnly},
        {CArchive::store, [](CArchive& ar) {
             int n = 0;
             ar >> n;
         }, CArchiveException::writeOnly},
        {CArchive::store, [](CArchive& ar) { ar.ReadCount(); }, CArchiveException::writeOnly},
        {CArchive::store, [](CArchive& ar) { ar.ReadObject(nullptr); }, CArchiveException::writeOnly},
        {CArchive::store, [](CArchive& ar) { ar.FillBuffer(1); }, CArchiveException::writeOnly},
    };
    // The file must exist beforehand, because modeReadWrite without modeCreate does not create it.
    WriteAll(Path(), "0123456789");
    for (const Misuse& misuse : misuses) {
        // Opened for both directions so that the refusal can only come from the archive's mode and
        // not from the file.
        CFile file(Path(), CFile::modeReadWrite);
        CArchive ar(&file, misuse.mode | CArchive::bNoFlushOnDelete);
        const auto e = CatchException<CArchiveException>([&] { misuse.action(ar); });
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_cause, misuse.cause);
        EXPECT_STREQ(e->m_strFileName, Path().constData());
    }
}

TEST_F(ArchiveTest, FileErrorsPassThrough)
{
    // Writing to this Linux device fails as if the disk were full; systems without it skip the
    // test.
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    CFile file("/dev/full", CFile::modeWrite);
    CArchive ar(&file, CArchive::store, 128);
    const auto e = CatchException<CFileException>([&] {
        // 400 bytes exceed the 128-byte buffer, so the error can surface from << in the middle of
        // the loop as well as from Close. In both cases it arrives as the file's own
        // CFileException, not turned into an archive exception.
        for (int i = 0; i < 100; ++i)
            ar << i;
        ar.Close();
        file.Close();
    });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_cause, CFileException::diskFull);
}

} // namespace
} // namespace ov
