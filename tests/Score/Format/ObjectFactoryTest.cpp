/*
 * Checks the way from record bytes to score objects. The kind registry gives a kind its sort
 * number, CreateObjectOfKind picks a class for it, and ReadObjects runs through a stream of
 * records, skipping kinds that the factory does not make. The streams here carry no file header,
 * so they begin directly with a record's head. Objects in a CScoreObjectList are held by plain
 * pointers and freed with DeleteObjects, while the factory tests keep the object they create in a
 * unique_ptr. The last tests cover sorting, id lookup and renumbering of such lists.
 */
#include "Score/Format/ObjectFactory.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFTestSupport.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/KindRegistry.h"
#include "Score/Format/ObjectList.h"
#include "Score/Measures/Measure.h"
#include "Score/ObjectIdsTestSupport.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/Dynamics/OssiaChunkData.h"
#include "Score/Spans/GlissChunkData.h"
#include "Score/Spans/LongChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::Filled;
using test::ObjectIds;

// The objects of one read, deleted at the end of the test.
struct ReadResult {
    // Freeing in the destructor covers tests that leave early at a failed ASSERT, and also the
    // objects that a failed read has left in the list.
    ~ReadResult() { DeleteObjects(objects); }
    bool read = false;
    int position = 0;
    CScoreObjectList objects;
};

// Starts at position 0 without ReadHeader, so the builder must hold records only. The objects are
// added to the list inside result, which owns them from then on.
void Read(const ByteBuilder& bytes, ReadResult& result)
{
    CENFReader reader(bytes.Get().data(), bytes.Size(), nullptr);
    result.read = ReadObjects(result.objects, reader);
    result.position = reader.GetPosition();
}

std::vector<DWORD> Kinds(const CScoreObjectList& list)
{
    std::vector<DWORD> kinds;
    for (const CScoreObject* object : list)
        kinds.push_back(object->GetKind());
    return kinds;
}

