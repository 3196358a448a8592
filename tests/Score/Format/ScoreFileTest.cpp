// Whole score files: CScore::Load and CScore::Save with the score record's
// version gates, round trips, and corrupt, cancelled and odd files (the
// tests run under the address and leak sanitizers).

#include "Score/Score.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/DrumMap.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::FakeMidiModel;
using test::FakeScoreDocument;
using test::Filled;
using test::GridRecords;
using test::ScoreRecordFields;

// The ids FakeScoreDocument is expected to collect in its errors list: this one for a version
// above 586, the next for damaged content. A load that fails for another reason, such as a foreign
// signature or a cancel, has to leave that list empty.
constexpr UINT kIncorrectVersion = 35;
constexpr UINT kFileCorrupted = 162;

// Loads the bytes into the score for the document.
bool LoadBytes(CScore& score, const std::vector<BYTE>& bytes, IScoreDocument* document)
{
    test::KeepFuzzSeed(bytes);
    // The reader gets a bare pointer and a length, so the bytes have to outlive it. That holds
    // here because the reader is a local that ends before the caller's vector does. The document
    // may be null.
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), document);
    return score.Load(document, reader) != FALSE;
}

// A part without staves or columns.
std::vector<BYTE> EmptyPart()
{
    // No staves and no columns means no further records are needed to complete the part, which
    // lets a test put a single part record behind its score record.
    return GridRecords().Part({}, {});
}

// A score record listing parts 5 and 8 and the records of both parts: part
// 5 holds staff 6 with an ossia (7), column 10 between barlines 9 and 16, and
// measure 11 holding a vertical event (12, with its stem 13 and note 14)
// and an ossia start (15); part 8 holds staff 17, column 19 between barlines
// 18 and 21, and measure 20.
ByteBuilder TwoPartFile(const ScoreRecordFields& fields = ScoreRecordFields())
{
    // Works on a copy, so a caller's title, settings or drum patterns are kept while the part list
    // and the drum track part are replaced by the ones that match the records below.
    ScoreRecordFields twoPartFields = fields;
    twoPartFields.partIds = { 5, 8 };
    twoPartFields.drumTrackPartId = 8;
    // GridRecords has a version of its own, which stays at its default here whatever
    // fields.version says. A test of another version has to set both, as VersionGateTest does.
    const GridRecords grid;
    // The stored ids run from 5 to 21 without a gap, but the records are not in that order: part 8
    // comes after barline 16. A renumbering by file position instead of by stored id would
    // therefore give other numbers than the tests expect.
    return twoPartFields.File()
        .Record(MakeKind("part"), 5, grid.Part({ 6 }, { 10 }))
        .Record(MakeKind("staf"), 6, grid.Staff(5, { 11 }, { 7 }))
        .Record(MakeKind("oss-"), 7, ByteBuilder().U32(6).U32(15).U32(0).U8(0).Get())
        .Record(MakeKind("brln"), 9, grid.Barline(0, 10, 5))
        .Record(MakeKind("syst"), 10, grid.System(5, 9, 16, { 11 }))
        .Record(MakeKind("meas"), 11, grid.Measure(10, 6, { 12, 15 }))
        .Record(MakeKind("vert"), 12,
                ByteBuilder().U32(11).U32(0x1000).U8(0).U32(13).U32(0).U32(0).U32(0).U32(0).U8(0).Get())
        .Record(MakeKind("stem"), 13, test::StemRecordOf(12, 0, { 14 }))
        .Record(MakeKind("note"), 14, test::NoteRecordOf(13, 0x88000, 0, 37, 0, 64))
        .Record(MakeKind("oss["), 15, ByteBuilder().U32(11).U32(0x2000).U32(7).Get())
        .Record(MakeKind("brln"), 16, grid.Barline(10, 0, 5))
        .Record(MakeKind("part"), 8, grid.Part({ 17 }, { 19 }, "Second"))
        .Record(MakeKind("staf"), 17, grid.Staff(8, { 20 }))
        .Record(MakeKind("brln"), 18, grid.Barline(0, 19, 8))
        .Record(MakeKind("syst"), 19, grid.System(8, 18, 21, { 20 }))
        .Record(MakeKind("meas"), 20, grid.Measure(19, 17))
        .Record(MakeKind("brln"), 21, grid.Barline(19, 0, 8));
}

