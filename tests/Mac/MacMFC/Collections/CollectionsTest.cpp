/*
 * Exercises the array, list, map and run-time class parts of the collection library through their
 * public calls, with small derived probes that read protected fields such as capacity, block count
 * and bucket length. Each collection is driven through growth, removal, iteration and misuse, and
 * its contents are then copied into standard containers for comparison. Stored pointers are mostly
 * made-up addresses, which is fine because the untyped containers only keep and compare them.
 * Parameterised suites hold the tables of cases, and each case starts from a fresh collection. The
 * tests share no changing state, so they can run in any order.
 */
#include "Mac/MacMFC/Collections/Array.h"
#include "Mac/MacMFC/Collections/Map.h"
#include "Mac/MacMFC/Collections/MapPtrToPtr.h"
#include "Mac/MacMFC/Collections/ObList.h"
#include "Mac/MacMFC/Collections/PtrArray.h"
#include "Mac/MacMFC/Collections/PtrList.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Collections/StringArray.h"
#include "Mac/MacMFC/Collections/TypedPtrList.h"
#include "Mac/MacMFC/GDI/ImageList.h"
#include "Mac/MacMFC/Object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ov::BOOL;
using ov::CImageList;
using ov::CMapPtrToPtr;
using ov::CObject;
using ov::CObList;
using ov::CPtrArray;
using ov::CPtrList;
using ov::CStringArray;
using ov::CPlex;
using ov::CString;
using ov::POSITION;

// Test views of the collections' protected fields.
template <class ARRAY>
struct ArrayProbe : ARRAY {
    // Counts the elements the allocated block can hold, which may be more than GetSize() reports.
    int Capacity() const { return this->m_nMaxSize; }
    int GrowBy() const { return this->m_nGrowBy; }
};

// Walks the chain of memory blocks to its null end and returns how many there are, so null gives
// 0. It counts allocations, not elements.
int CountBlocks(const CPlex* blocks)
{
    int n = 0;
    for (; blocks; blocks = blocks->pNext)
        ++n;
    return n;
}

// Inherits the list's constructors so that a test can choose the block size, then exposes how
// nodes are allocated without changing the list.
template <class LIST>
struct ListProbe : LIST {
    using LIST::LIST;
    int Blocks() const { return CountBlocks(this->m_pBlocks); }
    int BlockSize() const { return this->m_nBlockSize; }
    // True while at least one node is waiting on the free list, so the next insertion needs no new
    // block.
    bool HasFreeNodes() const { return this->m_pNodeFree != nullptr; }
};

// Gives the map the same view of its blocks as the list probe, plus its hash table. The table
// pointer is null until buckets are allocated.
struct MapProbe : ov::CMapPtrToPtr {
    using CMapPtrToPtr::CMapPtrToPtr;
    int Blocks() const { return CountBlocks(m_pBlocks); }
    int BlockSize() const { return m_nBlockSize; }
    bool HasTable() const { return m_pHashTable != nullptr; }
    // Counts the associations chained in one bucket. The table must exist and bucket must be below
    // GetHashTableSize(), because neither is checked here.
    int BucketLength(ov::UINT bucket) const
    {
        int n = 0;
        for (const CAssoc* a = m_pHashTable[bucket]; a; a = a->pNext)
            ++n;
        return n;
    }
};

