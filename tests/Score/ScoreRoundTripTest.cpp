// Scores built in code and the score files of the tests: loaded, saved,
// loaded and saved again, the bytes stay equal; loaded objects take their
// ids from the document's counter.

#include "Score/Score.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/BreathChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/ExpressionChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"
#include "Score/Spans/Dynamics/HairpinChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::AddBuiltPart;
using test::FakeScoreDocument;

// Answers false when the score refuses the bytes. The reader is given a pointer into the vector,
// so the vector must stay unchanged during the call. The document may be null, as in the test over
// the score files.
bool LoadScoreBytes(CScore& score, const std::vector<BYTE>& bytes, IScoreDocument* document)
{
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), document);
    return score.Load(document, reader) != FALSE;
}

// Facing pages with a front page, a custom slot and two recognised pages
// with extra distances.
void BuildPageTemplates(CPageTemplateList& list)
{
    // Slot 1 gets a template that differs from a plain page in paper, orientation, scale and name,
    // so that losing one of these shows up after a load.
    CPageTemplate custom;
    custom.SetPaper(CPageTemplate::kA4, CPageTemplate::kLandscape);
    custom.Scale(90);
    custom.name = "Wide";
    list.SetFixedTemplate(1, custom);
    CPageTemplate recognised;
    // At 300 pixels to the inch, 2480 by 3508 pixels come to about 210 by 297 mm, an upright A4
    // page.
    recognised.SetSizeFromPixels(2480, 3508, 300);
    list.AddRecognizedPage(recognised);
    // The same template goes in twice without a name. The list must tell the two apart by itself:
    // a later test finds the second as "Recognized page 2".
    list.AddRecognizedPage(recognised);
    // Index 1 is the second recognised page; the first keeps its distances, so a load that mixed
    // up the two would be noticed. The negative value checks that the sign survives.
    list.AddToExtraTop(1, 900);
    list.AddToExtraRight(1, -300);
    list.SetPageMode(CPageTemplateList::kFacingWithHeader);
}

// One case of the round trip: a builder that fills an empty score, using the given document for
// its ids.
struct BuiltScore {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the other cases.
    const char* name;
    std::function<void(CScore&, FakeScoreDocument&)> build;
    // Span pieces, never saved, took ids between the saved objects: the
    // load numbers the objects anew, so only the records' sizes and what
    // follows the first load can be compared byte for byte.
    bool piecesTakeIds = false;
};

// Holds no state; it is there to hand the cases to the test.
class ScoreRoundTripTest : public testing::TestWithParam<BuiltScore> {};

