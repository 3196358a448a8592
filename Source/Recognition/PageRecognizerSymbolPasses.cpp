// The steps of the symbol stage between its set-up and its end: the signs
// at every staff's start, each staff's stems and parameters over its
// measure areas, the late page passes, and the export. Worker thread of the
// page.

#include "Recognition/PageRecognizer.h"
#include "Recognition/PageRecognizerSymbolStage.h"
#include "Recognition/builder/ScoreBuilder.h"

#include "Recognition/staves/StaffCrossSection.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/classification/StaffLineRuns.h"
#include "Recognition/classification/SymbolNetGlue.h"
#include "Recognition/locators/clefs/ClefSearch.h"
#include "Recognition/locators/signatures/KeySignatureFitting.h"
#include "Recognition/locators/rests/MmrNumberReader.h"
#include "Recognition/locators/ProfileView.h"
#include "Recognition/networks/Tarvix.h"
#include "Recognition/ocr/TextOcr.h"
#include "Score/Progress.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// The staff parameter value's two head sizes: (A, C) from the staff's
// height, or from its spacing for staves of fewer than three lines.
std::pair<int, int> HeadSizes(const TStaveRecord& staff)
{
    // Both sizes use integer division that drops remainders. With outer lines at 100 and 180, H is
    // 80, so the first size is 82/4 + 96/32 = 20 + 3 = 23 and the second 82/4 + 88/16 = 20 + 5 =
    // 25.
    const TStaveSample& first = staff.FirstSample();
    if (first.lineCount >= 3) {
        const int H = first.BottomLine() - first.TopLine();
        return {(H + 2) / 4 + (H + 16) / 32, (H + 2) / 4 + (H + 8) / 16};
    }
    // The height of one or two lines says nothing of a full staff, so the spacing stands in: for
    // 20 it gives 10 + 20 = 30 and 5 + 20 = 25.
    const int s = staff.spacing;
    return {(s + 1) / 2 + s, (s + 2) / 4 + s};
}

} // namespace

// The per-staff vectors get their full size here, so every staff number below StaffCount() is a
// valid index before any pass has run. The constructor's arguments are kept as references and must
// outlive the stage.
CPageRecognizer::SSymbolStage::SSymbolStage(CPageRecognizer& owner, CLocPage& store, CScoreBuilder& pageBuilder,
                                            const SOcrPictures& ocr, const tarvix::Image& picture)
    : recognizer(owner)
    , page(store)
    , builder(pageBuilder)
    , pictures(ocr)
    , bilevel(picture)
    , symbols(std::size_t(CLocPage::kMaxStaves))
    , signatures(std::size_t(CLocPage::kMaxStaves))
    , stemLimits(std::size_t(CLocPage::kMaxStaves), kNoLimit)
{
    for (TStaffSymbolList& list : symbols) {
        list.fill(0);
        list[0] = 4;
    }
}

// Gives one entry per staff, in table order, each with a column at the left end and one at the
// right. A staff without lines still gets its entry with empty columns, so an index in the result
// remains the staff number.
std::vector<TOcrStaff> CPageRecognizer::SSymbolStage::OcrStaves() const
{
    std::vector<TOcrStaff> staves;
    for (int n = 0; n < StaffCount(); ++n) {
        const TStaveRecord& staff = recognizer.m_pStaveTable->staves[std::size_t(n)];
        TOcrStaff columns;
        for (const int x : {staff.left, staff.right}) {
            const TStaveSample lines = StaffLinesAtColumn(staff, x);
            SOcrStaffColumn column;
            column.x = x;
            // The clamp makes a negative line count read as no lines and stops a large one from
            // running past the fixed line array.
            for (int line = 0; line < std::clamp(lines.lineCount, 0, kMaxStaffLines); ++line)
                column.lineY.push_back(lines.lineY[std::size_t(line)]);
            columns.push_back(column);
        }
        staves.push_back(columns);
    }
    return staves;
}