// The ids of the objects the part collects (its measures collect only
// their chunks), sorted.
std::vector<DWORD> RecordIds(CPart& part)
{
    CScoreObjectList objects;
    // The part puts itself into the list as well, so the loop below leaves it out and the result
    // names only what the part holds.
    part.CollectInto(objects);
    std::vector<DWORD> ids;
    for (const CScoreObject* object : objects) {
        if (object != &part)
            ids.push_back(object->GetId());
    }
    // Sorting makes the comparison independent of the order in which the part walks its staves,
    // columns and chunks.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Checks a whole successful load: links between objects, new ids, the drum track part, the
// document's counter and progress, and the layout. Other tests reuse the numbers established here.
TEST(ScoreFileTest, TwoPartFileLoadsItsPartsWithTheirRecords)
{
    FakeScoreDocument document;
    // The image is declared before the context that paints on it, so it is destroyed after it. A
    // QPainter must not outlive its paint device.
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    CDC viewContext(nullptr, new QPainter(&image));
    document.viewContext = &viewContext;
    CScore score;
    ASSERT_TRUE(LoadBytes(score, TwoPartFile().Get(), &document));
    EXPECT_EQ(document.viewContextUses, 1) << "the texts are measured with the first view's context";
    EXPECT_EQ(score.GetLoadResult(), EScoreLoadResult::Loaded);
    EXPECT_TRUE(document.errors.empty());
    ASSERT_EQ(score.GetPartCount(), 2);
    CPart* first = score.GetPart(0);
    CPart* second = score.GetPart(1);
    // The objects are numbered anew from the document's counter in the
    // order of their stored ids (5 to 21 become 1 to 17).
    EXPECT_EQ(first->GetId(), 1u);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_EQ(first->GetScore(), &score);
    // Here each new id is the stored id less 4: staff 6 becomes 2 and ossia 7 becomes 3. The 4 is
    // missing because it goes to the second part (stored 8), and the 7 because it is measure 11,
    // which the part does not collect.
    EXPECT_EQ(RecordIds(*first), (std::vector<DWORD>{ 2, 3, 5, 6, 8, 9, 10, 11, 12 }));
    // Staff 17, barline 18, column 19 and barline 21 become 13, 14, 15 and 17. The 16 left out is
    // measure 20.
    EXPECT_EQ(RecordIds(*second), (std::vector<DWORD>{ 13, 14, 15, 17 }));
    EXPECT_EQ(first->GetSystemManager()->GetSystem(0)->GetMeasure(0)->GetId(), 7u);
    EXPECT_EQ(score.GetDrumTrackPart(), second);
    EXPECT_EQ(score.GetTitle(), "Title");
    EXPECT_EQ(score.GetComposer(), "Composer");
    // The counter holds the last id handed out, not the next free one: 17 objects starting from 0
    // leave it at 17.
    EXPECT_EQ(document.idCounter, 17);
    // The cancel tests use 8 as their latest point of cancelling, so a change in the number of
    // steps a load takes has to be carried over to them.
    EXPECT_EQ(document.lastSteps, 8);
    EXPECT_TRUE(document.balancedRanges);
    EXPECT_NE(score.GetLayoutGeneration(), 1) << "the load lays the parts out";
    EXPECT_EQ(first->GetPageCount(), 1);
    EXPECT_EQ(second->GetPageCount(), 1);
    // The score's pages are those of its parts one after another, in part order.
    EXPECT_EQ(score.GetPages(), (std::vector<CENFPage*>{ first->GetPage(0), second->GetPage(0) }));
}

TEST(ScoreFileTest, ScoreWithItsSettingsReadsBackEqual)
{
    FakeScoreDocument document(true);
    // These three values are set before the load, so the test also needs the load of the two-part
    // file to leave them alone. They are compared after the round trip in the second document.
    document.settings->SetOptionInt(8201, 14);
    document.settings->SetOptionBool(8198, true);
    document.settings->SetInt(1000, 77);
    ScoreRecordFields fields;
    // One pattern: the count in 16 bits, two 32-bit measure numbers of which the second (9) is the
    // last measure, then the name, stored as a byte 3, a 16-bit length (5 for "Swing") and the
    // text.
    fields.drumPatterns = ByteBuilder().U16(1).U32(2).U32(9).U8(3).U16(5).Text("Swing").Get();
    CScore score;
    ASSERT_TRUE(LoadBytes(score, TwoPartFile(fields).Get(), &document));
    score.SetTitleAndComposer("Sonata", "Grieg");
    score.SetDefaultTempo(3, 1, 66);
    score.ApplyParam(0, 1);
    // A copy of an existing style is a complete starting point, so only the name and the height
    // need changing before it is added as a new one.
    tagETextStyle style = score.GetTextStyles().GetAt(0);
    std::strcpy(style.name, "Mine");
    style.font.lfHeight = -40;
    score.GetTextStyles().AddStyle(style);
    CInstrumentTemplateList templates;
    TInstrumentTemplate row;
    // The struct is cleared first because the fields not set below would otherwise hold
    // indeterminate values, and those could reach the file and the comparison with IsSameAs.
    std::memset(&row, 0, sizeof(row));
    std::strcpy(row.name, "Oboe");
    std::strcpy(row.abbreviation, "Ob.");
    row.program = 68;
    templates.AppendTemplate(row);
    score.SetInstrumentTemplates(templates);
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);

    // A second document with settings of its own: the values found in it after the load can only
    // have come from the saved bytes, not from the first document.
    FakeScoreDocument other(true);
    CScore read;
    ASSERT_TRUE(LoadBytes(read, saved, &other));
    EXPECT_EQ(read.GetTitle(), "Sonata");
    EXPECT_EQ(read.GetComposer(), "Grieg");
    int unit = 0;
    int dotted = 0;
    int beatsPerMinute = 0;
    read.GetDefaultTempo(unit, dotted, beatsPerMinute);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(dotted, 1);
    EXPECT_EQ(beatsPerMinute, 66);
    EXPECT_EQ(read.GetParam(0), 1);
    EXPECT_TRUE(read.GetTextStyles().IsSameAs(score.GetTextStyles()));
    EXPECT_TRUE(read.GetInstrumentTemplates().IsSameAs(templates));
    ASSERT_EQ(read.GetDrumTrackSettings().GetPatterns().size(), 1u);
    EXPECT_TRUE(read.GetDrumTrackSettings() == score.GetDrumTrackSettings());
    // Stored id 8 became 4 in the first load and was saved as 4. The second load numbers the ids 1
    // to 17 from a counter at 0 again, so it gives the same number, and the drum track reference
    // has to follow.
    EXPECT_EQ(read.GetDrumTrackPart()->GetId(), 4u);
    EXPECT_EQ(other.settings->GetOptionInt(8201), 14);
    EXPECT_TRUE(other.settings->GetOptionBool(8198));
    EXPECT_EQ(other.settings->GetInt(1000), 77);
    EXPECT_EQ(other.drumPanVolume, std::make_pair(DWORD{ 64 }, DWORD{ 100 })) << "no MIDI model: the defaults";
}

TEST(ScoreFileTest, DrumPatternsTravelWithTheScore)
{
    ScoreRecordFields fields;
    fields.partIds = { 5 };
    // Two patterns, each ending in a name with its length in front (4 for "Rock", 3 for "Pop").
    // The second has 0x7FFFFFFF as its last measure, the stored form of a pattern without an end.
    fields.drumPatterns = ByteBuilder()
                            .U16(2)
                            .U32(0).U32(3).U8(3).U16(4).Text("Rock")
                            .U32(4).U32(0x7FFFFFFF).U8(3).U16(3).Text("Pop")
                            .Get();
    CScore score;
    ASSERT_TRUE(LoadBytes(score, fields.File().Record(MakeKind("part"), 5, EmptyPart()).Get(), nullptr));
    const std::vector<TDrumTrackPattern>& read = score.GetDrumTrackSettings().GetPatterns();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].name, "Pop");
    EXPECT_EQ(read[1].lastMeasure, CDrumTrackSettings::kOpenEnd);

    // The second pass goes through the writer, so it shows that the open end and both names are
    // saved as well as read.
    CScore again;
    ASSERT_TRUE(LoadBytes(again, test::SavedScoreBytes(score), nullptr));
    EXPECT_TRUE(again.GetDrumTrackSettings() == score.GetDrumTrackSettings());
}