// Builds a score, saves it, loads the bytes into a second score and compares the two, first object
// by object and then as saved bytes. The object checks come first because they say what went
// wrong, where unequal bytes only say that something did.
TEST_P(ScoreRoundTripTest, BuiltScoreSavesAndLoadsByteForByte)
{
    // Declared before the score so that it is destroyed after it; the score holds a pointer to its
    // document.
    FakeScoreDocument builder;
    CScore built;
    built.SetDocument(&builder);
    GetParam().build(built, builder);
    const std::vector<BYTE> first = test::SavedScoreBytes(built);

    // A document of its own gives the load a separate counter, so the loaded objects do not number
    // on from the builder's ids.
    FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(LoadScoreBytes(loaded, first, &document));
    // Stops here on a difference, since the loop below asks the loaded score for as many parts as
    // the built one has.
    ASSERT_EQ(loaded.GetPartCount(), built.GetPartCount());
    for (int index = 0; index < built.GetPartCount(); ++index) {
        const CSystemManager* want = built.GetPart(index)->GetSystemManager();
        const CSystemManager* got = loaded.GetPart(index)->GetSystemManager();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->GetStaffCount(), want->GetStaffCount());
        EXPECT_EQ(got->GetSystemCount(), want->GetSystemCount());
        for (int row = 0; row < want->GetStaffCount(); ++row) {
            EXPECT_EQ(got->GetStaff(row)->GetOssiaKind(), want->GetStaff(row)->GetOssiaKind());
            // The grid is walked staff by staff, but a measure is reached through its column:
            // first GetSystem(column), then GetMeasure(row).
            for (int column = 0; column < want->GetSystemCount(); ++column) {
                const CMeasure* measure = got->GetSystem(column)->GetMeasure(row);
                EXPECT_EQ(measure->GetChunks().size(), want->GetSystem(column)->GetMeasure(row)->GetChunks().size());
                // From here to the end of the column loop, built means the measure and hides the
                // score of the same name.
                const CMeasure* built = want->GetSystem(column)->GetMeasure(row);
                EXPECT_EQ(measure->GetKeySignature() != nullptr, built->GetKeySignature() != nullptr);
                EXPECT_EQ(measure->StartsKeySignature(), built->StartsKeySignature());
                // A missing clef counts as kind 0, so two measures without one compare equal and
                // no null pointer is read.
                const auto clefKind = [](const CClefChunk* clef) { return clef != nullptr ? clef->GetClefKind() : 0; };
                EXPECT_EQ(clefKind(measure->GetStartClef()), clefKind(built->GetStartClef())) << row << " " << column;
                EXPECT_EQ(clefKind(measure->GetEndClef()), clefKind(built->GetEndClef())) << row << " " << column;
                // A loaded clef must point to the loaded measure that holds it; saved bytes alone
                // would not show a wrong back pointer.
                for (const CScoreObject* chunk : measure->GetChunks()) {
                    if (const auto* clef = dynamic_cast<const CClefChunk*>(chunk)) {
                        EXPECT_EQ(clef->GetMeasure(), measure);
                    }
                }
            }
        }
    }
    const std::vector<BYTE> second = test::SavedScoreBytes(loaded);
    if (!GetParam().piecesTakeIds) {
        EXPECT_EQ(second, first) << "the load keeps everything the built score saved";
        return;
    }
    // The sizes must agree even though the ids do not: new numbers change the contents of the
    // records, not their length.
    EXPECT_EQ(second.size(), first.size()) << "the same records, numbered anew";
    // The second save already carries the ids given by a load, so loading and saving once more
    // must reproduce it exactly. This is the byte comparison that the first save could not give.
    FakeScoreDocument againDocument;
    CScore again;
    ASSERT_TRUE(LoadScoreBytes(again, second, &againDocument));
    EXPECT_EQ(test::SavedScoreBytes(again), second);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ScoreRoundTripTest,
    testing::Values(
        BuiltScore{ "OneStaff", [](CScore& score, FakeScoreDocument& document) { AddBuiltPart(score, document, 1, 3); } },
        BuiltScore{ "GrandStaffWithOssia",
                    [](CScore& score, FakeScoreDocument& document) {
                        // Two staves over four columns, so the multi-measure rest in column 1 and
                        // the changed barline of column 2 both lie inside the part rather than at
                        // its edges.
                        CPart* part = AddBuiltPart(score, document, 2, 4);
                        COperationRecorder recorder(&document, nullptr, &document.idCounter);
                        // The extra staff is what gives the comparison of GetOssiaKind something
                        // to find; the other cases add no ossia.
                        part->GetSystemManager()->AddStaff(recorder, CStaff::kOssiaAbove, 0);
                        part->GetSystemManager()->GetSystem(1)->SetMultiRestValue(4);
                        part->GetSystemManager()->GetSystem(2)->GetRightBarline()->SetParamDirect(2, 1);
                        part->ApplyParam(CPart::kSecondHeader, 1);
                        part->SetNameDirect("Piano");
                    } },
        BuiltScore{ "ClefsAndKeySignatures",
                    [](CScore& score, FakeScoreDocument& document) {
                        CPart* part = AddBuiltPart(score, document, 2, 3);
                        CSystemManager* grid = part->GetSystemManager();
                        for (int row = 0; row < 2; ++row) {
                            // The counter is raised first and then used, so the clef gets the next
                            // free id and the counter stays at the last one given.
                            auto* clef = new CClefChunk(static_cast<DWORD>(++document.idCounter));
                            clef->SetKindDirect(row == 0 ? 1 : 2);
                            grid->GetSystem(0)->GetMeasure(row)->AppendChunk(*clef);
                            auto* key = new CKeySignatureChunk(static_cast<DWORD>(++document.idCounter));
                            key->SetKey(2, CKeySignatureChunk::kSharps, true);
                            grid->GetSystem(0)->GetMeasure(row)->SetKeySignature(*key);
                        }
                        // A clef change in the middle of the last column, on the lower staff
                        // alone. That measure should then start and end with different clefs,
                        // which the test compares separately.
                        auto* change = new CClefChunk(static_cast<DWORD>(++document.idCounter));
                        change->SetPositionDirect(0x4000);
                        change->SetKindDirect(4);
                        grid->GetSystem(2)->GetMeasure(1)->AppendChunk(*change);
                        // As inserting a key signature or a clef does.
                        for (int row = 0; row < 2; ++row) {
                            // Comes after all clefs and key signatures are in place. The test
                            // compares the start clef, end clef and key signature each measure
                            // reports, so the built score must have its links up to date before it
                            // is saved.
                            grid->GetStaff(row)->RelinkKeySignatures();
                            grid->GetStaff(row)->RelinkClefs();
                        }
                    } },
        BuiltScore{ "TwoParts",
                    [](CScore& score, FakeScoreDocument& document) {
                        AddBuiltPart(score, document, 1, 2);
                        // The second part differs from the first in its number of staves, so parts
                        // loaded in the wrong order would fail the count.
                        CPart* second = AddBuiltPart(score, document, 3, 2);
                        second->GetSystemManager()->GetSystem(0)->SetWidth(20000);
                        // Changes one measure on the middle staff and leaves the neighbours alone,
                        // so a line count kept for the whole staff would not come back the same.
                        second->GetSystemManager()->GetStaff(1)->GetMeasure(1)->SetParamDirect(CMeasure::kLineCount, 1);
                    } },
        BuiltScore{ "DynamicsExpressionsAndBreathMarks",
                    [](CScore& score, FakeScoreDocument& document) {
                        CPart* part = AddBuiltPart(score, document, 1, 3);
                        CSystemManager* grid = part->GetSystemManager();
                        COperationRecorder recorder(&document, nullptr, &document.idCounter);
                        CDynaSymbolChunk* mf = CreateDynamicSymbol(recorder, *grid->GetSystem(0)->GetMeasure(0), 7, 0x1000);
                        mf->SetVelocityDirect(83);
                        CDynaSymbolChunk* named = CreateDynamicSymbol(recorder, *grid->GetSystem(1)->GetMeasure(0), 2, 0x5000);
                        // The name holds a letter outside ASCII, so the text encoding is part of
                        // the round trip too.
                        named->SetUncommonNameDirect("più f");
                        named->SetHiddenState(true);
                        CExpressionChunk* expression = CreateExpression(recorder, *grid->GetSystem(1)->GetMeasure(0), 0x2000);
                        expression->SetUncommonNameDirect("dolce");
                        expression->SetPitchDirect(0x8800400);
                        // A plain chunk known just by its kind code, in a column of its own.
                        InsertSimpleChunk(recorder, *grid->GetSystem(2)->GetMeasure(0), MakeKind("brth"), 0, 0x7800);
                    } },
        BuiltScore{ "HairpinsAndCrescendi",
                    [](CScore& score, FakeScoreDocument& document) {
                        CPart* part = AddBuiltPart(score, document, 2, 3);
                        CSystemManager* grid = part->GetSystemManager();
                        COperationRecorder recorder(&document, nullptr, &document.idCounter);
                        // Takes the row first and then the column, the reverse of the order in
                        // which the grid is asked.
                        const auto at = [grid](int row, int column) { return grid->GetSystem(column)->GetMeasure(row); };
                        // Runs from column 0 to column 2, so the span has a measure in its middle
                        // that holds neither of its ends.
                        CDynamicCommonChunkData* named = CreateCrescendoSpan(recorder, *at(0, 0), 0x2000, *at(0, 2), 0x6000, 1);
                        named->SetUncommonNameDirect("cresc. sempre");
                        named->SetVoiceDirect(1);
                        // Begins and ends in the same measure, the shortest reach a span can have
                        // here.
                        CreateCrescendoSpan(recorder, *at(1, 1), 0x1000, *at(1, 1), 0x7000, 2);
                        // The creating function answers a more general type; the cast is needed to
                        // reach the setters that belong to hairpins.
                        auto* wedge = static_cast<CHairpinChunkData*>(
                            CreateHairpinSpan(recorder, *at(1, 0), 0x4000, *at(1, 2), 0x2000, 2));
                        wedge->SetProperty0(300);
                        wedge->SetBeginEndPermilleDirect(1200, 500);
                        wedge->SetHiddenState(true);
                        CreateDynamicSymbol(recorder, *at(1, 0), 9, 0x1000);
                    },
                    true },
        BuiltScore{ "TempoWordsAndTempoSpans",
                    [](CScore& score, FakeScoreDocument& document) {
                        CPart* part = AddBuiltPart(score, document, 2, 3);
                        CSystemManager* grid = part->GetSystemManager();
                        COperationRecorder recorder(&document, nullptr, &document.idCounter);
                        const auto at = [grid](int row, int column) { return grid->GetSystem(column)->GetMeasure(row); };
                        CreateTempoSymbol(recorder, *at(0, 0), 3, 0x1000, recorder.NewId());
                        // Named, given its own tempo and hidden, while the symbol before it stays
                        // as created, so both changed and default values are saved.
                        CTempoSymbolChunk* named = CreateTempoSymbol(recorder, *at(0, 1), 9, 0x4000, recorder.NewId());
                        named->SetUncommonNameDirect("Tempo I");
                        named->SetTempoDirect(88);
                        named->SetHiddenState(true);
                        // One span crosses all three columns on the lower staff; the next stays
                        // inside the last column of the upper one.
                        CAccelerandoChunkData* rit = CreateAccelerandoSpan(recorder, *at(1, 0), 0x2000, *at(1, 2), 0x6000, 9);
                        rit->SetUncommonNameDirect("rall.");
                        rit->SetBasePitchDirect(0x8801400);
                        CAccelerandoChunkData* accel = CreateAccelerandoSpan(recorder, *at(0, 2), 0x1000, *at(0, 2), 0x7000, 3);
                        accel->SetStartPercentDirect(90);
                        accel->SetHiddenState(true);
                    },
                    true },
        BuiltScore{ "PageTemplates",
                    [](CScore& score, FakeScoreDocument& document) {
                        CPart* part = AddBuiltPart(score, document, 1, 2);
                        BuildPageTemplates(part->GetPageTemplates());
                    } }),
    [](const testing::TestParamInfo<BuiltScore>& info) { return std::string(info.param.name); });