// Turns a number into a pointer that serves only as a recognisable value. It must never be
// dereferenced.
void* Ptr(std::uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Copies the texts out so that a whole array can be compared at once and printed on failure. A
// zero byte inside an element would cut its copy short.
std::vector<std::string> Strings(const ov::CStringArray& array)
{
    std::vector<std::string> out;
    for (int i = 0; i < array.GetSize(); ++i)
        out.emplace_back(static_cast<const char*>(array[i]));
    return out;
}

// Copies the elements straight from the array's block, which also checks that they lie next to
// each other in index order. An empty array gives an empty vector, even when its data pointer is
// null.
std::vector<void*> Pointers(const ov::CPtrArray& array)
{
    return std::vector<void*>(array.GetData(), array.GetData() + array.GetSize());
}

// ---- arrays ----

struct GrowthCase {
    // The first sizing allocates exactly this many elements, so that the following growth starts
    // with no spare room.
    int size;       // the array is sized to exactly this first
    int growBy;     // -1: automatic
    int newSize;
    int capacity;   // after growing to newSize
};

void PrintTo(const GrowthCase& c, std::ostream* os)
{
    *os << c.size << " to " << c.newSize << " step " << c.growBy;
}

class ArrayGrowthTest : public testing::TestWithParam<GrowthCase> {};

// Runs one case against a given array type. The second SetSize passes no step, so a fixed step
// from the first call has to be remembered for the expected capacity to come out.
template <class ARRAY>
void CheckGrowth(const GrowthCase& c)
{
    ArrayProbe<ARRAY> array;
    array.SetSize(c.size, c.growBy);
    EXPECT_EQ(array.Capacity(), c.size);
    array.SetSize(c.newSize);
    EXPECT_EQ(array.GetSize(), c.newSize);
    EXPECT_EQ(array.Capacity(), c.capacity);
}

// One table serves three array classes, which therefore have to follow the same growth rule.
TEST_P(ArrayGrowthTest, CapacityGrowsByTheStep)
{
    CheckGrowth<ov::CStringArray>(GetParam());
    CheckGrowth<ov::CPtrArray>(GetParam());
    CheckGrowth<ov::CArray<int, int>>(GetParam());
}

// The automatic step is an eighth of the size, kept between 4 and 1024. From 100 it is 12, giving
// 112; from 8 an eighth is 1, raised to 4, giving 12; from 20000 it is 2500, cut to 1024, giving
// 21024. If the size plus the step is still too small, the requested size wins: 10 + 3 is 13, so
// growing to 20 allocates 20.
INSTANTIATE_TEST_SUITE_P(Cases, ArrayGrowthTest,
                         testing::Values(GrowthCase{100, -1, 101, 112}, // an eighth
                                         GrowthCase{8, -1, 9, 12},      // at least 4
                                         GrowthCase{20000, -1, 20001, 21024}, // at most 1024
                                         GrowthCase{100, -1, 200, 200},  // at least the new size
                                         GrowthCase{10, 50, 11, 60},     // a fixed step
                                         GrowthCase{10, 3, 20, 20},
                                         GrowthCase{10, -1, 5, 10}));    // shrinking keeps the block

// Size zero drops the block instead of keeping it as spare room. The next growth therefore starts
// from nothing and allocates one element exactly, without adding the step of at least 4.
TEST(StringArrayTest, SizingToZeroFreesTheBlockAndRegrowsExactly)
{
    ArrayProbe<ov::CStringArray> array;
    array.SetSize(3);
    array[0] = "a";
    array[2] = CString("c");
    array.SetSize(0);
    EXPECT_EQ(array.GetData(), nullptr);
    EXPECT_EQ(array.Capacity(), 0);

    array.SetAtGrow(0, "first");
    EXPECT_EQ(array.Capacity(), 1);
    EXPECT_EQ(Strings(array), std::vector<std::string>{"first"});
}

// Growth moves the elements to a new block, so early and late ones are both read back. Shrinking
// to 5 and growing to 8 must then yield empty strings, not the old "5", "6" and "7".
TEST(StringArrayTest, ElementsSurviveGrowthAndRegrowthGivesEmptyStrings)
{
    ArrayProbe<ov::CStringArray> array;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(array.Add(CString(std::to_string(i).c_str())), i);
    EXPECT_EQ(array.GetUpperBound(), 19);
    EXPECT_EQ(array[19], "19");
    EXPECT_EQ(array[7], "7");

    array.SetSize(5);
    array.SetSize(8);
    EXPECT_EQ(Strings(array), (std::vector<std::string>{"0", "1", "2", "3", "4", "", "", ""}));
}

// The argument is a reference into the very block that growth replaces, so the array has to secure
// the value before it moves or releases that block. The six adds bring the size to 7, and
// inserting three more makes 10 with the source inside the range being shifted.
TEST(StringArrayTest, AddingAnElementOfTheArrayItselfWhileItGrows)
{
    ArrayProbe<ov::CStringArray> array;
    array.SetSize(1);
    array[0] = "self";
    for (int i = 0; i < 6; ++i)
        array.Add(array[0]);
    array.InsertAt(0, array[6], 3);
    EXPECT_EQ(array.GetSize(), 10);
    for (int i = 0; i < array.GetSize(); ++i)
        EXPECT_EQ(array[i], "self");
}

// Writing index 5 of an empty array makes the size 6 and clears indexes 0 to 4. Writing index 2
// afterwards lies inside the size, so it replaces an element and does not grow the array.
TEST(PtrArrayTest, SetAtGrowFillsTheGapWithNull)
{
    ov::CPtrArray array;
    array.SetAtGrow(5, Ptr(0x50));
    EXPECT_EQ(Pointers(array), (std::vector<void*>{nullptr, nullptr, nullptr, nullptr, nullptr, Ptr(0x50)}));
    array.SetAtGrow(2, Ptr(0x20));
    EXPECT_EQ(array.GetSize(), 6);
    EXPECT_EQ(array.GetAt(2), Ptr(0x20));
}

// The block still has room for four after the shrink, so no fresh memory is involved. The three
// reappearing slots have to be cleared explicitly, or the old pointers 0x20 to 0x40 would come
// back.
TEST(PtrArrayTest, RegrowingWithinTheCapacityGivesNull)
{
    ov::CPtrArray array;
    array.SetSize(4);
    for (int i = 0; i < 4; ++i)
        array.SetAt(i, Ptr(0x10 * (i + 1)));
    array.SetSize(1);
    array.SetSize(4);
    EXPECT_EQ(Pointers(array), (std::vector<void*>{Ptr(0x10), nullptr, nullptr, nullptr}));
}

// One insertion into a two-element array, with the complete contents expected afterwards.
struct InsertCase {
    const char* name;
    int index;
    int count;
    std::vector<void*> expected;
};

void PrintTo(const InsertCase& c, std::ostream* os)
{
    *os << c.name;
}

class PtrArrayInsertTest : public testing::TestWithParam<InsertCase> {};

// An index inside the array shifts the tail up by count, while an index beyond the end first
// extends the array with null. Inserting at 4 into two elements leaves nulls at 2 and 3 and gives
// size 5.
TEST_P(PtrArrayInsertTest, MovesTheTailUpAndFillsTheGap)
{
    const InsertCase& c = GetParam();
    ov::CPtrArray array;
    array.Add(Ptr(0xA0));
    array.Add(Ptr(0xB0));
    array.InsertAt(c.index, Ptr(0xF0), c.count);
    EXPECT_EQ(Pointers(array), c.expected);
}

// These repeat the addresses that the test body adds and inserts, so the two places have to change
// together.
void* const kA = Ptr(0xA0);
void* const kB = Ptr(0xB0);
void* const kX = Ptr(0xF0);

// The name of each case becomes part of the test name, so it must be unique and made of letters
// and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PtrArrayInsertTest,
                         testing::Values(InsertCase{"Middle", 1, 2, {kA, kX, kX, kB}},
                                         InsertCase{"Front", 0, 1, {kX, kA, kB}},
                                         InsertCase{"AtTheEnd", 2, 1, {kA, kB, kX}},
                                         InsertCase{"BeyondTheEnd", 4, 1, {kA, kB, nullptr, nullptr, kX}},
                                         InsertCase{"NothingInside", 1, 0, {kA, kB}}),
                         [](const testing::TestParamInfo<InsertCase>& info) { return info.param.name; });