// --- Version gates ---

class VersionGateTest : public testing::TestWithParam<WORD> {};

// Loads one small file per version and checks that a field is read only from the version that
// introduced it. A field read too early or missed shifts everything behind it, which the staff
// count and the title would show.
TEST_P(VersionGateTest, ScoreRecordReadsTheFieldsOfItsVersion)
{
    const WORD version = GetParam();
    ScoreRecordFields fields;
    fields.version = version;
    fields.partIds = { 5 };
    fields.drumTrackPartId = 5;
    // A legacy block with every kind of content, to be stepped over.
    fields.legacy = ByteBuilder()
                      .U8(1)
                      .U32(0xDEADBEEF)
                      .U32(3).Bytes(Filled(3))
                      .U32(2).Bytes(Filled(4))
                      .U32(2).U8(1).Bytes(Filled(8)).U8(0)
                      .U32(1).U8(0)
                      .Get();
    // The part and staff records need the same version as the score record, since this file is
    // meant to be wholly of that version.
    GridRecords grid;
    grid.version = version;
    const std::vector<BYTE> file =
        fields.File().Record(MakeKind("part"), 5, grid.Part({ 6 }, {})).Record(MakeKind("staf"), 6, grid.Staff(5, {})).Get();

    FakeScoreDocument document;
    CScore score;
    // The reader is built here and not through LoadBytes because the drum map of the file belongs
    // to the reader and is asked for after the load.
    CENFReader reader(file.data(), static_cast<int>(file.size()), &document);
    ASSERT_TRUE(score.Load(&document, reader)) << version;
    ASSERT_EQ(score.GetPartCount(), 1);
    ASSERT_NE(score.GetPart(0)->GetSystemManager(), nullptr);
    EXPECT_EQ(score.GetPart(0)->GetSystemManager()->GetStaffCount(), 1) << "the record after the body is found";
    EXPECT_EQ(score.GetTitle(), "Title");
    int unit = 0;
    int dotted = 0;
    int beatsPerMinute = 0;
    score.GetDefaultTempo(unit, dotted, beatsPerMinute);
    // Packs three values into one comparison: unit 3, dotted 1 and 72 beats a minute give 3000 +
    // 100 + 72 = 3172.
    EXPECT_EQ(unit * 1000 + dotted * 100 + beatsPerMinute, 3172);

    // The reference to the drum track part counts from version 513. For 512 the score has none,
    // although the fields name part 5.
    EXPECT_EQ(score.GetDrumTrackPart() != nullptr, version >= 513);
    EXPECT_EQ(score.GetParam(0), version >= 516 ? 1 : 0);
    // Before version 525 the file brings no pan and volume, so the document is expected to keep
    // the marker 0xDEAD in both. With 525 and later it is handed 20 and 90.
    const auto expectedPanVolume = version >= 525 ? std::make_pair(DWORD{ 20 }, DWORD{ 90 })
                                                  : std::make_pair(DWORD{ 0xDEAD }, DWORD{ 0xDEAD });
    EXPECT_EQ(document.drumPanVolume, expectedPanVolume);
    int first = 0;
    int second = 0;
    score.GetDeviceVolume(7, first, second);
    // From version 528 the two volumes come from the file. For older files both stay at 0xFFFF,
    // which is therefore what a score without stored volumes reports.
    EXPECT_EQ(first, version >= 528 ? 0x1234 : 0xFFFF);
    EXPECT_EQ(second, version >= 528 ? 0x5678 : 0xFFFF);
    CDrumMap defaults;
    // Files older than 576 get key 42 at this place of the five-line row; from 576 on the entry is
    // that of a fresh CDrumMap. The next check makes sure the neighbouring row is not changed
    // along with it.
    EXPECT_EQ(reader.GetFileDrumMap().GetKey(5, 0x87FF8), version < 576 ? 42 : defaults.GetKey(5, 0x87FF8));
    EXPECT_EQ(reader.GetFileDrumMap().GetKey(4, 0x87FFA), defaults.GetKey(4, 0x87FFA)) << "only the five-line row";
    EXPECT_EQ(score.GetTextStyles().GetSize(), 6);

    // Saved again, it is a file of the current version that reads the same.
    FakeScoreDocument again;
    CScore reread;
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    ASSERT_TRUE(LoadBytes(reread, saved, &again));
    // The version is the big-endian 16-bit number behind the four signature bytes: 586 is 2 * 256
    // + 74, whatever version was loaded.
    EXPECT_EQ(saved[4] * 256 + saved[5], 586);
    EXPECT_EQ(reread.GetParam(0), score.GetParam(0));
    EXPECT_EQ(reread.GetDrumTrackPart() != nullptr, score.GetDrumTrackPart() != nullptr);
    // The first save may differ from the old file, but from then on the bytes have to stay the
    // same. This covers the fields that are not compared one by one above.
    EXPECT_EQ(test::SavedScoreBytes(reread), saved);
}

// Most values stand in pairs on the two sides of a gate, for example 512 and 513 for the drum
// track part, 515 and 516 for parameter 0, 524 and 525 for pan and volume, 527 and 528 for the
// device volumes, 575 and 576 for the drum map, 580 and 581 for the legacy block. A new gate needs
// its own pair here.
INSTANTIATE_TEST_SUITE_P(Versions, VersionGateTest,
                         testing::Values(512, 513, 515, 516, 524, 525, 527, 528, 575, 576, 580, 581, 582, 583, 585,
                                         586),
                         [](const testing::TestParamInfo<WORD>& info) { return std::to_string(info.param); });

TEST(ScoreFileTest, LegacyBlockIsReadOnlyFromVersion581)
{
    // In a 580 file the byte after the settings already begins the drum
    // patterns: a 0 there would be taken for the legacy block's end.
    ScoreRecordFields fields;
    fields.version = 580;
    fields.legacy = { 0x55 };
    CScore score;
    ASSERT_TRUE(LoadBytes(score, fields.File().Get(), nullptr));
}

struct HeaderCase {
    const char* name;
    DWORD signature;
    WORD version;
    EScoreLoadResult result;
    // The exact list of errors the document should have received, so a second report of the same
    // failure fails the test as well.
    std::vector<UINT> errors;
};

class HeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, SignatureAndVersionDecideTheLoad)
{
    const HeaderCase& c = GetParam();
    ScoreRecordFields fields;
    // The body is built for the requested version only within 512 to 586. Outside that range it is
    // a body of version 586, and only the header patched below claims another version.
    fields.version = c.version < 512 || c.version > 586 ? 586 : c.version;
    std::vector<BYTE> file = fields.File().Get();
    // The header is six bytes, high byte first: four for the signature and two for the version.
    // Version 587, for instance, becomes 0x02 0x4B. The record behind it is not touched.
    file[0] = static_cast<BYTE>(c.signature >> 24);
    file[1] = static_cast<BYTE>(c.signature >> 16);
    file[2] = static_cast<BYTE>(c.signature >> 8);
    file[3] = static_cast<BYTE>(c.signature);
    file[4] = static_cast<BYTE>(c.version >> 8);
    file[5] = static_cast<BYTE>(c.version);
    FakeScoreDocument document;
    CScore score;
    // Load may return true only together with the result Loaded, so the return value is derived
    // from the expected result.
    EXPECT_EQ(LoadBytes(score, file, &document), c.result == EScoreLoadResult::Loaded);
    EXPECT_EQ(score.GetLoadResult(), c.result);
    EXPECT_EQ(document.errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderTest,
    testing::Values(HeaderCase{ "ENF586", MakeKind("ENF "), 586, EScoreLoadResult::Loaded, {} },
                    HeaderCase{ "EMNF586", MakeKind("EMNF"), 586, EScoreLoadResult::Loaded, {} },
                    HeaderCase{ "Version587", MakeKind("ENF "), 587, EScoreLoadResult::IncorrectVersion,
                                { kIncorrectVersion } },
                    HeaderCase{ "Version65535", MakeKind("EMNF"), 65535, EScoreLoadResult::IncorrectVersion,
                                { kIncorrectVersion } },
                    // An old version goes to the converter, which finds a
                    // current body corrupt.
                    HeaderCase{ "OldFormat511", MakeKind("ENF "), 511, EScoreLoadResult::Corrupted,
                                { kFileCorrupted } },
                    HeaderCase{ "OtherSignature", MakeKind("RIFF"), 586, EScoreLoadResult::NotAScoreFile, {} }),
    [](const testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// --- Saving ---

TEST(ScoreFileTest, FileWrittenByThisProgramSavesAgainByteForByte)
{
    // The bytes of the first save are the reference, not those of TwoPartFile, because loading
    // numbers the objects anew and so changes the ids that are written.
    FakeScoreDocument original(true);
    original.settings->SetOptionInt(8201, 3);
    CScore score;
    ASSERT_TRUE(LoadBytes(score, TwoPartFile().Get(), &original));
    const std::vector<BYTE> first = test::SavedScoreBytes(score);

    // Both rounds start from the same bytes with a new score and document. A difference in the
    // second round only would point to state that outlives a load.
    for (int round = 0; round < 2; ++round) {
        FakeScoreDocument document(true);
        CScore again;
        ASSERT_TRUE(LoadBytes(again, first, &document));
        EXPECT_EQ(test::SavedScoreBytes(again), first) << round;
    }
}

TEST(ScoreFileTest, SavedFileOnDiskLoadsThroughTheProgressTask)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The name has a letter outside ASCII on purpose. It travels as UTF-8 through the writer, the
    // reader and the progress message.
    const std::string path = (folder.path() + "/Étude.enf").toStdString();
    CScore score;
    ASSERT_TRUE(LoadBytes(score, TwoPartFile().Get(), nullptr));
    CENFWriter writer(path.c_str());
    // Save only fills the writer; the file appears on disk with SaveToFile, so the order of the
    // two matters.
    ASSERT_TRUE(score.Save(writer, false));
    ASSERT_TRUE(writer.SaveToFile());

    FakeScoreDocument document;
    CENFReader reader(path.c_str(), &document);
    // A reader made from a path has to fetch the file with its own Load before the score can parse
    // it. A reader made from bytes, as in LoadBytes, skips this step.
    ASSERT_TRUE(reader.Load());
    CScore loaded;
    ASSERT_TRUE(loaded.Load(&document, reader));
    EXPECT_EQ(loaded.GetPartCount(), 2);
    // The message shows the file name without its folder, and there is exactly one message for the
    // whole load.
    EXPECT_EQ(document.messages, std::vector<std::string>{ "Loading file\nÉtude.enf\nplease wait..." });
}

TEST(ScoreFileTest, ScoreWithoutPartsIsTheHeaderAndAScoreRecord)
{
    CScore score;
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const std::vector<BYTE> head = ByteBuilder().Header(MakeKind("ENF "), 586).U32(MakeKind("scor")).Get();
    // The checks below read up to byte 17, so a shorter result has to stop the test here.
    ASSERT_GT(saved.size(), 18u);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), saved.begin()));
    // A record starts with four bytes of kind, then its length in 16 bits, high byte first. The
    // length counts the whole record with its own head, so here it is the file size less the 6
    // bytes of the file header.
    EXPECT_EQ(saved[6 + 4] * 256 + saved[6 + 5], static_cast<int>(saved.size()) - 6) << "the record is the rest";
    // Bytes 12 to 15 are the record's id and bytes 16 and 17 the number of parts.
    EXPECT_EQ(std::vector<BYTE>(saved.begin() + 12, saved.begin() + 18), (std::vector<BYTE>{ 0, 0, 0, 0, 0, 0 }))
        << "id 0, no parts";
}

TEST(ScoreFileTest, IncludedOnlySaveListsAndWritesTheIncludedParts)
{
    CScore score;
    ASSERT_TRUE(LoadBytes(score, TwoPartFile().Get(), nullptr));
    // Only the second part is marked. The first keeps the state it has after loading, which must
    // be not included for the save to drop it.
    score.GetPart(1)->SetIncluded(true);
    CScore partial;
    ASSERT_TRUE(LoadBytes(partial, test::SavedScoreBytes(score, true), nullptr));
    ASSERT_EQ(partial.GetPartCount(), 1);
    // The second part's measure is written too but does not show in this number, since RecordIds
    // does not see measures.
    EXPECT_EQ(RecordIds(*partial.GetPart(0)).size(), 4u) << "staff, column and both barlines";
    EXPECT_EQ(partial.GetPart(0)->GetName(), "Second");
}

