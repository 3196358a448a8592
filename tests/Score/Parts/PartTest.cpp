// The part's settings, lookups and collections, and its copy into another
// score.

#include "Score/Parts/Part.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "UI/Progress/InlineProgress.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;

// The part, its staves, columns, measures and barlines in grid order.
std::vector<CScoreObject*> PartTestGridObjects(CPart& part)
{
    std::vector<CScoreObject*> objects{ &part };
    const CSystemManager* grid = part.GetSystemManager();
    for (int row = 0; row < grid->GetStaffCount(); ++row)
        objects.push_back(grid->GetStaff(row));
    for (int column = 0; column < grid->GetSystemCount(); ++column) {
        CSystem* system = grid->GetSystem(column);
        objects.push_back(system);
        // Neighbouring columns share a barline, so the left one is taken for the first column
        // only. Adding it for the others would list the same object twice and upset the count of
        // ids in the copy test.
        if (column == 0)
            objects.push_back(system->GetLeftBarline());
        objects.push_back(system->GetRightBarline());
        for (int row = 0; row < system->GetMeasureCount(); ++row)
            objects.push_back(system->GetMeasure(row));
    }
    return objects;
}

// Writes the part alone into memory, so that two parts can be compared byte by byte.
std::vector<BYTE> WritePartTestRecords(const CPart& part)
{
    CENFWriter writer;
    part.WriteRecords(writer, false);
    return test::WrittenBytes(writer);
}

// Header switches are stored as 0 or 1, offsets as given, with their sign. Numbers that name no
// parameter are ignored on writing and read as 0.
TEST(PartTest, ParametersKeepFlagsAsZeroOrOne)
{
    struct Case {
        int param;
        int value;
        int stored;
    };
    const Case cases[] = {
        { CPart::kFirstHeader, 5, 1 },       { CPart::kSecondHeader, 5, 1 },     { CPart::kSecondHeader, 0, 0 },
        { CPart::kFirstHeaderOffset, -700, -700 }, { CPart::kSecondHeaderOffset, 1200, 1200 }, { 4, 9, 0 },
        { -1, 9, 0 },
    };
    for (const Case& c : cases) {
        CPart part(1);
        // With no document, history or counter the recorder applies a change at once and keeps
        // nothing to undo.
        COperationRecorder recorder(nullptr, nullptr, nullptr);
        part.SetParam(recorder, c.param, c.value);
        EXPECT_EQ(part.GetParam(c.param), c.stored) << "param " << c.param;
    }
}

TEST(PartTest, TheCommonTickDivisorOfAnyPartIsOne)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    auto* part = new CPart(static_cast<DWORD>(++document.idCounter));
    ASSERT_TRUE(score.AddPart(part));
    part->AttachNew(&score);
    EXPECT_EQ(part->CommonTickDivisor(), 1);
    // There is no history, but the document and its counter are needed here because new staves
    // draw ids.
    COperationRecorder direct(&document, nullptr, &document.idCounter);
    part->GetSystemManager()->AddStaff(direct, CStaff::kNormal, 1);
    part->GetSystemManager()->AddStaff(direct, CStaff::kOssiaBelow, 2);
    EXPECT_EQ(part->CommonTickDivisor(), 1);
}

// Both setters must work with a recorder that has nothing to record into, and the templates also
// report their progress.
TEST(PartTest, NameAndPageTemplatesChangeWithoutHistory)
{
    CPart part(1);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    part.SetName(recorder, "Violin");
    EXPECT_EQ(part.GetName().ToStdString(), "Violin");

    CPageTemplateList templates;
    CPageTemplate page;
    page.SetPaper(CPageTemplate::kA4, CPageTemplate::kLandscape);
    templates.SetFixedTemplate(1, page);
    CProgressInterface progress([&](CProgressInterface* pProgress) {
        part.ApplyPageTemplates(recorder, templates, false, pProgress);
        return true;
    });
    // The callback's true comes back as 1.
    EXPECT_EQ(test::RunInline(progress), 1);
    EXPECT_TRUE(part.GetPageTemplates() == templates);
    EXPECT_DOUBLE_EQ(progress.GetDialog().GetShownPosition(), 1.0) << "three steps in a range of three";
    EXPECT_DOUBLE_EQ(progress.GetPosition(), 0.0) << "the range is closed";
}