// Checks the single fields against the numbers that were set, not just the two lists against each
// other. A value lost before the save would be missing from both lists, and they would still
// compare equal.
TEST(ScoreRoundTripTest, PageTemplatesComeBackFromTheFile)
{
    FakeScoreDocument builder;
    CScore built;
    built.SetDocument(&builder);
    CPart* part = AddBuiltPart(built, builder, 1, 1);
    BuildPageTemplates(part->GetPageTemplates());
    FakeScoreDocument document;
    CScore loaded;
    ASSERT_TRUE(LoadScoreBytes(loaded, test::SavedScoreBytes(built), &document));
    const CPageTemplateList& list = loaded.GetPart(0)->GetPageTemplates();
    EXPECT_TRUE(list == part->GetPageTemplates());
    EXPECT_EQ(list.GetFixedTemplate(1).slot, 1);
    // Must hold before the entries are read, since index 1 would lie past the end of a shorter
    // list.
    ASSERT_EQ(list.GetPageTemplates().size(), 2u);
    EXPECT_EQ(list.GetPageTemplates()[1].extraTop, 900);
    EXPECT_EQ(list.GetPageTemplates()[1].extraRight, -300);
    EXPECT_EQ(std::string(list.GetPageTemplates()[1].name), "Recognized page 2");
}