TEST(ScoreFileTest, VolumesAndDrumControllersComeFromTheMidiModel)
{
    CScore score;
    ASSERT_TRUE(LoadBytes(score, TwoPartFile().Get(), nullptr));
    FakeMidiModel midi;
    CMidiSyncObject drumMidiPart;
    score.LinkMidi(midi, true);
    score.GetDrumTrackPart()->LinkMidiObject(&drumMidiPart);
    // In MIDI, controller 10 is pan and controller 7 is channel volume, so the pair the document
    // receives later is 30 and 110 in that order.
    midi.controllers = { { 10, 30 }, { 7, 110 } };

    FakeScoreDocument document;
    CScore read;
    ASSERT_TRUE(LoadBytes(read, test::SavedScoreBytes(score), &document));
    int first = 0;
    int second = 0;
    read.GetDeviceVolume(9, first, second);
    // The fake model's two volumes for device n are n and 1000 + n, so device 9 gives 9 and 1009.
    // A mix-up of devices or of the two values would show at once.
    EXPECT_EQ(first, 9);
    EXPECT_EQ(second, 1009);
    EXPECT_EQ(document.drumPanVolume, std::make_pair(DWORD{ 30 }, DWORD{ 110 }));
    // A second, empty model shows the way back: the volumes that were read are passed on to it,
    // with device 31 giving 31 and 1031.
    FakeMidiModel taking;
    read.PassDeviceVolumes(taking);
    EXPECT_EQ(taking.volumes[31], std::make_pair(31, 1031));
}