// Changes four settings in one recorded step and takes them back and forth, comparing with the
// values before and after.
TEST(PartTest, RecordedSettingsUndoAndRedo)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    document.score = &score;
    CPart* part = test::AddBuiltPart(score, document, 1, 1);
    // The first name is set without history, so it is the state that undo returns to and not a
    // step of its own.
    COperationRecorder setup(nullptr, nullptr, nullptr);
    part->SetName(setup, "Oboe");
    // A copy by value. A reference would change along with the part and make the check after undo
    // meaningless.
    const CPageTemplateList oldTemplates = part->GetPageTemplates();
    CPageTemplateList newTemplates;
    CPageTemplate page;
    page.SetPaper(CPageTemplate::kA4, CPageTemplate::kLandscape);
    newTemplates.SetFixedTemplate(2, page);

    COperationHistory history;
    {
        COperationRecorder recorder(&document, &history, &document.idCounter);
        // Begin and End enclose all four changes, which is why a single Undo below takes them all
        // back.
        recorder.Begin(0);
        part->SetParam(recorder, CPart::kFirstHeader, 7);
        part->SetParam(recorder, CPart::kSecondHeaderOffset, -250);
        part->SetName(recorder, "Cor anglais");
        part->ApplyPageTemplates(recorder, newTemplates, false, nullptr);
        recorder.End();
    }
    // Used after the recording and again after Redo, so both must give the same state. The header
    // was set to 7 and is stored as 1.
    const auto expectNew = [&] {
        EXPECT_EQ(part->GetParam(CPart::kFirstHeader), 1);
        EXPECT_EQ(part->GetParam(CPart::kSecondHeaderOffset), -250);
        EXPECT_EQ(part->GetName().ToStdString(), "Cor anglais");
        EXPECT_TRUE(part->GetPageTemplates() == newTemplates);
    };
    expectNew();
    EXPECT_EQ(history.Undo(), COperationHistory::EStepResult::Done);
    EXPECT_EQ(part->GetParam(CPart::kFirstHeader), 0);
    EXPECT_EQ(part->GetParam(CPart::kSecondHeaderOffset), 0);
    EXPECT_EQ(part->GetName().ToStdString(), "Oboe");
    EXPECT_TRUE(part->GetPageTemplates() == oldTemplates);
    EXPECT_EQ(history.Redo(), COperationHistory::EStepResult::Done);
    expectNew();
}

// Staff ids gather in the first list and column ids in the second, each in the order of the calls,
// even when the two kinds alternate.
TEST(PartTest, OldFormatIdsFillTheRows)
{
    CPart part(1);
    part.AddStaffId(11);
    part.AddSystemId(21);
    part.AddStaffId(12);
    ASSERT_EQ(part.GetPendingIds().size(), 2U);
    EXPECT_EQ(part.GetPendingIds()[0], (std::vector<DWORD>{ 11, 12 }));
    EXPECT_EQ(part.GetPendingIds()[1], (std::vector<DWORD>{ 21 }));
}

TEST(PartTest, FindsStavesColumnsAndBarlinesById)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    CPart* part = test::AddBuiltPart(score, document, 2, 3);
    const CSystemManager* grid = part->GetSystemManager();
    EXPECT_EQ(part->FindStaff(grid->GetStaff(1)->GetId()), grid->GetStaff(1));
    EXPECT_EQ(part->FindSystem(grid->GetSystem(2)->GetId()), grid->GetSystem(2));
    // The left barline of the first column is the one that is no column's right barline, so a
    // search over right barlines alone would miss it.
    const CBarlineChunk* left = grid->GetSystem(0)->GetLeftBarline();
    const CBarlineChunk* right = grid->GetSystem(2)->GetRightBarline();
    EXPECT_EQ(part->FindBarline(left->GetId()), left);
    EXPECT_EQ(part->FindBarline(right->GetId()), right);
    // An id that exists but belongs to another kind of object gives null, the same as an unknown
    // id.
    EXPECT_EQ(part->FindStaff(grid->GetSystem(0)->GetId()), nullptr);
    EXPECT_EQ(part->FindSystem(99999), nullptr);
    EXPECT_EQ(part->FindBarline(grid->GetStaff(0)->GetId()), nullptr);
    EXPECT_EQ(part->FindSpanData(99999), nullptr);
    EXPECT_EQ(part->GetDocumentProperties(), nullptr);
}