// Must run before the first staff is read: until then Buffer() hands out empty spans and the work
// area is null.
void CPageRecognizer::SSymbolStage::AllocateBuffers()
{
    // The extra element makes a coordinate equal to the page's width or height a valid index; a
    // page of 2480 by 3508 gets 3509 elements.
    const std::size_t longest = std::size_t(std::max(recognizer.GetPageWidth(), recognizer.GetPageHeight()) + 1);
    for (std::vector<std::int16_t>& buffer : buffers)
        buffer.assign(longest, 0);
    work = std::make_unique<TLocWorkArea>();
    work->PrepareStaffBuffers(int(longest));
    // The factors are widened to size_t before they are multiplied, so a large page does not
    // overflow int, and a unit of 0 counts as 1. With a width of 2480, a unit of 20 and the 3509
    // above, this is 396800 + 3509 = 400309 elements.
    scratch.assign(std::size_t(recognizer.GetPageWidth()) * std::size_t(std::max<int>(1, recognizer.m_unit)) * 8 + longest,
                   0);
}

// Zero without a table. The cap by both capacities lets one staff number index the table, the page
// store and this stage's vectors alike.
int CPageRecognizer::SSymbolStage::StaffCount() const
{
    const TStaveTable* table = recognizer.m_pStaveTable.get();
    return table != nullptr ? std::clamp(table->count, 0, std::min<int>(kMaxStaves, CLocPage::kMaxStaves)) : 0;
}

void CPageRecognizer::SSymbolStage::Step(IProgress* progress) const
{
    if (progress != nullptr)
        progress->Step(1);
}

bool CPageRecognizer::SSymbolStage::Cancelled(IProgress* progress) const
{
    return progress != nullptr && progress->IsCancelled();
}

// Works in two rounds. The first reads each staff by itself, clef, then key, then signatures, each
// search starting where the one before it ended; the vote over the time signatures then needs
// every staff's entry, so the agreed times are copied to the sign table in a second loop.
void CPageRecognizer::ReadStaffStartSigns(SSymbolStage& stage)
{
    TStaveTable& table = *m_pStaveTable;
    for (int h = 0; h < stage.StaffCount(); ++h) {
        table.SetCurrent(h);
        const TStaveRecord& staff = table.staves[std::size_t(h)];
        TClefWork work;
        work.profile = stage.Buffer(3);
        work.scratch = {stage.scratch.data(), int(stage.scratch.size())};
        work.symbols = &stage.symbols[std::size_t(h)];
        work.clefs = &stage.page.m_clefs;
        TRect16 clef{};
        const int kind = RecognizeStartClef(clef, work, staff, h);
        CSignTable::SSigns& start = stage.signs.At(0, h);
        start.clef = kind;
        if (kind != 0)
            stage.page.m_clefs.AddItem(h, CRect(clef.left, clef.top, clef.right, clef.bottom), kind);
        // The key follows the clef, or the staff's left end without one.
        const TStaveSample lines = StaffLinesAtColumn(staff, staff.left);
        TKeySlots boxes{};
        // Slot 0 tells the key search where to start. Without a clef it is a box of no width at
        // the staff's left end, as high as the staff there.
        boxes[0] = kind != 0 ? clef : MakeRect16(staff.left, lines.TopLine(), staff.left, lines.BottomLine());
        // Taken before the key search, which is handed the same boxes: once a key is found, slot 0
        // holds its first accidental and no longer the clef.
        const int x = boxes[0].right;
        const TKeyFitContext context{this, &staff, stage.Buffer(5), {}};
        const int key = FindKeySignature(context, 1, kind, boxes);
        SKeyChange fitter;
        SStaffSignatures& entry = stage.signatures[std::size_t(h)];
        entry.keyCode = key;
        if (key != 0) {
            fitter.chosen = key;
            fitter.accidentals = boxes;
            TRect16 end = boxes[0];
            // The low byte of the key code counts the slots in use, so a count of 3 joins slots 0,
            // 1 and 2 into one box. The cap of 8 bounds the index whatever the byte holds.
            for (int i = 1; i < std::min(key & 0xFF, 8); ++i) {
                end.left = std::min(end.left, boxes[std::size_t(i)].left);
                end.top = std::min(end.top, boxes[std::size_t(i)].top);
                end.right = std::max(end.right, boxes[std::size_t(i)].right);
                end.bottom = std::max(end.bottom, boxes[std::size_t(i)].bottom);
            }
            entry.boxes[8] = end;
        }
        ReadStaffSignatures(h, x, fitter, stage.signatures, stage.page, stage.Buffer(5));
        // The vote reads the time signature again after the key that
        // stands, else after the clef.
        entry.boxes[0] = entry.boxes[8];
        // Only the part above the low byte goes to the vote: 0x0203 becomes 0x0200. The sign table
        // keeps the whole code, and a negative one is stored there as 0.
        entry.keyCode = entry.previousKey > 0 ? entry.previousKey & ~0xFF : 0;
        start.key = std::max(entry.previousKey, 0);
        start.keyEnd = start.end = entry.boxes[8];
    }
    AgreeTimeSignatures(stage.builder, 0, stage.signatures, stage.page.m_timeSigns, stage.Buffer(5));
    for (int h = 0; h < stage.StaffCount(); ++h) {
        const SStaffSignatures& entry = stage.signatures[std::size_t(h)];
        CSignTable::SSigns& start = stage.signs.At(0, h);
        start.time = entry.timeCode;
        // The end only ever moves right, and the sign of the stored value is dropped: with the key
        // ending at 180 and a stored -230 it becomes 230. WriteSignatureEnds later works from
        // these ends.
        start.end.right = static_cast<std::int16_t>(std::max<int>(start.end.right, std::abs(entry.signatureEnd[0])));
    }
}