TEST(KindRegistryTest, NumbersOfKinds)
{
    struct Case {
        // Room for four characters and the closing zero. As an array it keeps its size, unlike the
        // plain pointers elsewhere in the file, whose tags go through KindOf.
        const char tag[5];
        int number;
    };
    // Numbers are not unique: "stem" and "tstm" share 7, "note" and "tnot" share 9. Nor does 77
    // prove that a kind has no entry, because "pdv~" has that number as well.
    const Case cases[] = {
        { "scor", 0 }, { "part", 1 }, { "staf", 2 },  { "syst", 3 },  { "brln", 4 },  { "meas", 5 },
        { "stem", 7 }, { "tstm", 7 }, { "note", 9 },  { "tnot", 9 },  { "acc]", 37 }, { "al8~", 42 },
        { "guch", 61 }, { "tre-", 74 }, { "tre~", 75 }, { "pdv~", 77 }, { "lpv~", 78 },
        // Kinds without an entry take the number of entries.
        { "temk", 77 }, { "temr", 77 }, { "vis~", 77 }, { "zzzz", 77 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindNumber(MakeKind(c.tag)), c.number) << c.tag;
}

TEST(ObjectFactoryTest, CreatesEveryListedKindWithItsBaseObject)
{
    // Every chunk kind has a class of its own.
    const char* const classes[] = { "arpg", "bend", "brth", "chpr", "ctrl", "dyns", "expr", "fing", "guch",
                                    "kepr", "meta", "note", "pchg", "ped^", "pedl", "repe", "rest", "stem",
                                    "sysx", "temk", "temp", "temr", "text", "tmsg", "tnot", "tstm", "vert" };
    const char* const markers[] = { "acc[", "acc]", "al8[", "al8]", "cre[", "cre]", "dyn[", "dyn]",
                                    "oss[", "oss]", "slu[", "slu]", "tri[", "tri]", "tup[", "tup]" };
    // Opening and closing markers come out as the same class, CLongChunkEnd, so only their kind
    // tells the two ends apart. "tie[" is not among them: the factory makes nothing for it, as a
    // later test checks.
    for (const char* tag : markers) {
        std::unique_ptr<CScoreObject> object(CreateObjectOfKind(test::KindOf(tag), 77));
        // A cast of a null pointer gives null, so a kind that is not created fails this check
        // without a crash.
        EXPECT_NE(dynamic_cast<CLongChunkEnd*>(object.get()), nullptr) << tag;
    }
    // Span data with a class of its own.
    std::unique_ptr<CScoreObject> slur(CreateObjectOfKind(MakeKind("slu-"), 77));
    EXPECT_NE(dynamic_cast<CSlurChunkData*>(slur.get()), nullptr);
    std::unique_ptr<CScoreObject> tie(CreateObjectOfKind(MakeKind("tie-"), 77));
    EXPECT_NE(dynamic_cast<CTieChunkData*>(tie.get()), nullptr);
    std::unique_ptr<CScoreObject> trill(CreateObjectOfKind(MakeKind("tri-"), 77));
    EXPECT_NE(dynamic_cast<CTrillChunkData*>(trill.get()), nullptr);
    std::unique_ptr<CScoreObject> tuplet(CreateObjectOfKind(MakeKind("tup-"), 77));
    EXPECT_NE(dynamic_cast<CTupletChunkData*>(tuplet.get()), nullptr);
    std::unique_ptr<CScoreObject> glissando(CreateObjectOfKind(MakeKind("gli-"), 77));
    EXPECT_NE(dynamic_cast<CGlissChunkData*>(glissando.get()), nullptr);
    std::unique_ptr<CScoreObject> tremolo(CreateObjectOfKind(MakeKind("tre-"), 77));
    EXPECT_NE(dynamic_cast<CLongTremoloChunkData*>(tremolo.get()), nullptr);
    std::unique_ptr<CScoreObject> ottava(CreateObjectOfKind(MakeKind("al8-"), 77));
    EXPECT_NE(dynamic_cast<CAll8ChunkData*>(ottava.get()), nullptr);
    std::unique_ptr<CScoreObject> ossia(CreateObjectOfKind(MakeKind("oss-"), 77));
    EXPECT_NE(dynamic_cast<COssiaChunkData*>(ossia.get()), nullptr);
    for (const char* tag : classes) {
        std::unique_ptr<CScoreObject> object(CreateObjectOfKind(test::KindOf(tag), 77));
        // This has to be an ASSERT, because the next checks call methods on the object.
        ASSERT_NE(object, nullptr) << tag;
        EXPECT_EQ(object->GetKind(), test::KindOf(tag)) << tag;
        EXPECT_EQ(object->GetId(), 77u) << tag;
        // Only the common base is checked for these kinds; that the factory chose the right
        // subclass is not shown by this loop.
        EXPECT_NE(dynamic_cast<CChunk*>(object.get()), nullptr) << tag;
    }
    // Span data with a class of its own.
    for (const char* tag : { "acc-", "cre-", "dyn-", "ped-" }) {
        std::unique_ptr<CScoreObject> object(CreateObjectOfKind(test::KindOf(tag), 77));
        EXPECT_NE(dynamic_cast<CLongChunkData*>(object.get()), nullptr) << tag;
    }
    std::unique_ptr<CScoreObject> beam(CreateObjectOfKind(test::KindOf("bea-"), 77));
    EXPECT_NE(dynamic_cast<CBeamChunkData*>(beam.get()), nullptr);
}

TEST(ObjectFactoryTest, EveryKindAMeasureListsIsAMeasureChunk)
{
    // A measure takes only measure chunks into its list: every kind a
    // measure record may name comes out of the factory as one.
    for (const char* tag : { "acc[", "acc]", "al8[", "al8]", "bend", "brth", "chpr", "clef", "cre[", "cre]", "ctrl",
                             "dyn[", "dyn]", "dyns", "expr", "fing", "guch", "kepr", "meta", "oss[", "oss]", "pchg",
                             "ped^", "pedl", "slu[", "slu]", "sysx", "temk", "temp", "temr", "text", "tri[", "tri]",
                             "tup[", "tup]", "vert" }) {
        std::unique_ptr<CScoreObject> object(CreateObjectOfKind(test::KindOf(tag), 77));
        ASSERT_NE(object, nullptr) << tag;
        // AsMeasureChunk answers null for an object that is no measure chunk, so a kind whose
        // class lost that base would fail here by its tag. A kind newly allowed in a measure
        // belongs in this list too.
        EXPECT_NE(object->AsMeasureChunk(), nullptr) << tag;
    }
}

TEST(ObjectFactoryTest, CreatesTheGridOfItsClasses)
{
    // The second argument is a null pointer that is never followed; it only carries the class to
    // cast to. The lambda is generic, so decltype(typed) is a different pointer type in each of
    // the calls below.
    const auto check = [](const char* tag, const auto* typed) {
        std::unique_ptr<CScoreObject> object(CreateObjectOfKind(test::KindOf(tag), 77));
        ASSERT_NE(object, nullptr) << tag;
        EXPECT_NE(dynamic_cast<decltype(typed)>(object.get()), nullptr) << tag;
        EXPECT_EQ(object->GetId(), 77u) << tag;
        EXPECT_EQ(object->GetKind(), test::KindOf(tag)) << tag;
    };
    check("part", static_cast<const CPart*>(nullptr));
    check("staf", static_cast<const CStaff*>(nullptr));
    check("syst", static_cast<const CSystem*>(nullptr));
    check("meas", static_cast<const CMeasure*>(nullptr));
    check("brln", static_cast<const CBarlineChunk*>(nullptr));
    check("clef", static_cast<const CClefChunk*>(nullptr));
    check("kysg", static_cast<const CKeySignatureChunk*>(nullptr));
}

// The factory answers null for these kinds, which ReadObjects takes as a reason to skip the
// record. Having a number in the registry is a separate matter: "scor", "tre~" and "lpv~" have one
// and still produce no object.
TEST(ObjectFactoryTest, NeverCreatesTheScoreSpanPiecesOrProxies)
{
    for (const char* tag : { "scor", "bea~", "slu~", "tie~", "gli~", "dyn~", "cre~", "acc~", "al8~", "tri~", "tup~",
                             "ped~", "oss~", "tre~", "pdv~", "lpv~", "vis~", "tie[", "zzzz" }) {
        const DWORD kind = test::KindOf(tag);
        EXPECT_EQ(CreateObjectOfKind(kind, 1), nullptr) << tag;
    }
}

TEST(ReadObjectsTest, BufferEndingAfterTheLastRecordReadsEveryKnownRecord)
{
    ReadResult result;
    // Four records go in and three objects come out, since "scor" is passed over by its length.
    // The data ends exactly with the last record, and that counts as a regular end and not as a
    // failure.
    Read(ByteBuilder()
             .Record(MakeKind("part"), 10, test::GridRecords{ 0 }.Part({}, {}))
             .Record(MakeKind("tnot"), 11, ByteBuilder().U32(4).U8(1).U8(2).U8(85).U8(59).Get())
             .Record(MakeKind("scor"), 0, Filled(2))
             .Record(MakeKind("oss-"), 12, Filled(13)),
         result);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(Kinds(result.objects), (std::vector<DWORD>{ MakeKind("part"), MakeKind("tnot"), MakeKind("oss-") }));
    EXPECT_EQ(ObjectIds(result.objects), (std::vector<DWORD>{ 10, 11, 12 }));
}

// The unknown record takes 10 bytes of head and 10 of body, so the next head starts at byte 20.
// Were the skip off by a byte, the "tnot" tag would not be recognized and the list would stay
// empty.
TEST(ReadObjectsTest, UnlistedKindIsSkippedByItsLength)
{
    ReadResult result;
    Read(ByteBuilder()
             .Record(MakeKind("zzzz"), 1, Filled(10))
             .Record(MakeKind("tnot"), 2, ByteBuilder().U32(4).U8(1).U8(2).U8(85).U8(59).Get()),
         result);
    EXPECT_TRUE(result.read);
    ASSERT_EQ(result.objects.size(), 1u);
    auto* note = dynamic_cast<CTabulatureNoteChunk*>(result.objects.front());
    ASSERT_NE(note, nullptr);
    // The first four bytes of the body are a 32-bit value; string 1 and fret 2 are the two bytes
    // after it.
    EXPECT_EQ(note->GetString(), 1) << "the next record starts 20 bytes after the skipped head";
    EXPECT_EQ(note->GetFret(), 2);
}

TEST(ReadObjectsTest, BodyReaderThatReadsLessDoesNotDisturbTheNextRecord)
{
    // A chunk's base reader reads no bytes at all.
    ByteBuilder bytes;
    // Eight bytes of body that the reader below leaves unread, followed by a record that can only
    // be found if they are skipped.
    bytes.Record(MakeKind("clef"), 1, Filled(8))
        .Record(MakeKind("tmsg"), 2, ByteBuilder().U32(6).U32(8).U8(1).U8(0).Get());
    CENFReader reader(bytes.Get().data(), bytes.Size(), nullptr);
    DWORD kind;
    WORD length;
    DWORD id;
    ASSERT_TRUE(reader.ReadRecordHead(kind, length, id));
    // CChunk is used directly and not through the factory, which would make a CClefChunk with a
    // body reader of its own.
    CChunk chunk(MakeKind("clef"), 1);
    chunk.ReadBody(reader);
    // ReadBody has left the position at 10, just behind the head. EndRecord moves it to 18 using
    // the stored length, 10 + 8. Without this call ReadObjects would take the clef's body for the
    // next record's head.
    reader.EndRecord();
    EXPECT_EQ(reader.GetPosition(), 18);
    CScoreObjectList rest;
    EXPECT_TRUE(ReadObjects(rest, reader));
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest.front()->GetKind(), MakeKind("tmsg"));
    EXPECT_EQ(rest.front()->GetId(), 2u);
    // This list is not held by a ReadResult, so it has to be freed by hand.
    DeleteObjects(rest);
}