// Columns run from first to last inclusive. A first of -1 starts at the beginning, a last of -1 or
// past the end stops at the final column, and staff -1 takes all rows. A first beyond the last
// collects nothing.
TEST(PartTest, CollectsTheMeasuresOfColumnsAndRows)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    CPart* part = test::AddBuiltPart(score, document, 3, 4);
    const CSystemManager* grid = part->GetSystemManager();
    struct Case {
        int first;
        int last;
        int staff;
        // Column before row, in the order the measures are expected in the list.
        std::vector<std::pair<int, int>> columnRow;
    };
    const Case cases[] = {
        { 1, 2, 1, { { 1, 1 }, { 2, 1 } } },
        { -1, 0, -1, { { 0, 0 }, { 0, 1 }, { 0, 2 } } },
        { 3, -1, 2, { { 3, 2 } } },
        { 2, 9, 0, { { 2, 0 }, { 3, 0 } } },
        { 2, 1, -1, {} },
    };
    for (const Case& c : cases) {
        CScoreObjectList list;
        part->CollectMeasures(list, c.first, c.last, c.staff);
        std::vector<CScoreObject*> want;
        for (const auto& [column, row] : c.columnRow)
            want.push_back(grid->GetSystem(column)->GetMeasure(row));
        // The list is copied into a vector so that the order is compared too, not just the
        // contents.
        EXPECT_EQ(std::vector<CScoreObject*>(list.begin(), list.end()), want) << c.first << ".." << c.last;
    }
    CScoreObjectList objects;
    part->CollectColumnObjects(objects);
    EXPECT_TRUE(objects.empty());
}

// A given id is used as it is, while 0 draws the next one from the document's counter.
TEST(PartTest, RawStaffInsertionTakesTheIdOrANewOne)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    CPart* part = test::AddBuiltPart(score, document, 2, 2);
    CStaff* given = part->AddStaffRaw(1, 777, CStaff::kOssiaAbove);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetId(), 777U);
    EXPECT_EQ(given->GetOssiaKind(), CStaff::kOssiaAbove);
    EXPECT_EQ(part->GetSystemManager()->GetStaff(1), given);
    const LONG before = document.idCounter;
    // Row 9 lies past the end, so the staff is appended. The part had two staves and one was
    // inserted, which makes the new one row 3.
    CStaff* drawn = part->AddStaffRaw(9, 0, CStaff::kNormal);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetId(), static_cast<DWORD>(before + 1));
    EXPECT_EQ(part->GetSystemManager()->GetStaff(3), drawn);
    // The raw insertion leaves the new rows' slots for its caller: fill them.
    for (CStaff* staff : { given, drawn }) {
        COperationRecorder recorder(&document, nullptr, &document.idCounter);
        staff->CreateMissingMeasures(recorder, document.idCounter);
    }
    // This part was never attached to a score and has no grid to take the staff.
    EXPECT_EQ(CPart(2).AddStaffRaw(0, 5, CStaff::kNormal), nullptr);
}

// Staves 0 and 1 carry the group bit 0x100 but no marks. The update works out the ends: 0x107 +
// 0x200 = 0x307 for the first and 0x107 + 0x400 = 0x507 for the last.
TEST(PartTest, StaffGroupsGetTheirStartAndEndMarks)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    CPart* part = test::AddBuiltPart(score, document, 3, 1);
    CSystemManager* grid = part->GetSystemManager();
    grid->GetStaff(0)->SetGroupingFlagsDirect(0x107);
    grid->GetStaff(1)->SetGroupingFlagsDirect(0x107);
    COperationRecorder recorder(nullptr, nullptr, nullptr);
    part->UpdateStaffGroups(recorder);
    EXPECT_EQ(grid->GetStaff(0)->GetGroupingFlags(), 0x307U);
    EXPECT_EQ(grid->GetStaff(1)->GetGroupingFlags(), 0x507U);
    // The third staff has no group bit, so it gets neither mark.
    EXPECT_EQ(grid->GetStaff(2)->GetGroupingFlags(), 0x007U);
}