struct RemoveCase {
    int index;
    int count;
    std::vector<std::string> expected;
};

void PrintTo(const RemoveCase& c, std::ostream* os)
{
    *os << c.index << " count " << c.count;
}

class StringArrayRemoveTest : public testing::TestWithParam<RemoveCase> {};

// The capacity is compared before and after because RemoveAt keeps the block even when all four
// elements go, unlike SetSize(0), which releases it.
TEST_P(StringArrayRemoveTest, MovesTheTailDown)
{
    const RemoveCase& c = GetParam();
    ArrayProbe<ov::CStringArray> array;
    for (const char* s : {"a", "b", "c", "d"})
        array.Add(s);
    const int capacity = array.Capacity();
    array.RemoveAt(c.index, c.count);
    EXPECT_EQ(Strings(array), c.expected);
    EXPECT_EQ(array.Capacity(), capacity);
}

// Removing nothing at index 4, one past the last element, is accepted. The same index with a count
// above zero would reach outside the array.
INSTANTIATE_TEST_SUITE_P(Cases, StringArrayRemoveTest,
                         testing::Values(RemoveCase{1, 2, {"a", "d"}}, RemoveCase{0, 1, {"b", "c", "d"}},
                                         RemoveCase{3, 1, {"a", "b", "c"}}, RemoveCase{0, 4, {}},
                                         RemoveCase{4, 0, {"a", "b", "c", "d"}}));

// One forbidden call and the kind of exception it must raise: a bad index is out_of_range, while a
// negative size or count is invalid_argument.
struct MisuseCase {
    const char* name;
    std::function<void(ov::CStringArray&)> operation;
    bool outOfRange; // else invalid_argument
};