// For each staff, gathers stem candidates from all its measure areas into the one shared work
// area, sets the staff's parameters, and then moves the candidates to the staff's store. That last
// step has to come before the next staff, which fills the same work area again.
void CPageRecognizer::FindStaffStems(SSymbolStage& stage, IProgress* /*progress*/)
{
    TStaveTable& table = *m_pStaveTable;
    TLocWorkArea* work = stage.work.get();
    for (int staff = 0; staff < stage.StaffCount(); ++staff) {
        table.SetCurrent(staff);
        TStaveRecord& record = table.staves[std::size_t(staff)];
        // The first and last staves have a null neighbour on their outer side.
        const TStaffTriple triple{staff > 0 ? &table.staves[std::size_t(staff - 1)] : nullptr, &record,
                                  staff + 1 < table.count ? &table.staves[std::size_t(staff + 1)] : nullptr};
        const TBarlineList& barlines = m_pBarlinesOnPage->lists[std::size_t(staff)];
        CMmrNumberReader numbers(&m_rlePage, &record, this, m_pNetworks);
        numbers.SetOcrPictures(stage.pictures);
        int limit = SSymbolStage::kNoLimit;
        // Declared outside the area loop, so one value serves the sign search over all areas of
        // the staff and is back at 0 for the next staff.
        int segnoLimit = 0;
        TStaffRegions regions;
        for (int a = stage.FirstMeasureArea(staff); ComputeMeasureRegions(a, table, staff, regions, barlines) == 1;
             ++a) {
            stage.page.FindStemCandidates(triple, regions, *work, staff);
            // Stays at kNoLimit when the staff has no measure area at all; the band search below
            // tests for that.
            limit = std::min<int>(limit, regions.inside.left);
            const CRect inside(regions.inside.left, regions.inside.top, regions.inside.right, regions.inside.bottom);
            if (numbers.Read(inside))
                stage.page.m_multiRests.AddItem(staff, numbers.m_bar, numbers.m_number);
            const std::int16_t position[4] = {regions.above.left, regions.above.top, 0, regions.above.bottom};
            stage.page.FindSegnoCoda(record, position, *work, segnoLimit, staff, m_pPage);
        }
        // The stretch before the first measure area (the signs at the
        // staff's start) is searched for stems too, as one band over the
        // staff and two spaces above and below it.
        const int bandLeft = record.left + 5;
        // Without a measure area the band would run to x = 100000, and with an area starting at
        // the staff's left end it would have no width; both are passed over.
        if (limit != SSymbolStage::kNoLimit && bandLeft < limit) {
            // The lines are taken at the band's middle, which halves the error at its ends on a
            // sloping staff.
            const TStaveSample lines = StaffLinesAtColumn(record, (bandLeft + limit) / 2);
            const int top = lines.TopLine() - 2 * record.spacing;
            const int bottom = lines.BottomLine() + 2 * record.spacing;
            TStaffRegions band;
            // The whole band goes in as the upper region, and the other two are one-pixel strips
            // along its edges. With lines from 100 to 180 and a spacing of 20, the regions are 60
            // to 220, 59 to 60 and 220 to 221.
            band.above = MakeRect16(bandLeft, top, limit, bottom);
            band.inside = MakeRect16(bandLeft, top - 1, limit, top);
            band.below = MakeRect16(bandLeft, bottom, limit, bottom + 1);
            stage.page.FindStemCandidates(triple, band, *work, staff);
        }
        stage.stemLimits[std::size_t(staff)] = limit;
        std::vector<std::int16_t> inkBuffer;
        const int lineInk = stage.page.MeasureLineInk(staff, record, inkBuffer);
        const std::pair<int, int> heads = HeadSizes(record);
        stage.page.SetStaveParams(staff, &record, &m_pageGeometry, heads.first, heads.second, lineInk);
        // Every staff store receives the same pointers, so nothing one staff leaves in these
        // buffers can be relied on once another has used them.
        stage.page.GetStave(staff)->m_params.AttachWorkBuffers(work->staffBufferPointers.data());
        stage.page.TakeStemCandidates(staff, *work);
    }
}