// Joins a part of two columns and one image with a part of three columns and two images. The
// second part is left empty, and what it held is found in the first.
TEST(PartTest, AppendingAPartMovesItsImagesTemplatesAndColumns)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    CPart* first = test::AddBuiltPart(score, document, 1, 2);
    CPart* second = test::AddBuiltPart(score, document, 1, 3);
    SPageImageRef image;
    image.path = "one.tif";
    first->SetPageImageRef(0, image);
    image.path = "two.tif";
    second->SetPageImageRef(0, image);
    image.path = "three.tif";
    second->SetPageImageRef(1, image);
    CMeasure* recognised = second->GetSystemManager()->GetSystem(1)->GetMeasure(0);
    // The last number is the page, an index into the part's own images. The first part has one
    // image, so page 1 must become page 2 after the images are joined.
    recognised->SetRecogRect(CRecogRect(1, 2, 30, 40, 1));
    // Has no page. Shifting it as well would tie it to an image it was never read from.
    CMeasure* unrecognised = second->GetSystemManager()->GetSystem(2)->GetMeasure(0);
    CPageTemplate recognisedPage;
    recognisedPage.SetSizeFromPixels(2480, 3508, 300);
    second->GetPageTemplates().AddRecognizedPage(recognisedPage);
    // Worked out on a copy before the append, because the call changes the lists of both parts.
    CPageTemplateList wantTemplates = first->GetPageTemplates();
    wantTemplates.AppendFrom(second->GetPageTemplates());

    first->AppendPart(*second, false);
    EXPECT_EQ(first->GetSystemManager()->GetSystemCount(), 5);
    EXPECT_EQ(second->GetSystemManager()->GetSystemCount(), 0);
    ASSERT_EQ(first->GetPageImages().size(), 3U);
    EXPECT_EQ(first->GetPageImages()[2].path.ToStdString(), "three.tif");
    EXPECT_TRUE(second->GetPageImages().empty());
    // The measures are moved and not copied, so the pointers taken before the append still lead to
    // them.
    EXPECT_EQ(recognised->GetRecogRect(), CRecogRect(1, 2, 30, 40, 2));
    EXPECT_FALSE(unrecognised->GetRecogRect().HasPage());
    EXPECT_TRUE(first->GetPageTemplates() == wantTemplates);
}

// The page numbers sit on the measure, the stem, the rest and the single head alike. One left
// behind would point to the first part's image after the append.
TEST(PartTest, AppendingAPartMovesThePagesOfTheVoicesAndHeadsReadOnThem)
{
    FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    CPart* first = test::AddBuiltPart(score, document, 1, 1);
    CPart* second = test::AddBuiltPart(score, document, 1, 1);
    SPageImageRef image;
    image.path = "one.tif";
    first->SetPageImageRef(0, image);
    image.path = "two.tif";
    second->SetPageImageRef(0, image);
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    CMeasure* measure = second->GetSystemManager()->GetSystem(0)->GetMeasure(0);
    measure->SetRecogRect(CRecogRect(0, 0, 500, 200, 0));
    auto* event = new CVerticalEventChunk(static_cast<DWORD>(++document.idCounter));
    ASSERT_TRUE(measure->AddChunk(*event));
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, 0, 4));
    // Insert answers a more general type, and the cast also turns a failed insertion into null for
    // the check.
    ASSERT_NE(stem, nullptr);
    stem->SetRecogRect(CRecogRect(100, 20, 112, 80, 0));
    CNoteChunk* head = stem->AddNewNote(static_cast<DWORD>(++document.idCounter));
    // Gets no rectangle, unlike the head before it on the same stem.
    CNoteChunk* drawn = stem->AddNewNote(static_cast<DWORD>(++document.idCounter));
    ASSERT_NE(head, nullptr);
    ASSERT_NE(drawn, nullptr);
    head->SetRecogRect(CRecogRect(100, 70, 112, 80, 0));
    CRestChunk* rest = CRestChunk::Insert(recorder, *event, 1, 4);
    ASSERT_NE(rest, nullptr);
    rest->SetRecogRect(CRecogRect(200, 30, 210, 60, 0));

    // The first part has one image, so page 0 of the second becomes page 1. The coordinates must
    // not change.
    first->AppendPart(*second, false);
    EXPECT_EQ(measure->GetRecogRect(), CRecogRect(0, 0, 500, 200, 1));
    EXPECT_EQ(stem->GetRecogRect(), CRecogRect(100, 20, 112, 80, 1));
    EXPECT_EQ(head->GetRecogRect(), CRecogRect(100, 70, 112, 80, 1)) << "the head was read on the second page";
    EXPECT_EQ(rest->GetRecogRect(), CRecogRect(200, 30, 210, 60, 1));
    EXPECT_FALSE(drawn->GetRecogRect().HasPage()) << "a head read on no page stays on none";
}