TEST(ScoreFileTest, ScoreRecordLongerThanItsLengthFieldSavesAndReadsBackByteForByte)
{
    CScore score;
    ASSERT_TRUE(LoadBytes(score, TwoPartFile().Get(), nullptr));
    tagETextStyle style = score.GetTextStyles().GetAt(0);
    // The length field of a record has 16 bits and ends at 65,535. The 1100 added styles push the
    // score record over that limit, so the reader cannot rely on the field alone to find the next
    // record.
    for (int index = 0; index < 1100; ++index) {
        std::snprintf(style.name, sizeof(style.name), "Style %d", index);
        score.GetTextStyles().AddStyle(style);
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = (folder.path() + "/Large.enf").toStdString();
    CENFWriter writer(path.c_str());
    ASSERT_TRUE(score.Save(writer, false));
    ASSERT_TRUE(writer.SaveToFile());
    const std::vector<BYTE> saved = test::WrittenBytes(writer);
    test::KeepFuzzSeed(saved);
    // The parts' records are those of the file read; the rest after the
    // header is the score record.
    const std::vector<BYTE> original = TwoPartFile().Get();
    // Bytes 10 and 11 are the length of the score record in the small file. Taking it and the 6
    // header bytes away leaves the size of the part records. Renumbering does not change that
    // size, because an id takes four bytes whatever its value.
    const std::size_t partRecords = original.size() - 6 - (original[10] * 256u + original[11]);
    ASSERT_GT(saved.size() - 6 - partRecords, 70000u) << "the score record is over 70,000 bytes";

    FakeScoreDocument document;
    CENFReader reader(path.c_str(), &document);
    ASSERT_TRUE(reader.Load());
    CScore read;
    ASSERT_TRUE(read.Load(&document, reader));
    // The 6 styles the score has after loading plus the 1100 added ones.
    EXPECT_EQ(read.GetTextStyles().GetSize(), 1106);
    EXPECT_TRUE(read.GetTextStyles().IsSameAs(score.GetTextStyles()));
    ASSERT_EQ(read.GetPartCount(), 2);
    // The second part follows the long record, so finding its objects shows that the reader
    // continued at the right place.
    EXPECT_EQ(RecordIds(*read.GetPart(1)), (std::vector<DWORD>{ 13, 14, 15, 17 }));
    EXPECT_EQ(test::SavedScoreBytes(read), saved);
}

TEST(ScoreFileTest, OldFileWithATitleLongerThanAStringInUtf8LoadsAndSaves)
{
    ScoreRecordFields fields;
    fields.version = 582;
    // Each of the 40,000 letters is one byte in the old file but two in UTF-8, which makes 80,000
    // bytes.
    fields.title = std::string(40000, '\xE9');
    CScore score;
    ASSERT_TRUE(LoadBytes(score, fields.File().Get(), nullptr));
    // A string can hold 65,535 bytes, an odd number that would split a two-byte letter. The cut
    // falls one byte earlier and leaves 32,767 letters.
    EXPECT_EQ(score.GetTitle().GetLength(), 65534) << "cut at the last whole letter";
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    CScore again;
    ASSERT_TRUE(LoadBytes(again, saved, nullptr));
    EXPECT_EQ(test::SavedScoreBytes(again), saved);
}

// --- Corrupt and odd files ---

struct CorruptCase {
    const char* name;
    std::vector<BYTE> file;
};

class CorruptScoreFileTest : public testing::TestWithParam<CorruptCase> {};

// Damage of any of the listed kinds has to end in the same way: one error, not one for each bad
// record found, and a score without parts or a drum track part left over from the attempt.
TEST_P(CorruptScoreFileTest, FailsWithFileCorrupted)
{
    FakeScoreDocument document(true);
    CScore score;
    EXPECT_FALSE(LoadBytes(score, GetParam().file, &document));
    EXPECT_EQ(score.GetLoadResult(), EScoreLoadResult::Corrupted);
    EXPECT_EQ(document.errors, std::vector<UINT>{ kFileCorrupted });
    EXPECT_EQ(score.GetPartCount(), 0);
    EXPECT_EQ(score.GetDrumTrackPart(), nullptr);
}

// The body of a one-part score record with bytes replaced from an offset.
std::vector<BYTE> PatchedFile(std::size_t offset, const std::vector<BYTE>& bytes, bool insert = false)
{
    ScoreRecordFields fields;
    fields.partIds = { 5 };
    std::vector<BYTE> body = fields.Body();
    if (insert)
        body.insert(body.begin() + static_cast<long>(offset), bytes.begin(), bytes.end());
    else
        std::copy(bytes.begin(), bytes.end(), body.begin() + static_cast<long>(offset));
    // The score record is put together anew around the changed body, so its length is right and
    // the patched bytes are the only thing wrong with the file.
    return ByteBuilder()
        .Header(MakeKind("ENF "), 586)
        .Record(MakeKind("scor"), 0, body)
        .Record(MakeKind("part"), 5, EmptyPart())
        .Get();
}

// Offsets in the one-part body: part list 6 bytes, title 8, composer 11,
// tempo 5, then the templates and the text styles.
constexpr std::size_t kTemplatesAt = 6 + 8 + 11 + 5;
// With one listed part and the default title and composer the templates start at 6 + 8 + 11 + 5 =
// 30 and, taking four bytes when there are none, put the text styles at 34. The title's 8 bytes
// are 3 in front of the text and 5 letters. Changing the default fields moves these offsets.
constexpr std::size_t kStylesAt = kTemplatesAt + 4;

// The block starts with a byte 1 and a 32-bit value, followed by a counted run of bytes, a counted
// run of two-byte pairs and counted entries. The cases below set one of these counts too high
// after leaving the earlier ones at 0.
std::vector<BYTE> WithLegacy(const std::vector<BYTE>& legacy)
{
    ScoreRecordFields fields;
    fields.partIds = { 5 };
    fields.legacy = legacy;
    return fields.File().Record(MakeKind("part"), 5, EmptyPart()).Get();
}

// The listed ids and the records are given separately so that they can disagree. Every part record
// gets one staff whose id is 100 higher, part 5 for instance staff 105, and an id given twice
// writes both records twice.
std::vector<BYTE> WithParts(const std::vector<DWORD>& listed, const std::vector<DWORD>& records)
{
    ScoreRecordFields fields;
    fields.partIds = listed;
    ByteBuilder file = fields.File();
    for (DWORD id : records)
        file.Record(MakeKind("part"), id, GridRecords().Part({ id + 100 }, {}))
            .Record(MakeKind("staf"), id + 100, GridRecords().Staff(id, {}));
    return file.Get();
}

// The counts are picked at the edges: 0x0101 is 257 templates, one over 256, and 0xFFFFFFFE is -2
// styles. A pair count of 0x80000000 times two bytes wraps to 0 in 32 bits, so a size check made
// after that multiplication would let it pass. A record of length 0 would leave a reader that
// steps by the length on the same spot for good.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptScoreFileTest,
    testing::Values(
        CorruptCase{ "FirstRecordIsNoScoreRecord",
                     ByteBuilder().Header(MakeKind("ENF "), 586).Record(MakeKind("part"), 5, EmptyPart()).Get() },
        CorruptCase{ "OnlyTheHeader", ByteBuilder().Header(MakeKind("ENF "), 586).Get() },
        CorruptCase{ "PartCountBeyondTheData", PatchedFile(0, { 0xFF, 0xFF }) },
        CorruptCase{ "TemplateCountAbove256", PatchedFile(kTemplatesAt, { 0x01, 0x01 }) },
        CorruptCase{ "TemplateCount65535", PatchedFile(kTemplatesAt, { 0xFF, 0xFF }) },
        CorruptCase{ "TextStyleCountBeyondTheData", PatchedFile(kStylesAt, { 0x00, 0x10, 0x00, 0x00 }) },
        CorruptCase{ "TextStyleCountNegative", PatchedFile(kStylesAt, { 0xFF, 0xFF, 0xFF, 0xFE }) },
        CorruptCase{ "LegacyByteRunBeyondTheData", WithLegacy(ByteBuilder().U8(1).U32(0).U32(0xFFFFFFF0).Get()) },
        CorruptCase{ "LegacyPairRunOverflowing32Bits",
                     WithLegacy(ByteBuilder().U8(1).U32(0).U32(0).U32(0x80000000).Get()) },
        CorruptCase{ "LegacyEntriesBeyondTheData",
                     WithLegacy(ByteBuilder().U8(1).U32(0).U32(0).U32(0).U32(0x7FFFFFFF).Get()) },
        CorruptCase{ "LegacyEntryCutShort",
                     WithLegacy(ByteBuilder().U8(1).U32(0).U32(0).U32(0).U32(400).U8(1).Get()) },
        CorruptCase{ "PartListedTwice", WithParts({ 5, 5 }, { 5 }) },
        CorruptCase{ "TwoPartsUnderOneId", WithParts({ 5 }, { 5, 5 }) },
        CorruptCase{ "RecordOfLengthZero",
                     ByteBuilder(ScoreRecordFields().File()).Record(MakeKind("part"), 5, {}, 0).Get() },
        CorruptCase{ "RecordPastTheEnd",
                     ByteBuilder(ScoreRecordFields().File()).Record(MakeKind("part"), 5, Filled(4), 400).Get() },
        CorruptCase{ "ScoreRecordCutInItsBody", [] {
                        std::vector<BYTE> file = ScoreRecordFields().File().Get();
                        // The cut takes the last 40 bytes of the body while the record's length
                        // field still claims them.
                        file.resize(file.size() - 40);
                        return file;
                    }() }),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// A score record whose every field differs from the one the score was
// loaded from, in files that fail or are cancelled after it was read.
struct FailedLoadCase {
    const char* name;
    std::vector<BYTE> file;
    // The step after which the document cancels; -1 stands for no cancel, where the file itself
    // has to make the load fail.
    int cancelAfterSteps;
};

ScoreRecordFields OtherFields()
{
    ScoreRecordFields fields;
    fields.partIds = { 30 };
    fields.title = "Other title";
    fields.composer = "Other composer";
    fields.tempoUnit = 5;
    fields.tempoDotted = 0;
    fields.tempoBeatsPerMinute = 200;
    // Two lists, each closed by a key of 0: the options 8201 and 8198, then the plain setting
    // 1000. An entry is a 32-bit key, a letter for its type and the value, four bytes for 'i' and
    // one for 'b'.
    fields.settings = ByteBuilder().U32(8201).U8('i').U32(99).U32(8198).U8('b').U8(0).U32(0)
                          .U32(1000).U8('i').U32(123).U32(0).Get();
    fields.drumPatterns = ByteBuilder().U16(1).U32(0).U32(1).U8(3).U16(5).Text("Waltz").Get();
    fields.drumTrackPartId = 30;
    fields.volumeA = 0x1111;
    fields.volumeB = 0x2222;
    fields.drumPan = 1;
    fields.drumVolume = 2;
    fields.recognised = 0;
    return fields;
}

// Part 30 of staff 31, which holds an ossia (29): the loaded objects are
// numbered anew in the order of their stored ids.
ByteBuilder OtherFile()
{
    // The ossia has the lowest stored id although its record comes last, so it is numbered before
    // the part and the staff.
    const GridRecords grid;
    return OtherFields()
        .File()
        .Record(MakeKind("part"), 30, grid.Part({ 31 }, {}))
        .Record(MakeKind("staf"), 31, grid.Staff(30, {}, { 29 }))
        .Record(MakeKind("oss-"), 29, ByteBuilder().U32(31).U32(0).U32(0).U8(0).Get());
}

class ScoreFailedLoadTest : public testing::TestWithParam<FailedLoadCase> {};

// A load that fails must have no effect. The score is filled and changed first, then a second file
// is loaded into the same score and document and everything the file could have replaced is
// compared.
TEST_P(ScoreFailedLoadTest, LeavesTheScoreAndItsDocumentAsTheyWere)
{
    FakeScoreDocument document(true);
    CScore score;
    ASSERT_TRUE(LoadBytes(score, TwoPartFile().Get(), &document));
    // These changes come after the first load, so the values differ both from that file and from
    // OtherFields. A reset to either one would be noticed.
    document.settings->SetOptionInt(8201, 14);
    document.settings->SetOptionBool(8198, true);
    document.settings->SetInt(1000, 77);
    score.SetTitleAndComposer("Sonata", "Grieg");
    tagETextStyle style = score.GetTextStyles().GetAt(0);
    std::strcpy(style.name, "Mine");
    score.GetTextStyles().AddStyle(style);
    CInstrumentTemplateList templates;
    TInstrumentTemplate row;
    std::memset(&row, 0, sizeof(row));
    std::strcpy(row.name, "Oboe");
    templates.AppendTemplate(row);
    score.SetInstrumentTemplates(templates);
    // The saved bytes serve as a snapshot of all that is written to a file. What they cannot show
    // is remembered separately below: the identity of the parts, the counter and the pan and
    // volume.
    const std::vector<BYTE> before = test::SavedScoreBytes(score);
    CPart* firstPart = score.GetPart(0);
    CPart* drumTrackPart = score.GetDrumTrackPart();
    const LONG counter = document.idCounter;
    const auto panVolume = document.drumPanVolume;
    document.errors.clear();

    // Set only now, since it would otherwise cancel the first load as well.
    document.cancelAfterSteps = GetParam().cancelAfterSteps;
    EXPECT_FALSE(LoadBytes(score, GetParam().file, &document));
    EXPECT_NE(score.GetLoadResult(), EScoreLoadResult::Loaded);
    EXPECT_EQ(test::SavedScoreBytes(score), before) << "title, tempo, templates, styles, settings, drum patterns and parts";
    // Compares pointers, not content: the old parts themselves have to survive, because others may
    // hold pointers to them. Equal copies would not do.
    EXPECT_EQ(score.GetPart(0), firstPart);
    EXPECT_EQ(score.GetDrumTrackPart(), drumTrackPart);
    EXPECT_EQ(score.GetPart(1)->GetScore(), &score);
    for (int device : { 0, 31 }) {
        int first = 0;
        int second = 0;
        score.GetDeviceVolume(device, first, second);
        EXPECT_EQ(first, 0x1234) << device;
        EXPECT_EQ(second, 0x5678) << device;
    }
    EXPECT_EQ(score.GetParam(0), 1);
    EXPECT_EQ(document.settings->GetOptionInt(8201), 14);
    EXPECT_TRUE(document.settings->GetOptionBool(8198));
    EXPECT_EQ(document.settings->GetInt(1000), 77);
    // Loading OtherFile with success moves the counter from 17 to 20, as the replacing test below
    // shows. After a failure it has to stand at 17 again.
    EXPECT_EQ(document.idCounter, counter);
    EXPECT_EQ(document.drumPanVolume, panVolume);
}

// The cases fail at different depths: after the parts were read, on a double entry in the part
// list, inside the score record behind its settings, and by a cancel after the first and after the
// eighth step. A value written to the score or document too early is caught by one of the later
// stops.
INSTANTIATE_TEST_SUITE_P(
    Files, ScoreFailedLoadTest,
    testing::Values(
        FailedLoadCase{ "RecordOfLengthZeroAfterTheParts",
                        OtherFile().Record(MakeKind("meas"), 32, {}, 0).Get(), -1 },
        FailedLoadCase{ "PartListedTwice", [] {
                           ScoreRecordFields fields = OtherFields();
                           fields.partIds = { 30, 30 };
                           return fields.File().Record(MakeKind("part"), 30, EmptyPart()).Get();
                       }(), -1 },
        FailedLoadCase{ "ScoreRecordCutAfterItsSettings", [] {
                           std::vector<BYTE> file = OtherFields().File().Get();
                           // The rest of the record is missing while its length still counts it,
                           // so the settings in front are read before the failure.
                           file.resize(file.size() - 20);
                           return file;
                       }(), -1 },
        FailedLoadCase{ "CancelledAfterReadingTheRecords", OtherFile().Get(), 1 },
        FailedLoadCase{ "CancelledAtTheLastStep", OtherFile().Get(), 8 }),
    [](const testing::TestParamInfo<FailedLoadCase>& info) { return std::string(info.param.name); });

// The counterpart of the failed loads: the same second file without a fault replaces the parts and
// all the values that had to stay there.
TEST(ScoreFileTest, LoadIntoAScoreThatHoldsPartsReplacesThem)
{
    FakeScoreDocument document(true);
    CScore score;
    ASSERT_TRUE(LoadBytes(score, TwoPartFile().Get(), &document));
    ASSERT_TRUE(LoadBytes(score, OtherFile().Get(), &document));
    ASSERT_EQ(score.GetPartCount(), 1);
    // The counter stood at 17 after the first file and goes on from there: ossia 29 becomes 18,
    // part 30 becomes 19 and staff 31 becomes 20. It does not start again at 1 for the same
    // document.
    EXPECT_EQ(score.GetPart(0)->GetId(), 19u);
    EXPECT_EQ(score.GetPart(0)->GetScore(), &score);
    EXPECT_EQ(score.GetDrumTrackPart(), score.GetPart(0));
    EXPECT_EQ(score.GetTitle(), "Other title");
    EXPECT_EQ(document.settings->GetOptionInt(8201), 99);
    EXPECT_FALSE(document.settings->GetOptionBool(8198));
    EXPECT_EQ(document.settings->GetInt(1000), 123);
    EXPECT_EQ(document.drumPanVolume, std::make_pair(DWORD{ 1 }, DWORD{ 2 }));
    EXPECT_EQ(document.idCounter, 20);
}

TEST(ScoreFileTest, EveryTruncationOfAFileFailsCleanlyOrEndsOnARecord)
{
    const std::vector<BYTE> file = TwoPartFile().Get();
    // The file ends on a record boundary after the score record and after
    // each other record; those prefixes are files with fewer records.
    std::set<std::size_t> boundaries;
    {
        // Starts behind the 6-byte file header and steps from record to record by the length in
        // bytes 4 and 5, which counts the record's own head. The header alone is not a boundary,
        // so a file cut there has to fail.
        std::size_t position = 6;
        while (position < file.size()) {
            const std::size_t length = file[position + 4] * 256u + file[position + 5];
            position += length;
            boundaries.insert(position);
        }
    }
    // Runs from the empty file to the whole one, with a new score and document for each length so
    // that one failure cannot colour the next.
    for (std::size_t length = 0; length <= file.size(); ++length) {
        const std::vector<BYTE> prefix(file.begin(), file.begin() + static_cast<long>(length));
        FakeScoreDocument document;
        CScore score;
        const bool loaded = LoadBytes(score, prefix, &document);
        // A file cut after a record may still miss part of a grid.
        if (boundaries.count(length) == 0) {
            EXPECT_FALSE(loaded) << length;
        }
        // With fewer than six bytes the header itself is incomplete, so no particular error is
        // asked for. From six bytes on a failure has to be reported exactly once, also when the
        // cut falls on a boundary.
        if (!loaded && length >= 6) {
            EXPECT_EQ(document.errors, std::vector<UINT>{ kFileCorrupted }) << length;
        }
    }
}

TEST(ScoreFileTest, ListedPartWithoutARecordLeavesNoGap)
{
    CScore score;
    // Three parts are listed but only part 5, the middle one, has a record.
    ASSERT_TRUE(LoadBytes(score, WithParts({ 9, 5, 7 }, { 5 }), nullptr));
    ASSERT_EQ(score.GetPartCount(), 1);
    // Without objects keeping stored ids the loaded objects are numbered
    // afresh.
    EXPECT_EQ(score.GetPart(0)->GetId(), 1u);
    EXPECT_EQ(score.GetPart(0)->GetSystemManager()->GetStaffCount(), 1);
    // The index is counted among the parts that were found: part 5 is second in the list and still
    // gets 0.
    EXPECT_EQ(score.GetPart(0)->GetIndex(), 0);
}

TEST(ScoreFileTest, UnlistedPartsAndStrayRecordsAreDropped)
{
    ScoreRecordFields fields;
    fields.partIds = { 7 };
    const GridRecords grid;
    const std::vector<BYTE> file = fields.File()
                                       .Record(MakeKind("oss-"), 1, Filled(4))
                                       .Record(MakeKind("part"), 5, grid.Part({ 6 }, {}))
                                       .Record(MakeKind("staf"), 6, grid.Staff(5, {}, { 9 }))
                                       .Record(MakeKind("oss-"), 9, Filled(4))
                                       .Record(MakeKind("part"), 7, grid.Part({ 8 }, {}))
                                       .Record(MakeKind("staf"), 8, grid.Staff(7, {}))
                                       .Get();
    CScore score;
    ASSERT_TRUE(LoadBytes(score, file, nullptr));
    ASSERT_EQ(score.GetPartCount(), 1);
    // Both raw records belong to nothing that stays and are dropped, so no
    // kept object keeps stored ids: the part and its staff are renumbered.
    EXPECT_EQ(score.GetPart(0)->GetId(), 1u);
    // Staff 8 follows part 7 directly, as ids 2 and 1. The dropped part 5 with its staff 6 uses up
    // no ids, even though its stored ids are lower.
    EXPECT_EQ(RecordIds(*score.GetPart(0)), std::vector<DWORD>{ 2 });
}

TEST(ScoreFileTest, UnknownKindsAreSkipped)
{
    ScoreRecordFields fields;
    fields.partIds = { 5 };
    const GridRecords grid;
    const std::vector<BYTE> file = fields.File()
                                       .Record(MakeKind("part"), 5, grid.Part({ 8 }, {}))
                                       .Record(MakeKind("zzzz"), 6, Filled(4))
                                       .Record(MakeKind("slu~"), 7, Filled(4))
                                       .Record(MakeKind("staf"), 8, grid.Staff(5, {}))
                                       .Get();
    CScore score;
    ASSERT_TRUE(LoadBytes(score, file, nullptr));
    // Only the staff remains. The two records in front of it are stepped over by their length, and
    // reading goes on behind them.
    EXPECT_EQ(RecordIds(*score.GetPart(0)).size(), 1u);
}

TEST(ScoreFileTest, CancelledLoadReportsACancelNotACorruption)
{
    // The stops are spread from the first to the last of the 8 steps. Even a cancel at the last
    // one, when the file has been read in full, must still make the load fail.
    for (int cancelAfter : { 1, 3, 4, 8 }) {
        FakeScoreDocument document;
        document.cancelAfterSteps = cancelAfter;
        CScore score;
        EXPECT_FALSE(LoadBytes(score, TwoPartFile().Get(), &document)) << cancelAfter;
        EXPECT_EQ(score.GetLoadResult(), EScoreLoadResult::Cancelled) << cancelAfter;
        EXPECT_TRUE(document.errors.empty()) << cancelAfter;
        // The progress ranges that were opened have to be closed on the way out of a cancelled
        // load too, just as after a complete one.
        EXPECT_TRUE(document.balancedRanges) << cancelAfter;
        EXPECT_LE(document.lastSteps, cancelAfter + 1) << "the parse stops at the next step";
    }
}

TEST(ScoreFileTest, LoadWithoutDocumentReportsNothing)
{
    CScore score;
    // The file is corrupt on purpose: reporting an error is where a null document would be used.
    // The failure must then show in the load result alone.
    EXPECT_FALSE(LoadBytes(score, WithParts({ 5, 5 }, { 5 }), nullptr));
    EXPECT_EQ(score.GetLoadResult(), EScoreLoadResult::Corrupted);
    EXPECT_EQ(score.GetDocument(), nullptr);
}

} // namespace
} // namespace ov