// The return value is 0 in every case; what was found is in the staff table and, through
// AddOssias, in the builder. It runs with a work area of its own and needs no symbol stage.
int CPageRecognizer::FindOssias(CScoreBuilder& builder)
{
    if (m_pStaveTable == nullptr || m_pBarlinesOnPage == nullptr)
        return 0;
    CLocPage& page = GetLocPage();
    TStaveTable& table = *m_pStaveTable;
    const auto work = std::make_unique<TLocWorkArea>();
    // Ossia staves are entered after the staff they stand over; the walk
    // passes over them.
    for (int staff = 0; staff < std::min(table.count, kMaxStaves); ++staff) {
        if (table.staves[std::size_t(staff)].ossiaMark != 0)
            continue;
        table.SetCurrent(staff);
        const TStaffTriple triple{staff > 0 ? &table.staves[std::size_t(staff - 1)] : nullptr,
                                  &table.staves[std::size_t(staff)],
                                  staff + 1 < table.count ? &table.staves[std::size_t(staff + 1)] : nullptr};
        // A copy, so all areas of this staff are computed from the same barlines whatever happens
        // to the page's lists meanwhile.
        const TBarlineList barlines = m_pBarlinesOnPage->lists[std::size_t(staff)];
        TStaffRegions regions;
        for (int a = 0; ComputeMeasureRegions(a, table, staff, regions, barlines) == 1; ++a) {
            int rightEnd = 0;
            // Stops at the first ossia found over a staff. The neighbour pointers and regions were
            // taken before the table changed and must not be used after it.
            if (page.FindOssiaStaff(triple, *work, regions.above, staff, rightEnd, table, true) != 0)
                break;
        }
    }
    builder.AddOssias(table);
    return 0;
}