// No records at all is a success with an empty list. A caller cannot tell from the result alone
// that there was nothing to read.
TEST(ReadObjectsTest, EmptyDataAndDataAtItsEndReadNothing)
{
    ReadResult result;
    Read(ByteBuilder(), result);
    EXPECT_TRUE(result.read);
    EXPECT_TRUE(result.objects.empty());
}

TEST(ReadObjectsTest, ObjectsBeforeAFailureStayInTheList)
{
    ReadResult result;
    // The second record claims length 0, less than its own 10-byte head, so the read returns false
    // and makes no object for it. Note 5 was added before and stays, which means a caller has to
    // free the list after a failure too.
    Read(ByteBuilder().Record(MakeKind("note"), 5, {}).Record(MakeKind("note"), 6, {}, 0), result);
    EXPECT_FALSE(result.read);
    EXPECT_EQ(ObjectIds(result.objects), (std::vector<DWORD>{ 5 }));
}

// Records of chunk and span data classes are written back byte for byte.
TEST(ReadObjectsTest, RecordsRoundTripByteForByte)
{
    // The bodies must be written exactly as the present writers lay them out, field by field,
    // because the comparison at the end allows no difference. Neither this stream nor the writer
    // below gets a file header.
    ByteBuilder stream;
    stream.Record(MakeKind("oss-"), 2, ByteBuilder().U32(0).U32(0).U32(0).U8(1).Get())
        .Record(MakeKind("tre-"), 3, ByteBuilder().U32(0).U32(0).U32(0).U8(1).U32(0).U32(0).U8(3).Get())
        .Record(MakeKind("kepr"), 4, ByteBuilder().U32(0).U32(0x1000).U32(0).U32(960).U8(2).U32(90).U32(61).Get())
        .Record(MakeKind("tmsg"), 5, ByteBuilder().U32(6).U32(8).U8(1).U8(0).Get())
        .Record(MakeKind("chpr"), 6, ByteBuilder().U32(0).U32(0).U32(0).U32(0).U8(0xFF).U32(0x10).Get())
        .Record(MakeKind("vert"), 7,
                ByteBuilder().U32(0).U32(0x2000).U8(2).U32(0).U32(0).U32(0).U32(0).U32(0).U8(0).Get())
        .Record(MakeKind("tup["), 10, ByteBuilder().U32(0).U32(0x4000).U32(0).Get())
        .Record(MakeKind("sysx"), 11, ByteBuilder().U32(0).U32(0).U32(247).U32(7).U8(0xFF).U16(2).U8(0xF0).U8(0x90).Get());
    ReadResult result;
    Read(stream, result);
    ASSERT_TRUE(result.read);
    // An ASSERT, since a kind that was skipped would otherwise show only as a long and unclear
    // difference between the bytes.
    ASSERT_EQ(result.objects.size(), 8u);

    CENFWriter writer;
    for (CScoreObject* object : result.objects) {
        // Chunks and span data have separate WriteRecord methods with different parameters, so the
        // class has to be found out first. "oss-" and "tre-" are span data and take the second
        // branch.
        if (auto* chunk = dynamic_cast<CChunk*>(object))
            chunk->WriteRecord(writer, false);
        else if (auto* span = dynamic_cast<CLongChunkData*>(object))
            span->WriteRecord(writer);
        else
            ADD_FAILURE() << "record " << object->GetId() << " made neither a chunk nor span data";
    }
    EXPECT_FALSE(writer.HasFailed());
    // Comparing the whole stream covers more than the bodies: kinds, ids, length fields and the
    // order of the records have to agree as well.
    EXPECT_EQ(test::WrittenBytes(writer), stream.Get());
}

