/*
 * Checks how a page store turns what its locators and staves hold into score builder calls, and
 * how it adjusts barlines that have a key signature beside them. The export tests fill the
 * locators directly, run ExportToScore and compare the recording builder's log, with cursor moves
 * split off where they would hide the order of the symbols. The barline tests start from one
 * prepared two-staff system, let each case add or remove a symbol, and then look at the barlines,
 * keys and rests that JoinBarlinesAroundSignatures leaves.
 */
#include "Recognition/locators/LocPage.h"

#include "Recognition/RecordingBuilder.h"
#include "Recognition/locators/LocMgrBarline.h"
#include "Recognition/staves/StaveTable.h"
#include "Score/Chunks/BarlineChunk.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace ov {
namespace {

// The order test gives each exported symbol its own left, so the first number of a logged
// rectangle tells which locator it came from.
CRect At(int left)
{
    return CRect(left, 10, left + 10, 30);
}

// Stems at the lefts given, right to left as the staff store keeps them.
void AddStems(CLocStave& stave, const std::vector<int>& lefts)
{
    // Each stem is appended, so the caller has to pass the lefts in descending order to keep the
    // store's order; {300, 200} makes the stem at 300 number 0.
    for (int left : lefts) {
        CLocStem stem;
        stem.stemRect = CRect(left, 0, left + 2, 60);
        stave.InsertStem(stave.GetStemCount(), stem);
    }
}

// The log without the cursor moves.
std::vector<std::string> Creators(const std::vector<std::string>& log)
{
    std::vector<std::string> out;
    for (const std::string& line : log) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        if (line.rfind("SetCursorToStave", 0) != 0)
            out.push_back(line);
    }
    return out;
}

TEST(LocPageExportTest, LocatorsExportInThePagesOrder)
{
    CLocPage page(nullptr);
    // Added in reverse of the export order.
    page.m_trills.AddTrill(0, At(12));
    page.m_longPedals.AddLongPedal(0, At(11), {});
    page.m_measureRepeats.AddKindItem(0, At(10), 0);
    page.m_multiRests.AddItem(0, At(9), 4);
    // The kind is translated on export: 'S' reaches the builder as 6. The two dynamics and the two
    // pedal signs likewise get their numbers from the locator they are in.
    page.m_jumps.AddKindItem(0, At(8), 'S');
    page.m_dynFF.AddSymbol(0, At(7));
    page.m_dynP.AddSymbol(0, At(6));
    page.m_pedalStar.AddSymbol(0, At(5));
    page.m_pedalPed.AddSymbol(0, At(4));
    page.m_clefs.AddItem(0, At(3), 1);
    // Kept and masked, never exported.
    for (CLocMgr* silent :
         std::initializer_list<CLocMgr*>{&page.m_trash, &page.m_guitar, &page.m_guitarChords, &page.m_texts,
                                         &page.m_ossias, &page.m_dynPPPP, &page.m_dynPPP, &page.m_dynFFF,
                                         &page.m_dynFFFF, &page.m_dynSF, &page.m_dynSFZ})
        silent->AddItem(0, At(50), 0);

    test::CRecordingBuilder builder;
    page.ExportToScore(builder, 0);
    // The lefts rise from 3 to 12 although the locators were filled from 12 down, so the order
    // comes from the page and not from the filling. A silent locator that exported would show up
    // as a line with left 50.
    EXPECT_EQ(Creators(builder.m_log),
              (std::vector<std::string>{
                  "AddClef 0 [3 10 13 30] 1",
                  "AddPedal 0 [4 10 14 30] 1",
                  "AddPedal 0 [5 10 15 30] 0",
                  "AddDynamics 0 [6 10 16 30] 5",
                  "AddDynamics 0 [7 10 17 30] 9",
                  "AddJump 0 [8 10 18 30] 6",
                  "AddMultiMeasureRest 0 [9 10 19 30] 4",
                  "AddMeasureRepeat 0 [10 10 20 30] 0",
                  "AddLongPedal 0 [11 10 21 30] ()",
                  "AddTrill 0 [12 10 22 30]",
              }));
}