// Returns false as soon as a cancel is seen, and the caller then skips the export. The passes
// share the page store and build on each other's results, so their order matters.
bool CPageRecognizer::RunLatePasses(SSymbolStage& stage, IProgress* progress)
{
    CLocPage& page = stage.page;
    const int count = stage.StaffCount();
    // Stems taken and shared, the signatures found after the barlines.
    page.ComputeStemWidths();
    page.ShareStemsWithNeighbours();
    page.m_keySigns.FindKeySignatures();
    page.m_timeSigns.FindTimeSignatures();
    page.m_timeSigns.RemoveStemsInTimeSignatures();
    // Comes after the key and time searches, so the stems found in the band before the first
    // measure area are still in the store while those run. A staff whose limit is kNoLimit loses
    // none.
    page.RemoveStemsBeforeLimits(stage.stemLimits, count);
    page.m_keySigns.RemoveStemsInSignatures();
    page.CheckAllStemEnds();
    page.FindAllStemlessHeads();
    page.DropAllStemlessHeadsAtStems();
    stage.Step(progress);
    if (stage.Cancelled(progress))
        return false;
    // Stems found twice made one, heads, the stems resolved and the beams
    // built, grace notes.
    page.GroupAllStems();
    page.DetectThinStems();
    page.RecogniseAllStemHeads();
    page.ResolveStems();
    page.m_keySigns.RemoveSignaturesAtStems();
    page.m_barlines.Sort();
    page.TakeSmallBeamedGroupsAsGraceNotes();
    page.TakeSmallLoneNotesAsGraceNotes();
    page.RemoveNotesUnderGraceNotes();
    stage.Step(progress);
    if (stage.Cancelled(progress))
        return false;
    // No pass belongs to this step, but the count needs it: seven steps before this method, seven
    // in it and one after the export make up the 15 of the progress range.
    stage.Step(progress);
    if (stage.Cancelled(progress))
        return false;
    page.FindOctaveLines(progress);
    stage.Step(progress);
    if (stage.Cancelled(progress))
        return false;
    // The symbols found so far are masked before the marks are searched, so that search works on
    // what remains; the objects it cannot explain go to the leftovers that ExportSymbols
    // classifies.
    page.MaskFoundSymbols(&m_pPage, *m_pStaveTable, nullptr);
    stage.Step(progress);
    if (stage.Cancelled(progress))
        return false;
    page.RecogniseMarks(&stage.leftovers, progress);
    stage.Step(progress);
    if (stage.Cancelled(progress))
        return false;
    page.m_barlines.RemoveGroupsAtArpeggios(page.m_arpeggios);
    page.TraceArcsOnUnmaskedPage(m_pStaveTable.get());
    page.RemoveRestsAtArcEnds();
    page.AddFingerings();
    page.FilterFingerings();
    stage.Step(progress);
    if (stage.Cancelled(progress))
        return false;
    return true;
}

// Corrects the page store against the recognised words, lets the networks classify the leftovers,
// and only then exports, so that the score is written from the store after its last changes.
void CPageRecognizer::ExportSymbols(SSymbolStage& stage)
{
    CLocPage& page = stage.page;
    page.ConfirmDynamicsAgainstWords(m_pTextOcr);
    page.ConfirmJumpSignsAgainstWords(m_pTextOcr);
    // The objects no pass explained, offered to the symbol networks.
    CStaffLineRuns lineRuns;
    // The glue keeps a pointer to these runs, so they are declared before it and outlive it.
    lineRuns.Build(m_rlePage, *m_pStaveTable);
    CSymbolNetGlue glue(m_pNetworks);
    glue.SetStaffLineRuns(&lineRuns);
    glue.SetNetworkImage(m_pNetworks != nullptr ? m_pNetworks->GetImage() : nullptr);
    glue.SetComponentImage(&stage.bilevel);
    glue.SetPageStore(&page);
    glue.SetRecognizePedals(m_options.recognizePedals);
    // Classification has to come first, as the dispatch hands on its results.
    glue.ClassifyCandidates(stage.leftovers);
    glue.DispatchResults();
    page.ExportToScore(stage.builder, 0);
    if (m_pTextOcr != nullptr)
        m_pTextOcr->Interpret(&page);
}

} // namespace ov