void PrintTo(const MisuseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArrayMisuseTest : public testing::TestWithParam<MisuseCase> {};

// The contents are compared after the throw, so arguments have to be checked before anything
// moves. RemoveAt(3, 2) on four elements, for example, must not drop the last one before noticing
// that 3 + 2 exceeds 4.
TEST_P(ArrayMisuseTest, RaisesAndLeavesTheArrayAlone)
{
    ov::CStringArray array;
    for (const char* s : {"a", "b", "c", "d"})
        array.Add(s);
    if (GetParam().outOfRange)
        EXPECT_THROW(GetParam().operation(array), std::out_of_range);
    else
        EXPECT_THROW(GetParam().operation(array), std::invalid_argument);
    EXPECT_EQ(Strings(array), (std::vector<std::string>{"a", "b", "c", "d"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArrayMisuseTest,
    testing::Values(MisuseCase{"GetAtNegative", [](ov::CStringArray& s) { (void)s.GetAt(-1); }, true},
                    MisuseCase{"GetAtSize", [](ov::CStringArray& s) { (void)s.GetAt(4); }, true},
                    MisuseCase{"IndexSize", [](ov::CStringArray& s) { s[4] = "x"; }, true},
                    MisuseCase{"SetAtSize", [](ov::CStringArray& s) { s.SetAt(4, "x"); }, true},
                    MisuseCase{"ElementAtNegative", [](ov::CStringArray& s) { s.ElementAt(-1) = "x"; }, true},
                    MisuseCase{"SetAtGrowNegative", [](ov::CStringArray& s) { s.SetAtGrow(-1, "x"); }, true},
                    MisuseCase{"InsertAtNegative", [](ov::CStringArray& s) { s.InsertAt(-1, "x"); }, true},
                    MisuseCase{"RemoveAtPastTheEnd", [](ov::CStringArray& s) { s.RemoveAt(3, 2); }, true},
                    MisuseCase{"RemoveAtNegative", [](ov::CStringArray& s) { s.RemoveAt(-1); }, true},
                    MisuseCase{"SetSizeNegative", [](ov::CStringArray& s) { s.SetSize(-1); }, false},
                    MisuseCase{"InsertNegativeCount", [](ov::CStringArray& s) { s.InsertAt(0, "x", -1); }, false},
                    MisuseCase{"RemoveNegativeCount", [](ov::CStringArray& s) { s.RemoveAt(0, -1); }, false}),
    [](const testing::TestParamInfo<MisuseCase>& info) { return info.param.name; });

// A plain structure without constructors, so its new elements hold zeros only if the array clears
// their memory.
struct Record {
    int a;
    char name[12];
    double d;
};

// Growing from 2 to 40 has to carry the value 7 over to the new block and clear the 38 new
// records. Members of three kinds are checked so that a partial clear is noticed.
TEST(ArrayTemplateTest, NewRecordsAreZeroFilled)
{
    ov::CArray<Record, Record> records;
    records.SetSize(2);
    records[1].a = 7;
    records.SetSize(40);
    EXPECT_EQ(records.GetAt(1).a, 7);
    for (int i = 2; i < 40; ++i) {
        const Record& r = records.GetAt(i);
        EXPECT_EQ(r.a, 0);
        EXPECT_EQ(r.name[0], 0);
        EXPECT_EQ(r.d, 0.0);
    }
}

// Reads and writes treat a bad index differently. A read falls back to element 0 when there is
// one, so index 2, -1 or 5 gives 10 here, and an empty array has nothing to fall back on and
// throws.
TEST(ArrayTemplateTest, ReadingOutsideTheSizeYieldsElementZero)
{
    ov::CArray<int, int> values;
    EXPECT_THROW((void)values.GetAt(0), std::out_of_range);
    values.Add(10);
    values.Add(20);
    // The const reference selects the reading operator[]. The same call on the non-const array
    // yields a writable element and throws for a bad index instead.
    const auto& constValues = values;
    EXPECT_EQ(values.GetAt(1), 20);
    EXPECT_EQ(values.GetAt(2), 10);
    EXPECT_EQ(values.GetAt(-1), 10);
    EXPECT_EQ(constValues[5], 10);
    // Writes never land on element 0.
    EXPECT_THROW(values[2] = 5, std::out_of_range);
    EXPECT_THROW(values.SetAt(2, 5), std::out_of_range);
    EXPECT_EQ(values.GetAt(0), 10);
}

// Removing index 1 has to close the gap by moving later pointers down one place, not by putting
// the last one into the hole. The pointed-to integers stay untouched.
TEST(ArrayTemplateTest, PointerArrayRemoveKeepsOrder)
{
    int items[4] = {};
    ov::CArray<int*> pointers;
    for (int& item : items)
        pointers.Add(&item);
    pointers.RemoveAt(1);
    ASSERT_EQ(pointers.GetSize(), 3);
    EXPECT_EQ(pointers[0], &items[0]);
    EXPECT_EQ(pointers[1], &items[2]);
    EXPECT_EQ(pointers[2], &items[3]);
}

// ---- lists ----

std::vector<void*> Forward(const ov::CPtrList& list)
{
    // GetNext returns the element at pos and moves pos to the following node, or to null after the
    // tail, which ends the loop.
    std::vector<void*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Follows the backward links but inserts each element at the front, so the result is in
// head-to-tail order. Comparing it with the same vector as Forward shows that both link directions
// agree.
std::vector<void*> Backward(const ov::CPtrList& list)
{
    std::vector<void*> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.insert(out.begin(), list.GetPrev(pos));
    return out;
}

// Builds the pointers for element numbers from to to, both included, at 0x10 apart: Range(1, 3) is
// 0x10, 0x20, 0x30. The result is empty when from is greater than to.
std::vector<void*> Range(int from, int to)
{
    std::vector<void*> out;
    for (int i = from; i <= to; ++i)
        out.push_back(Ptr(0x10 * static_cast<std::uintptr_t>(i)));
    return out;
}

struct SweepCase {
    const char* name;
    // Receives the element number, not the pointer, and returns true if that element is to be
    // removed.
    std::function<bool(int)> remove; // by element number 1..10
};

class ListSweepTest : public testing::TestWithParam<SweepCase> {};

// Ten elements in blocks of four spread over three blocks, so removals touch nodes from different
// allocations.
TEST_P(ListSweepTest, RemovingWhileIteratingKeepsTheRest)
{
    ListProbe<ov::CPtrList> list(4);
    for (void* p : Range(1, 10))
        list.AddTail(p);

    std::vector<void*> kept;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // The position is saved before GetNext moves pos on. By the time the node is removed, pos
        // already refers to its successor, so the loop does not read a recycled node.
        const POSITION current = pos;
        void* element = list.GetNext(pos);
        // Undoes the numbering of Range: the pointer 0x50 divided by 0x10 is element number 5.
        if (GetParam().remove(static_cast<int>(reinterpret_cast<std::uintptr_t>(element) / 0x10)))
            list.RemoveAt(current);
        else
            kept.push_back(element);
    }
    EXPECT_EQ(list.GetCount(), static_cast<int>(kept.size()));
    EXPECT_EQ(Forward(list), kept);
    EXPECT_EQ(Backward(list), kept);
    // Removing the last node also returns the blocks, so an emptied list has neither storage nor
    // end positions.
    if (kept.empty()) {
        EXPECT_EQ(list.Blocks(), 0);
        EXPECT_EQ(list.GetHeadPosition(), nullptr);
        EXPECT_EQ(list.GetTailPosition(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ListSweepTest,
                         testing::Values(SweepCase{"Evens", [](int n) { return n % 2 == 0; }},
                                         SweepCase{"All", [](int) { return true; }},
                                         SweepCase{"None", [](int) { return false; }},
                                         SweepCase{"Head", [](int n) { return n == 1; }},
                                         SweepCase{"Tail", [](int n) { return n == 10; }},
                                         SweepCase{"AllButOne", [](int n) { return n != 5; }}),
                         [](const testing::TestParamInfo<SweepCase>& info) { return info.param.name; });

// Once only one node is left, head and tail must be the same position. A removal that updated only
// one end would fail there.
TEST(PtrListTest, HeadAndTailOperations)
{
    ov::CPtrList list;
    list.AddTail(Ptr(0x20));
    list.AddHead(Ptr(0x10));
    list.AddTail(Ptr(0x30));
    EXPECT_EQ(Forward(list), Range(1, 3));
    EXPECT_EQ(list.GetHead(), Ptr(0x10));
    EXPECT_EQ(list.GetTail(), Ptr(0x30));
    EXPECT_EQ(list.RemoveHead(), Ptr(0x10));
    EXPECT_EQ(list.RemoveTail(), Ptr(0x30));
    EXPECT_EQ(Forward(list), Range(2, 2));
    EXPECT_EQ(list.GetHeadPosition(), list.GetTailPosition());
}

// Builds 0x00 to 0x50 out of order around a known node. A null position stands for an end of the
// list: InsertAfter(nullptr) appends and InsertBefore(nullptr) prepends.
TEST(PtrListTest, InsertFindAndIndex)
{
    ov::CPtrList list;
    const POSITION two = list.AddTail(Ptr(0x20));
    list.InsertBefore(two, Ptr(0x10));
    const POSITION four = list.InsertAfter(two, Ptr(0x40));
    list.InsertBefore(four, Ptr(0x30));
    list.InsertAfter(nullptr, Ptr(0x50));
    list.InsertBefore(nullptr, Ptr(0x00));
    EXPECT_EQ(Forward(list), Range(0, 5));
    EXPECT_EQ(Backward(list), Range(0, 5));

    list.AddTail(Ptr(0x20));
    EXPECT_EQ(list.Find(Ptr(0x20)), two);
    // A search with a start position begins behind that node, so passing the last hit finds the
    // next one and a loop over duplicates makes progress.
    const POSITION again = list.Find(Ptr(0x20), two);
    EXPECT_EQ(again, list.GetTailPosition());
    EXPECT_EQ(list.Find(Ptr(0x20), again), nullptr);
    EXPECT_EQ(list.Find(Ptr(0x99)), nullptr);

    // 0x00 was put in front, so 0x20 sits at index 2. The list holds seven elements, which makes 7
    // the first index without a node.
    EXPECT_EQ(list.FindIndex(2), two);
    EXPECT_EQ(list.FindIndex(0), list.GetHeadPosition());
    EXPECT_EQ(list.FindIndex(7), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    list.SetAt(two, Ptr(0x22));
    EXPECT_EQ(list.GetAt(two), Ptr(0x22));
}

TEST(PtrListTest, NodesComeFromBlocksAndAreRecycled)
{
    ListProbe<ov::CPtrList> list(10);
    std::vector<POSITION> positions;
    // Ten additions use up the first block of ten exactly, which leaves no free node and makes the
    // eleventh addition allocate.
    for (int i = 0; i < 10; ++i)
        positions.push_back(list.AddTail(Ptr(0x10)));
    EXPECT_EQ(list.Blocks(), 1);
    EXPECT_FALSE(list.HasFreeNodes());
    // The first node in memory is used first.
    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_LT(reinterpret_cast<std::uintptr_t>(positions[i - 1]), reinterpret_cast<std::uintptr_t>(positions[i]));

    list.AddTail(Ptr(0x20));
    EXPECT_EQ(list.Blocks(), 2);

    // A removed node is reused before any new block.
    list.RemoveAt(positions[3]);
    EXPECT_EQ(list.AddTail(Ptr(0x30)), positions[3]);
    EXPECT_EQ(list.Blocks(), 2);

    // Emptying the list gives every block back; the next node needs a new one.
    list.RemoveAll();
    EXPECT_EQ(list.Blocks(), 0);
    EXPECT_EQ(list.GetCount(), 0);
    list.AddTail(Ptr(0x40));
    EXPECT_EQ(list.Blocks(), 1);
    // Removing the only element through RemoveHead has to release storage just as RemoveAll does,
    // leaving no free node that points into a freed block.
    list.RemoveHead();
    EXPECT_EQ(list.Blocks(), 0);
    EXPECT_FALSE(list.HasFreeNodes());
}

// A block of zero or fewer nodes could never supply one, so such sizes fall back to the default of
// 10. A size of 1 is valid and stays.
TEST(PtrListTest, BlockSizeZeroOrLessGivesTen)
{
    EXPECT_EQ(ListProbe<ov::CPtrList>(0).BlockSize(), 10);
    EXPECT_EQ(ListProbe<ov::CPtrList>(-3).BlockSize(), 10);
    EXPECT_EQ(ListProbe<ov::CPtrList>(1).BlockSize(), 1);
    EXPECT_EQ(ListProbe<ov::CPtrList>().BlockSize(), 10);
    EXPECT_EQ(ListProbe<ov::CObList>().BlockSize(), 10);
}

TEST(PtrListTest, MisuseRaisesInsteadOfTouchingMemory)
{
    ov::CPtrList list;
    EXPECT_THROW(list.RemoveHead(), std::out_of_range);
    EXPECT_THROW(list.RemoveTail(), std::out_of_range);
    EXPECT_THROW((void)list.GetHead(), std::out_of_range);
    EXPECT_THROW((void)list.GetTail(), std::out_of_range);
    POSITION none = nullptr;
    EXPECT_THROW(list.GetNext(none), std::out_of_range);
    EXPECT_THROW(list.GetPrev(none), std::out_of_range);
    EXPECT_THROW(list.RemoveAt(nullptr), std::out_of_range);
    EXPECT_THROW(list.SetAt(nullptr, Ptr(1)), std::out_of_range);

    // The second element keeps the list from becoming empty, so the block holding the removed node
    // stays allocated and the stale position can be recognised.
    const POSITION first = list.AddTail(Ptr(0x10));
    list.AddTail(Ptr(0x20));
    list.RemoveAt(first);
    // A second removal of the same node would corrupt both the list and its free list.
    EXPECT_THROW(list.RemoveAt(first), std::out_of_range);
    // GetNext changes its argument, so it needs a copy that is not const.
    POSITION stale = first;
    EXPECT_THROW(list.GetNext(stale), std::out_of_range);
    EXPECT_THROW(list.InsertAfter(first, Ptr(0x30)), std::out_of_range);
    EXPECT_EQ(Forward(list), Range(2, 2));
}

// A small object with a number, used to tell elements apart behind a CObject pointer.
class Item : public CObject {
public:
    explicit Item(int n) : number(n) {}
    int number;
};

// The items live on the stack and outlast the list. A list that deleted its elements would free
// memory that was never allocated with new.
TEST(ObListTest, HoldsObjectsWithoutOwningThem)
{
    Item one(1), two(2);
    {
        ov::CObList list;
        list.AddTail(&one);
        list.AddTail(&two);
        EXPECT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.Find(&two), list.GetTailPosition());
        EXPECT_EQ(static_cast<Item*>(list.GetHead())->number, 1);
    }
    EXPECT_EQ(two.number, 2);
}

// The casts that the plain lists need are absent here because the template returns the element
// type, for a CObject-based list as well as for a list of untyped pointers.
TEST(TypedPtrListTest, GivesElementsOfTheirOwnType)
{
    Item one(1), two(2), three(3);
    ov::CTypedPtrList<ov::CObList, Item*> objects;
    objects.AddTail(&two);
    objects.AddHead(&one);
    objects.InsertAfter(objects.GetTailPosition(), &three);
    int sum = 0;
    // Each number is appended as a decimal digit, so the sum checks the order as well as the
    // values: 1, then 12, then 123.
    for (POSITION pos = objects.GetHeadPosition(); pos;)
        sum = sum * 10 + objects.GetNext(pos)->number;
    EXPECT_EQ(sum, 123);
    EXPECT_EQ(objects.RemoveTail()->number, 3);
    EXPECT_EQ(objects.GetTail()->number, 2);

    int values[2] = {5, 6};
    ov::CTypedPtrList<ov::CPtrList, int*> ints;
    const POSITION pos = ints.AddTail(&values[0]);
    ints.SetAt(pos, &values[1]);
    EXPECT_EQ(*ints.GetAt(pos), 6);
    EXPECT_EQ(*ints.RemoveHead(), 6);
    EXPECT_TRUE(ints.IsEmpty());
}

// ---- the pointer map ----

TEST(MapPtrToPtrTest, SetLookupOverwriteAndRemove)
{
    // Buckets are created by the first insertion. Looking up or removing a key in an untouched map
    // reports false without allocating, and a failed lookup leaves the caller's value as it was.
    MapProbe map;
    EXPECT_FALSE(map.HasTable());
    void* value = Ptr(1);
    EXPECT_FALSE(map.Lookup(Ptr(0x100), value));
    EXPECT_EQ(value, Ptr(1));
    EXPECT_FALSE(map.RemoveKey(Ptr(0x100)));
    EXPECT_FALSE(map.HasTable());

    for (std::uintptr_t k = 1; k <= 50; ++k)
        map.SetAt(Ptr(k * 0x10), Ptr(k));
    EXPECT_TRUE(map.HasTable());
    EXPECT_EQ(map.GetCount(), 50);
    // Assigning through operator[] to a key that is already present replaces its value and adds no
    // association, so the count stays 50.
    map[Ptr(0x20)] = Ptr(99);
    EXPECT_EQ(map.GetCount(), 50);
    ASSERT_TRUE(map.Lookup(Ptr(0x20), value));
    EXPECT_EQ(value, Ptr(99));

    // A new slot starts null.
    EXPECT_EQ(map[Ptr(0x5000)], nullptr);
    EXPECT_EQ(map.GetCount(), 51);
    // The null key is a key like any other.
    map.SetAt(nullptr, Ptr(7));
    ASSERT_TRUE(map.Lookup(nullptr, value));
    EXPECT_EQ(value, Ptr(7));

    EXPECT_TRUE(map.RemoveKey(Ptr(0x20)));
    EXPECT_FALSE(map.RemoveKey(Ptr(0x20)));
    EXPECT_FALSE(map.Lookup(Ptr(0x20), value));
    // Fifty keys plus 0x5000 and null make 52, and removing 0x20 leaves 51.
    EXPECT_EQ(map.GetCount(), 51);
    for (std::uintptr_t k = 3; k <= 50; ++k) {
        ASSERT_TRUE(map.Lookup(Ptr(k * 0x10), value));
        EXPECT_EQ(value, Ptr(k));
    }

    // RemoveAll gives back table and blocks but keeps the bucket count of 17 for the table that
    // the next insertion creates.
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_FALSE(map.HasTable());
    EXPECT_EQ(map.Blocks(), 0);
    EXPECT_EQ(map.GetHashTableSize(), 17u);
}

// The bucket comes from the address shifted right by 4 and cut to 32 bits. A bit at 36 or above is
// lost in that cut, so the first three keys share bucket 6 although they differ. Lookup therefore
// has to compare whole keys, not hashes. The shifts by 36 and 60 need 64-bit pointers.
TEST(MapPtrToPtrTest, KeysHashByAddressShiftedAndCutTo32Bits)
{
    MapProbe map;
    const std::uintptr_t low = 0x170; // (0x170 >> 4) % 17 == 6
    map[Ptr(low)] = Ptr(1);
    map[Ptr(low | (std::uintptr_t{1} << 36))] = Ptr(2);
    map[Ptr(low | (std::uintptr_t{0xF} << 60))] = Ptr(3);
    // One step of 0x10 raises the shifted address from 23 to 24, and 24 % 17 is 7.
    map[Ptr(low + 0x10)] = Ptr(4);
    EXPECT_EQ(map.BucketLength(6), 3);
    EXPECT_EQ(map.BucketLength(7), 1);
    void* value = nullptr;
    ASSERT_TRUE(map.Lookup(Ptr(low | (std::uintptr_t{1} << 36)), value));
    EXPECT_EQ(value, Ptr(2));
}

TEST(MapPtrToPtrTest, IterationVisitsEveryKeyOnceAndSurvivesRemovingTheCurrentOne)
{
    ov::CMapPtrToPtr map;
    std::set<void*> expected;
    for (std::uintptr_t k = 0; k < 100; ++k) {
        // Value k can be worked out from its key, so the loop below can check each pair without a
        // second table: key 0x38 less 8, divided by 0x30, is 1.
        map.SetAt(Ptr(k * 0x30 + 8), Ptr(k));
        expected.insert(Ptr(k * 0x30 + 8));
    }

    std::set<void*> seen;
    POSITION pos = map.GetStartPosition();
    while (pos) {
        void* key = nullptr;
        void* value = nullptr;
        // This call moves pos to the next association before returning, which is why the current
        // key may be removed afterwards without losing the place.
        map.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(seen.insert(key).second);
        EXPECT_EQ(value, Ptr((reinterpret_cast<std::uintptr_t>(key) - 8) / 0x30));
        if (reinterpret_cast<std::uintptr_t>(value) % 3 == 0)
            map.RemoveKey(key);
    }
    EXPECT_EQ(seen, expected);
    // The values 0, 3, up to 99 are 34 multiples of three, so 66 of the 100 associations remain.
    EXPECT_EQ(map.GetCount(), 66);

    ov::CMapPtrToPtr empty;
    EXPECT_EQ(empty.GetStartPosition(), nullptr);
    POSITION none = nullptr;
    void* key = nullptr;
    void* value = nullptr;
    EXPECT_THROW(empty.GetNextAssoc(none, key, value), std::out_of_range);
}

// FALSE stores the size and postpones the allocation to a later need. A size of 0 cannot be used
// for the modulo and falls back to 17.
TEST(MapPtrToPtrTest, InitHashTable)
{
    MapProbe map;
    map.InitHashTable(101, FALSE);
    EXPECT_FALSE(map.HasTable());
    EXPECT_EQ(map.GetHashTableSize(), 101u);
    map.InitHashTable(0);
    EXPECT_TRUE(map.HasTable());
    EXPECT_EQ(map.GetHashTableSize(), 17u);

    // Resizing a filled table keeps every association reachable.
    for (std::uintptr_t k = 0; k < 200; ++k)
        map[Ptr(k << 4)] = Ptr(k + 1);
    // The map is filled, so the table has to be rebuilt at once despite FALSE. BucketLength relies
    // on that, and the three chains together must still hold all 200 associations.
    map.InitHashTable(3, FALSE);
    EXPECT_EQ(map.GetHashTableSize(), 3u);
    EXPECT_EQ(map.BucketLength(0) + map.BucketLength(1) + map.BucketLength(2), 200);
    map.InitHashTable(401);
    EXPECT_EQ(map.GetCount(), 200);
    for (std::uintptr_t k = 0; k < 200; ++k) {
        void* value = nullptr;
        ASSERT_TRUE(map.Lookup(Ptr(k << 4), value));
        EXPECT_EQ(value, Ptr(k + 1));
        // The shifted address equals k, which is below 401, so each key must have a bucket to
        // itself. A longer chain would mean that associations kept their place from the old table.
        EXPECT_EQ(map.BucketLength(static_cast<ov::UINT>(k)), 1);
    }
}

// The fifth key exceeds the four associations of the first block and allocates a second. From then
// on removed associations are recycled. A map emptied key by key keeps its blocks, whereas a list
// gives them back with its last node.
TEST(MapPtrToPtrTest, AssociationsComeFromBlocksAndAreRecycled)
{
    EXPECT_EQ(MapProbe(0).BlockSize(), 10);
    EXPECT_EQ(MapProbe(-1).BlockSize(), 10);

    MapProbe map(4);
    for (std::uintptr_t k = 1; k <= 4; ++k)
        map[Ptr(k << 4)] = nullptr;
    EXPECT_EQ(map.Blocks(), 1);
    map[Ptr(5 << 4)] = nullptr;
    EXPECT_EQ(map.Blocks(), 2);
    map.RemoveKey(Ptr(1 << 4));
    map[Ptr(6 << 4)] = nullptr;
    EXPECT_EQ(map.Blocks(), 2);
    // Removing every key keeps the blocks for reuse.
    for (std::uintptr_t k = 2; k <= 6; ++k)
        map.RemoveKey(Ptr(k << 4));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.Blocks(), 2);
}

// The same map behaviour with a non-pointer key type, including a negative key and zero as an
// ordinary key.
TEST(MapTemplateTest, IntegerKeys)
{
    ov::CMap<int, int, int, int> map;
    map.InitHashTable(17);
    for (int key : {27, -3, 87, 0, 44})
        map.SetAt(key, key * 2);
    int value = 0;
    EXPECT_TRUE(map.Lookup(-3, value));
    EXPECT_EQ(value, -6);
    // value still holds -6 from the lookup before, so reading 0 here shows that the lookup wrote
    // it.
    EXPECT_TRUE(map.Lookup(0, value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(map.Lookup(28, value));
    EXPECT_EQ(map.GetCount(), 5);
    EXPECT_TRUE(map.RemoveKey(87));
    EXPECT_FALSE(map.Lookup(87, value));
}

// ---- run-time classes ----

struct ClassCase {
    const char* name;
    // The record is compared by address with what a created object reports about itself.
    const ov::CRuntimeClass* record;
    ov::UINT schema;
    bool creatable;
};

void PrintTo(const ClassCase& c, std::ostream* os)
{
    *os << c.name;
}

class CollectionClassTest : public testing::TestWithParam<ClassCase> {};

// A class that cannot be created yields null from CreateObject. A created object belongs to the
// caller, hence the unique_ptr.
TEST_P(CollectionClassTest, RecordsDeriveFromCObject)
{
    const ClassCase& c = GetParam();
    EXPECT_STREQ(c.record->m_lpszClassName, c.name);
    EXPECT_EQ(c.record->m_wSchema, c.schema);
    EXPECT_EQ(c.record->m_pBaseClass, RUNTIME_CLASS(CObject));
    std::unique_ptr<CObject> object(c.record->CreateObject());
    EXPECT_EQ(object != nullptr, c.creatable);
    if (object) {
        EXPECT_EQ(object->GetRuntimeClass(), c.record);
        EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CObject)));
    }
}

// Schema and creatability are separate properties: CImageList has the schema 0xFFFF of the classes
// that cannot be created, and yet it can be created.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectionClassTest,
    testing::Values(ClassCase{"CPtrArray", RUNTIME_CLASS(CPtrArray), 0xFFFF, false},
                    ClassCase{"CStringArray", RUNTIME_CLASS(CStringArray), 0, true},
                    ClassCase{"CPtrList", RUNTIME_CLASS(CPtrList), 0xFFFF, false},
                    ClassCase{"CObList", RUNTIME_CLASS(CObList), 0, true},
                    ClassCase{"CMapPtrToPtr", RUNTIME_CLASS(CMapPtrToPtr), 0xFFFF, false},
                    ClassCase{"CImageList", RUNTIME_CLASS(CImageList), 0xFFFF, true}),
    [](const testing::TestParamInfo<ClassCase>& info) { return info.param.name; });

} // namespace