TEST(LocPageExportTest, StemsOfAStaffTheBuilderCannotAddressAreSkipped)
{
    CLocPage page(nullptr);
    AddStems(*page.GetStave(0), {300, 200});
    AddStems(*page.GetStave(1), {250});
    page.GetStave(1)->m_extraStems.emplace_back();
    page.GetStave(0)->m_extraStems.emplace_back();
    // Staff 3 is no staff in use: slot 2 is empty.
    AddStems(*page.GetStave(3), {100});
    // Marked as exported already, the stem at 300 must not reach the builder again, which leaves
    // the one at 200 and the extra stem for staff 0.
    page.GetStave(0)->GetStem(0).exported = 1;
    page.m_clefs.AddItem(1, At(3), 1);
    page.m_pedalPed.AddSymbol(0, At(4));

    // The builder accepts staff 0 and refuses staff 1.
    test::CRecordingBuilder builder(1);
    page.ExportToScore(builder, 2);
    // Staff 0's stems not yet exported are handed to the builder (which
    // makes nothing here, so they stay unexported); staff 1's are not.
    EXPECT_EQ(page.GetStave(1)->GetStem(0).exported, 0U);
    // A refused staff loses its extra stems along with its ordinary ones, and neither may be
    // marked as exported.
    EXPECT_EQ(page.GetStave(1)->m_extraStems[0].exported, 0U);
    EXPECT_EQ(page.GetStave(3)->GetStem(0).exported, 0U);
    // The other locators still export (the clef's staff is refused too).
    EXPECT_EQ(Creators(builder.m_log), (std::vector<std::string>{"AddBeamedStem 2 199 4 0 true null",
                                                                 "AddBeamedStem 2 -1 4 0 true null",
                                                                 "AddPedal 2 [4 10 14 30] 1"}));
    // The first two moves belong to the stems, which go from the last staff in use to the first:
    // staff 1 is refused, staff 0 accepted. The third is the clef's refused staff and the fourth
    // the pedal's. Staff 3 causes no move at all.
    const std::vector<std::string> cursorMoves
        = {"SetCursorToStave 2 1", "SetCursorToStave 2 0", "SetCursorToStave 2 1", "SetCursorToStave 2 0"};
    std::vector<std::string> moves;
    for (const std::string& line : builder.m_log) {
        if (line.rfind("SetCursorToStave", 0) == 0)
            moves.push_back(line);
    }
    EXPECT_EQ(moves, cursorMoves);
}

// A system of two staves from x 100 to 2100 (spacing 20), its barlines
// filed on the first staff as the measure columns file them: a backward
// repeat at 700 and, where given, a forward one at 800 (from the staff's
// left end, so page columns 800 and 900); a key change between them at
// page 810 .. 850 on the first staff.
struct SPage {
    // The page keeps pointers into this array, so it is declared first to outlive the page, and a
    // copied SPage would still point at the records of the one it was copied from.
    std::array<TStaveRecord, 2> records{};
    CLocPage page{nullptr};

    explicit SPage(bool opening)
    {
        for (int s = 0; s < 2; ++s) {
            TStaveRecord& record = records[std::size_t(s)];
            record.left = 100;
            record.right = 2100;
            record.spacing = 20;
            // The downward link on staff 0 is what makes the two staves one system.
            record.links = s == 0 ? kStaveLinkDown : 0;
            page.GetStave(s)->m_params.m_pStaff = &record;
        }
        // Only the left of a barline's rectangle is filled in, measured from the staff's left end:
        // 300 is page column 400. The key signs, rests and notes below use page columns.
        page.m_barlines.AddBarline(0, CRect(300, 0, 0, 0), 0, CBarlineChunk::kSingle);
        page.m_barlines.AddBarline(0, CRect(700, 0, 0, 0), 0, CBarlineChunk::kEndRepeat);
        // A stroke of the repeat, masked only.
        page.m_barlines.AddBarline(0, CRect(790, 0, 0, 0), 1, CBarlineChunk::kSingle);
        // The opening repeat becomes barline 3, after the single one (0), the backward repeat (1)
        // and its stroke (2). The tests rely on these indices.
        if (opening)
            page.m_barlines.AddBarline(0, CRect(800, 0, 0, 0), 0, CBarlineChunk::kStartRepeat);
        page.m_keySigns.AddItem(0, CRect(810, 100, 850, 180), 2);
    }
    // Takes page columns and fills just a note count and bounds 22 wide, so a note at 860 reaches
    // to 882.
    void AddNote(int staff, int left)
    {
        CLocStem stem;
        stem.noteCount = 1;
        stem.bounds = CRect(left, 90, left + 22, 170);
        page.GetStave(staff)->InsertStem(page.GetStave(staff)->GetStemCount(), stem);
    }
    const TLocMgrBarlineItem& Barline(int i) const
    {
        return static_cast<const TLocMgrBarlineItem&>(*page.m_barlines.GetAt(i));
    }
};