TEST(ScoreRoundTripTest, LoadedObjectsTakeTheIdsAfterTheCounter)
{
    FakeScoreDocument builder;
    CScore built;
    built.SetDocument(&builder);
    AddBuiltPart(built, builder, 2, 3);
    const std::vector<BYTE> bytes = test::SavedScoreBytes(built);

    FakeScoreDocument document;
    // The start lies well above the ids in the saved bytes, so an object that kept its old id
    // would fall outside the range checked below.
    document.idCounter = 1000;
    CScore loaded;
    ASSERT_TRUE(LoadScoreBytes(loaded, bytes, &document));
    CPart* part = loaded.GetPart(0);
    // The part's record comes first in the file.
    EXPECT_EQ(part->GetId(), 1001u);
    // The part, 2 staves, 3 columns, 6 measures and 4 barlines.
    EXPECT_EQ(document.idCounter, 1016);
    CScoreObjectList objects;
    // This gathers ten objects: the part, the staves, the columns and the barlines. The measures
    // are not among them, so the loop below adds the six by hand to reach 16.
    loaded.CollectInto(objects);
    const CSystemManager* grid = part->GetSystemManager();
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        for (int row = 0; row < grid->GetStaffCount(); ++row)
            objects.push_back(grid->GetSystem(column)->GetMeasure(row));
    }
    ASSERT_EQ(objects.size(), 16u);
    // With the counter ending at 1016, the range 1001 to 1016 holds exactly one id for each
    // object.
    for (const CScoreObject* object : objects) {
        EXPECT_GT(object->GetId(), 1000u);
        EXPECT_LE(object->GetId(), 1016u);
    }
}

// Loads each file, saves it and loads that again. The two saves are compared with each other and
// not with the file, so a file may differ from what the writer makes of it.
TEST(ScoreRoundTripTest, EveryScoreFileOfTheTestsRoundTrips)
{
    const QStringList files = QDir(":/ScoreTests").entryList({ "*.enf" }, QDir::Files);
    // Without this an empty directory would pass, as the loop would have nothing to check.
    ASSERT_FALSE(files.isEmpty());
    int scores = 0;
    for (const QString& name : files) {
        QFile file(":/ScoreTests/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray data = file.readAll();
        // The copy turns Qt's signed characters into unsigned bytes, which keeps the bit pattern:
        // -1 becomes 0xFF.
        const std::vector<BYTE> bytes(data.begin(), data.end());
        CScore score;
        // A file of header alone is no score.
        if (!LoadScoreBytes(score, bytes, nullptr))
            continue;
        ++scores;
        const std::vector<BYTE> saved = test::SavedScoreBytes(score);
        CScore again;
        ASSERT_TRUE(LoadScoreBytes(again, saved, nullptr)) << name.toStdString();
        EXPECT_EQ(test::SavedScoreBytes(again), saved) << name.toStdString();
    }
    // Files that do not load are skipped, so at least one must have got through, or the test would
    // have compared nothing.
    EXPECT_GE(scores, 1);
}

} // namespace
} // namespace ov