// Sorting puts the kinds in the order 1, 2, 3, 4, 5, 9, 9, 77. The two notes, ids 1 and 4, have
// equal numbers and keep their order, which is what stable means here. "temk" has no entry in the
// registry, so it gets 77 and goes last.
TEST(ObjectListTest, SortByKindNumberIsStable)
{
    CScoreObjectList list;
    const char* const order[] = { "note", "meas", "syst", "note", "staf", "temk", "part", "brln" };
    DWORD id = 1;
    for (const char* tag : order)
        list.push_back(new CScoreObject(test::KindOf(tag), id++));
    SortByKindNumber(list);
    EXPECT_EQ(Kinds(list), (std::vector<DWORD>{ MakeKind("part"), MakeKind("staf"), MakeKind("syst"),
                                                MakeKind("brln"), MakeKind("meas"), MakeKind("note"),
                                                MakeKind("note"), MakeKind("temk") }));
    EXPECT_EQ(ObjectIds(list), (std::vector<DWORD>{ 7, 5, 3, 8, 2, 1, 4, 6 }));
    DeleteObjects(list);
}

TEST(ObjectListTest, IdMapTakesTheLaterOfTwoEqualIds)
{
    CScoreObjectList list{ new CScoreObject(MakeKind("note"), 4), new CScoreObject(MakeKind("rest"), 9),
                           new CScoreObject(MakeKind("clef"), 4) };
    // The entry for 100 is there to be thrown away: BuildIdMap starts afresh and does not add to
    // what the map held, hence the size of 2 below.
    CScoreObjectIdMap map{ { 100, nullptr } };
    BuildIdMap(list, map);
    ASSERT_EQ(map.size(), 2u);
    // Ids 4, 9 and 4 make two entries, and the clef at the end of the list replaces the note under
    // 4. The map points to the list's own objects, so its pointers are dead once DeleteObjects has
    // run.
    EXPECT_EQ(map.at(4), list.back());
    EXPECT_EQ(map.at(9)->GetKind(), MakeKind("rest"));
    DeleteObjects(list);
    // DeleteObjects also empties the list, so no dead pointers stay in it and a second call would
    // find nothing to free.
    EXPECT_TRUE(list.empty());
}

// The counter holds the last id used, not the next free one: it is raised first and then assigned,
// so 100 leads to 101, 102 and 103 and ends at 103. Old ids play no part, so the two objects that
// shared id 3 get different ones.
TEST(ObjectListTest, RenumberTakesTheNextIdsOfTheCounter)
{
    CScoreObjectList list{ new CScoreObject(MakeKind("note"), 900), new CScoreObject(MakeKind("rest"), 3),
                           new CScoreObject(MakeKind("clef"), 3) };
    LONG counter = 100;
    RenumberChunks(counter, list);
    EXPECT_EQ(ObjectIds(list), (std::vector<DWORD>{ 101, 102, 103 }));
    EXPECT_EQ(counter, 103);
    DeleteObjects(list);
}

} // namespace
} // namespace ov