TEST(LocPageExportTest, AKeyBetweenTwoRepeatBarlinesStartsTheMeasureAfterTheFirst)
{
    struct Case {
        const char* name;
        bool keyAlone;
        void (*add)(SPage&);
    } cases[] = {
        {"the key alone", true, [](SPage&) {}},
        {"a flat of the key the second staff read as a rest", true,
         [](SPage& p) { p.page.m_rests.AddItem(1, CRect(815, 300, 835, 340), 4); }},
        {"the blurred thick stroke read as a rest", true,
         [](SPage& p) { p.page.m_rests.AddItem(1, CRect(895, 300, 915, 340), 4); }},
        {"a note between them", false, [](SPage& p) { p.AddNote(1, 860); }},
        {"a rest clear of the key", false, [](SPage& p) { p.page.m_rests.AddItem(1, CRect(860, 300, 875, 340), 4); }},
        {"no signature", false, [](SPage& p) { p.page.m_keySigns.RemoveAt(0); }},
    };
    for (const Case& c : cases) {
        SPage p(true);
        // The key spans 810 to 850 and the forward repeat stands at page column 900. A rest at 815
        // to 835 lies inside the key and one at 895 to 915 straddles the barline, so both pass for
        // misread ink. A note at 860 to 882 or a rest at 860 to 875 touches neither and counts as
        // music, which keeps the barlines apart.
        c.add(p);
        p.page.JoinBarlinesAroundSignatures();
        EXPECT_EQ(p.Barline(1).type, c.keyAlone ? CBarlineChunk::kEndAndStartRepeat : CBarlineChunk::kEndRepeat)
            << c.name;
        // The absorbed forward repeat stays in the list but gets flag 1, the same flag as the
        // stroke that is only masked, so the indices of the other barlines hold.
        EXPECT_EQ(p.Barline(3).flag, c.keyAlone ? 1 : 0) << c.name;
        EXPECT_EQ(p.Barline(0).type, CBarlineChunk::kSingle) << c.name;
        if (c.keyAlone) {
            // Joining also removes the misread rests; a real rest would have prevented the join.
            EXPECT_EQ(p.page.m_rests.GetCount(), 0) << c.name << ": the key's and the barline's ink";
        }
    }
}

TEST(LocPageExportTest, ACourtesyKeyAfterTheSystemsLastBarlineMakesNoMeasure)
{
    struct Case {
        const char* name;
        bool courtesy;
        void (*add)(SPage&);
    } cases[] = {
        {"the key alone", true, [](SPage&) {}},
        {"a note after the key", false, [](SPage& p) { p.AddNote(0, 1000); }},
        {"a note of the second staff under what the first read as a key", false, [](SPage& p) { p.AddNote(1, 820); }},
        {"a flat of the key the second staff read as a note", true, [](SPage& p) {
             p.page.m_keySigns.AddItem(1, CRect(810, 300, 850, 380), 2);
             p.AddNote(1, 820);
         }},
        {"a rest after the barline", false, [](SPage& p) { p.page.m_rests.AddItem(1, CRect(1000, 300, 1020, 340), 4); }},
    };
    for (const Case& c : cases) {
        // Without the forward repeat, the backward one at page column 800 is the system's last
        // barline and the key follows it.
        SPage p(false);
        // A note on the second staff at 820 to 842 counts as music while only the first staff has
        // a key there. Once the second staff has its own key over 810 to 850, the same note passes
        // for a piece of that key.
        c.add(p);
        p.page.JoinBarlinesAroundSignatures();
        EXPECT_EQ(p.Barline(1).type, CBarlineChunk::kEndRepeat) << c.name;
        // The staff is 2100 - 100 = 2000 wide, so the barline moves to one spacing of 20 before
        // its right end, at 1980. Where music follows, it stays at 700.
        EXPECT_EQ(p.Barline(1).rect.left, c.courtesy ? 2000 - 20 : 700) << c.name;
        // A courtesy key is dropped on each staff that has one, so the case with two keys also
        // ends at 0.
        EXPECT_EQ(p.page.m_keySigns.GetCount(), c.courtesy ? 0 : 1) << c.name;
        EXPECT_EQ(p.Barline(0).rect.left, 300) << c.name;
    }
}

} // namespace
} // namespace ov