// Copies a part into another score and shows that the copy differs from the original in its ids
// alone.
TEST(PartTest, DuplicateWritesTheSameRecordsUnderNewIds)
{
    FakeScoreDocument sourceDocument;
    CScore source;
    source.SetDocument(&sourceDocument);
    CPart* original = test::AddBuiltPart(source, sourceDocument, 2, 4);
    COperationRecorder recorder(&sourceDocument, nullptr, &sourceDocument.idCounter);
    original->SetName(recorder, "Flute");
    original->ApplyParam(CPart::kSecondHeaderOffset, 321);
    SPageImageRef scan;
    scan.path = "scan.tif";
    scan.pageInFile = 2;
    original->SetPageImageRef(1, scan);

    FakeScoreDocument targetDocument;
    // Starts far above the ids of the source, so an id over 5000 can only come from the target's
    // counter.
    targetDocument.idCounter = 5000;
    CScore target;
    target.SetDocument(&targetDocument);
    CPart* copy = original->Duplicate(target);
    ASSERT_NE(copy, nullptr);
    // Duplicate leaves adding the copy to its score to the caller.
    ASSERT_TRUE(target.AddPart(copy));
    EXPECT_EQ(copy->GetScore(), &target);
    ASSERT_NE(copy->GetSystemManager(), nullptr);
    EXPECT_EQ(copy->GetSystemManager()->GetStaffCount(), 2);
    EXPECT_EQ(copy->GetSystemManager()->GetSystemCount(), 4);

    // Both lists are in the same grid order, so equal positions hold an object and its copy.
    const std::vector<CScoreObject*> originals = PartTestGridObjects(*original);
    const std::vector<CScoreObject*> copies = PartTestGridObjects(*copy);
    ASSERT_EQ(originals.size(), copies.size());
    // One part, 2 staves, 4 columns, 5 barlines and 8 measures make 20.
    ASSERT_EQ(originals.size(), 20U);
    std::set<DWORD> ids;
    for (std::size_t index = 0; index < copies.size(); ++index) {
        EXPECT_EQ(copies[index]->GetKind(), originals[index]->GetKind());
        EXPECT_GT(copies[index]->GetId(), 5000U);
        ids.insert(copies[index]->GetId());
    }
    // A set drops repeated values, so equal sizes mean that no id was given twice.
    EXPECT_EQ(ids.size(), copies.size());
    // The counter ends at 5020, so no id was drawn for anything outside the list or thrown away.
    EXPECT_EQ(targetDocument.idCounter, 5000 + static_cast<LONG>(copies.size()));
    EXPECT_EQ(*ids.rbegin(), static_cast<DWORD>(targetDocument.idCounter));

    // Under the copy's ids the original writes the copy's bytes.
    for (std::size_t index = 0; index < copies.size(); ++index)
        originals[index]->SetId(copies[index]->GetId());
    // This must stay the last check, since the original has now lost its own ids.
    EXPECT_EQ(WritePartTestRecords(*copy), WritePartTestRecords(*original));
}

} // namespace
} // namespace ov
