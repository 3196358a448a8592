#pragma once

// CLocPage: the page store of located symbols. While one page is
// recognised every locator of the symbol stage writes what it finds here:
// one staff store per staff (its stems and note heads, made on first use),
// one locator per kind of symbol, the dynamics and pedal marks, the arc,
// arpeggio and octave-line stores, the two stem finders, the fingering
// candidates and the occupancy mask. The late passes clean and merge it,
// its export hands everything to the page's score builder, and Reset
// empties it for the worker's next page.
//
// Each page recogniser holds one, so there is one per recognition worker;
// it has no locks. Geometry is in page pixels. Staff numbers are page-wide,
// 0 .. 63; the staves in use are the leading non-empty slots.

#include "Mac/MacMFC/Point.h"
#include "Recognition/Box.h"
#include "Recognition/locators/LocPageMask.h"
#include "Recognition/locators/arcs/ArcheLocator.h"
#include "Recognition/locators/marks/DynamicSymbol.h"
#include "Recognition/locators/arcs/LocArpeggioList.h"
#include "Recognition/locators/LocMgrBarline.h"
#include "Recognition/locators/beams/LocMgrBeam.h"
#include "Recognition/locators/signatures/LocMgrKeySign.h"
#include "Recognition/locators/rests/LocMgrRest.h"
#include "Recognition/locators/signatures/LocMgrTimeSign.h"
#include "Recognition/locators/LocStave.h"
#include "Recognition/locators/arcs/OttavaLocator.h"
#include "Recognition/locators/marks/PedalSymbol.h"
#include "Recognition/locators/rests/RestMarkSearch.h"
#include "Recognition/locators/marks/SingleDigitFinder.h"
#include "Recognition/locators/SmallLocators.h"
#include "Recognition/locators/stems/StemFinder.h"
#include "Recognition/networks/TarvixImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ov {

class CImage;
class CPageRecognizer;
class CRlePage;
class CScoreBuilder;
class CStaffLinesReader;
class CTextOcr;
class IProgress;
struct ImageRecord;
struct TOcrSymbol;
struct TLocWorkArea;
struct TStaffRegions;
struct TStaffTriple;
struct TStaveTable;

namespace tarvix {
class Tarvix;
}

class CComponentExtractor;

// Names the inverted cut-out of a blob: 'S' segno, 'C' coda, '0' nothing.
using TJumpSignClassifier = std::function<char(const ImageRecord& cutout)>;

// Names the inverted cut-out beside a stem: '1' a slashed grace note, '2'
// a plain one, '0' neither.
using THeadBoxClassifier = std::function<char(const ImageRecord& cutout)>;

// Searches both ends of a stem for a sloped beam band: a candidate beam
// line for the top end and one for the bottom end.
using TStemEndBeamSearch =
    std::function<void(const CLocStem& stem, CLocStaveParams& params, CLocBeamLine& top, CLocBeamLine& bottom)>;

class CLocPage {
public:
    static constexpr int kMaxStaves = 64;

    // The recogniser's run-length page and current-staff reader, and the
    // recogniser itself (its page size and text engine); all borrowed, any
    // may be null (no page: every size 0).
    CLocPage(CRlePage* rlePage, const CStaffLinesReader* reader, CPageRecognizer* owner);
    // The same over the recogniser's own run-length page and reader.
    explicit CLocPage(CPageRecognizer* owner);
    ~CLocPage();
    CLocPage(const CLocPage&) = delete;
    CLocPage& operator=(const CLocPage&) = delete;

    // Empties every locator and store, frees the staves and the unmasked
    // copy; after every page, also a cancelled or failed one.
    void Reset();
    // Deletes the staff stores; every beam pair becomes (1, 1).
    void FreeStaves();

    // --- Staff access (LocPage.cpp) -------------------------------------
    // Staff store n, made on first use; CLocExc_BadNumStave(n) outside 0 ..
    // 63, CLocExc_NoMemory when it cannot be made.
    CLocStave* GetStave(int n);
    // Slot n as it is (null when empty); CLocExc_BadNumStave(n) outside.
    CLocStave* PeekStave(int n) const;
    // CLocExc_BadNumStave(n) for an empty slot, CLocExc_BadNumStem(m).
    CLocStem& GetStem(int n, int m);
    // Drops stem m of staff n from every beam, then from the staff.
    void RemoveStem(int n, int m);
    std::pair<std::int32_t, std::int32_t>& GetStaveBeamPair(int n);
    // Fills staff n's parameter record (made when needed) from the staff
    // record; the head sizes start its head-width estimates.
    void SetStaveParams(int n, const TStaveRecord* staff, const CRleGeometry* page, int headA, int headB, int lineInk);
    CLocStave* FindStaveByParams(const CLocStaveParams* params) const;
    // The leading non-empty slots.
    int GetStaveCount() const;

    // --- Staves by position (LocPagePositions.cpp) -----------------------
    // The staff whose centre (top line at its left end + half its height)
    // is nearest to the rectangle's vertical centre, the lower of two equal
    // ones; null without staves (the index untouched). Staves without
    // geometry throw CLocExc_BadStaveParamsCut.
    CLocStave* FindNearestStave(const CRect& rect, int* index = nullptr);
    CLocStave* FindStaveNearRect(const CRect& rect, int* index = nullptr) const;
    // The staves whose area the rectangle overlaps, ascending, at most 64.
    int FindStavesContaining(const CRect& rect, std::array<int, kMaxStaves>& staves);
    // The y between staff n and n + 1 at column x; the page's last row for
    // the last staff.
    int GetGapBetweenStaves(int n, int x);

    // Whether the dot stands within a space before a barline of staff n
    // that the barline analysis found with repeat dots beside it: one of
    // those dots, which print as thick as a note's or rest's augmentation
    // dot and pass the dot tests, and no dot of what stands before the
    // barline (LocPageQueries.cpp).
    bool IsRepeatBarlineDot(int n, const CRect& dot, int spacing) const;
    // Whether the middle column of the rectangle lies within a space beside
    // (before or after) a barline of staff n that the barline analysis found
    // with repeat dots: the columns of those dots (LocPageQueries.cpp).
    bool StandsOnRepeatDots(int n, const CRect& rect, int spacing) const;
    // The column where the signs at the start of staff n end: its start
    // barline's right edge, which the signature reading carries past the
    // clef, key and time signature standing there; -1 when the staff has
    // no start barline (LocPageQueries.cpp).
    int StaffStartSignsEnd(int n) const;

    // --- Page geometry (LocPagePositions.cpp) ----------------------------
    CPageRecognizer* GetRecognizer() const
    {
        return m_pOwner;
    }
    const CRlePage* GetRlePage() const
    {
        return m_pRlePage;
    }
    int GetPageWidth() const;
    int GetPageHeight() const;
    // Cut to the page; a box left with no width or height becomes zeros.
    void ClipRectToPage(CBox& box) const;
    bool IsRectInPage(const CBox& box) const;

    // --- What has been found (LocPageQueries.cpp). The *At queries that
    // take a rectangle by reference replace it by the item found. ---------
    bool FindBeamAt(CRect& rect, int minimumWidth) const;
    // Whether the rectangle meets the band of a beam at least that long
    // (no limit below 1) that belongs to a staff store.
    bool HitsBeam(const CRect& rect, int minimumLength) const;
    bool FindClefAt(CRect& rect) const;
    bool FindTimeSignAt(CRect& rect) const;
    // Whether half the rectangle or more lies inside a clef or a time
    // signature found: ink of that sign, not a symbol of its own.
    bool IsMostlyInsideClefOrTimeSign(const CRect& rect) const;
    // The guitar item touching the rectangle once raised by a sixth of its
    // height.
    bool FindGuitarDiagramAt(CRect& rect) const;
    // Pedal marks and every dynamics mark but fp, in member order.
    bool IsDynamicsAt(CRect& rect) const;
    // Both ends inside the grown fermata box of one stem or rest.
    bool IsFermataArc(const CPoint& a, const CPoint& b) const;
    bool OverlapsLongPedal(const CRect& rect) const;
    bool OverlapsOttava(const CRect& rect) const;
    // Whether a recognised text line takes the box (a box lying mostly in
    // its nearest staff's band never is text).
    bool IsTextAt(const CBox& box) const;
    // The areas taken by other page content are the recognised text lines'
    // stretches: a line is cut where its words stand more than ten line
    // heights apart (a bar number at the system's start and a tuplet's
    // digit far right of it are read as one line, whose box would cover
    // the signs between them, an editor's accidentals over the notes). A
    // box the line's whole box does not take stays free.
    bool IsInTakenRegion(const CBox& box) const;

    // --- Stems of one staff (LocPageStems.cpp) ---------------------------
    // Runs both finders over the regions of one measure area; the line
    // finder's result.
    int FindStemCandidates(const TStaffTriple& staves, const TStaffRegions& regions, TLocWorkArea& work, int staff);
    // After the staff's last area: the nested candidates go, and staff n
    // takes the stems and long lines; a CLocExc keeps what was taken.
    void TakeStemCandidates(int n, TLocWorkArea& work);
    // Every stem two voices share split in two, the lower part inserted
    // after it (the beams told); a staff holding 256 stems splits no
    // more. A CLocExc ends that staff's pass.
    void SplitTwoVoiceStems();
    // --- The late passes over stems (LocPageStemPasses.cpp) --------------
    // Each staff's median stem width.
    void ComputeStemWidths();
    // A stem reaching into the staff above or below (ossia staves and
    // the pieces of split staves passed over as the staff table marks
    // them) is copied into that staff too, both records marked shared; a
    // full staff store takes no copy.
    void ShareStemsWithNeighbours();
    // Every stem of staves 0 .. count - 1 whose left edge lies left of
    // its staff's limit goes (100000 removes all).
    void RemoveStemsBeforeLimits(const std::vector<int>& limits, int count);
    // Both ends of every stem again in mode 1; a CLocExc ends the pass.
    void CheckAllStemEnds();
    // Each staff's stemless head candidates; a CLocExc ends the pass.
    void FindAllStemlessHeads();
    // Each staff drops the candidates standing where a stem's heads stand.
    void DropAllStemlessHeadsAtStems();
    // Each staff makes one of the stems it found more than once, the beams
    // told of the stems removed.
    void GroupAllStems();
    // Sets the thin-stem flag when stems under 3 pixels wide are at least
    // half as many as wider ones, or there is no wider one; never clears
    // it.
    void DetectThinStems();
    // The head search of every staff; a CLocExc ends the pass.
    void RecogniseAllStemHeads();

    // --- Resolving stems (LocPageStemResolve.cpp) ---------------------------
    // Stems without notes, the two copies of shared stems, two-voice
    // splits, conflicts in a staff and between staves, the beam build and
    // the stems' own checks, in that order.
    void ResolveStems();
    // A stem without notes goes; unless it meets a note's head or
    // accidental, the barline locator keeps it as a stemless stroke.
    void DropNotelessStems();
    // The copies of one shared stem in staves i and i + 1: the copy of the
    // staff that loses goes.
    void ResolveSharedPairs();
    // The staff that loses stem j of staff i against stem k of staff b, or
    // -1 when they are not copies of one shared stem.
    // CLocExc_BadNumStave for a staff outside 0 .. 63 or without a store.
    int ChooseSharedStemOwner(int i, int j, int b, int k);
    // The stem at k + 1 of staff n, the beams' stem numbers following;
    // false (nothing inserted) when the staff holds 256 stems.
    bool InsertSplitStem(int n, int k, const CLocStem& stem);
    // Copies of one stem in neighbouring staves, and stems of one staff
    // overlapping notes of the staff above: one of each pair stays.
    void ResolveStemsBetweenStaves();

    // --- Conflicts between stems (LocPageStemChecks.cpp) ------------------
    // Each stem of a staff against the later stems (further left) up to
    // the first whose bounds end more than a staff height left of its
    // bounds: tenutos over the other's beam rows cleared both ways; for
    // bounds that meet, the accidental cut, the flag over heads and the
    // shared heads, the first asking a discard removing that stem, else
    // the first stem's accidentals overlapping the other's dropped. A
    // CLocExc ends one pair's comparison.
    void MergeStemsInStaves();
    // The copy of a cross-staff stem that stays (stem keepStem of staff
    // keepStaff): tenutos over each other's beam rows cleared, its notes
    // lying in the other copy's staff moved there, and the other copy
    // removed.
    void KeepCrossStaffCopy(int keepStaff, int keepStem, int dropStaff, int dropStem);
    // Stems of two staves beside each other: the accidental cut of the one
    // right of the other, measured by staff a's height; 1 when it removed
    // the left stem.
    int CutStemsAcrossStaves(int staffA, int a, int staffB, int b);
    // After the beam build: every stem its own check discards is removed;
    // a CLocExc skips one stem.
    void RemoveRejectedStems();
    // Every stem of every staff (a copy) offered to the grace-note check;
    // then the heads each grace-note item covers by more than half of the
    // smaller area go from its staff, with the stems left without notes. A
    // CLocExc ends the pass.
    void RemoveNotesUnderGraceNotes();
    // Every beam whose lines are thinner than the staff's beams and whose
    // heads are narrower than its filled heads joins grace notes: each of
    // its stems becomes a grace item of its head at the stem's head end,
    // the stems leave their staff (the beam with them) and the group's
    // box goes to the trash locator. A CLocExc leaves that group as found.
    void TakeSmallBeamedGroupsAsGraceNotes();
    // Whether the beam joins such a group (every stem on one staff, filled
    // heads of its own staff only, at least two stems).
    bool IsGraceGroup(const CLocBeamPage& beam);
    // Every unbeamed up stem with a flag, one small filled head of its own
    // staff, a stem shorter than the staff's stems and a normal head close
    // on its right is a grace note: it becomes a grace item of its head, leaves
    // its staff and its box goes to the trash locator. A CLocExc leaves
    // that stem as found.
    void TakeSmallLoneNotesAsGraceNotes();
    // The owned copy (null for none) goes to the mask region and the page
    // it showed becomes the copy; nothing without a copy.
    void SwapUnmaskedPage();
    // Takes ownership of the copy of the page as it was before masking.
    void SetUnmaskedPage(ImageRecord* copy);
    const ImageRecord* GetUnmaskedPage() const
    {
        return m_pUnmaskedPage;
    }

    // --- Export (LocPageExport.cpp) ---------------------------------------
    void ExportToScore(CScoreBuilder& builder, int cursor);
    // Staff by staff while the slots are in use; a staff the builder cannot
    // point at is skipped, a CLocExc skips one stem.
    void ExportStems(CScoreBuilder& builder, int cursor);

    // --- Per-staff searches (LocPageSearches.cpp) ------------------------
    // The median ink of staff-line boxes one space long along the staff.
    std::int32_t MeasureLineInk(int staff, const TStaveRecord& record, std::vector<std::int16_t>& buffer) const;
    // Segno and coda signs near the position (x, top, unused, bottom); the
    // right limit carries over between calls for one staff.
    void FindSegnoCoda(const TStaveRecord& record, const std::int16_t position[4], TLocWorkArea& work, int& rightLimit,
                       int staff, const ImageRecord* page);
    void CheckSegnoCoda(const CShortRect& blob, const TStaveRecord& record, int& rightLimit, int staff,
                        const ImageRecord* page);
    // A five-line ossia staff in the region enters the table (appended, or
    // inserted after staff `index` with `insert`); 1 with the right end in
    // `rightEnd`, else 0. A full table takes none.
    int FindOssiaStaff(const TStaffTriple& staves, TLocWorkArea& work, const CShortRect& region, int index,
                       int& rightEnd, TStaveTable& table, bool insert);
    // The jump-sign classifier; the glyph classifier when none is set.
    void SetJumpSignClassifier(TJumpSignClassifier classifier)
    {
        m_jumpSignClassifier = std::move(classifier);
    }
    // The head-box classifier; the glyph classifier when none is set.
    void SetHeadBoxClassifier(THeadBoxClassifier classifier)
    {
        m_headBoxClassifier = std::move(classifier);
    }
    char ClassifyHeadBox(const CImage& cutout) const;
    // The stem-end beam search; CStemEndBeamFinder when none is set.
    void SetStemEndBeamSearch(TStemEndBeamSearch search)
    {
        m_stemEndBeamSearch = std::move(search);
    }
    void FindStemEndBeams(const CLocStem& stem, CLocStaveParams& params, CLocBeamLine& top, CLocBeamLine& bottom);
    // The fermata and dot searches of rests and stemless chords: the one
    // set, else the page recogniser's (made on first use).
    const CRestMarkSearch& GetRestMarkSearch();
    void SetRestMarkSearch(std::unique_ptr<CRestMarkSearch> search) { m_restMarkSearch = std::move(search); }

    // --- The last passes of the symbol stage, in their order
    // (LocPageMasking.cpp, LocPageMarks.cpp, LocPageStemMarks.cpp,
    // LocPageFingerings.cpp) -----------------------------------------------
    // The octave lines of every staff.
    void FindOctaveLines(IProgress* progress);
    // Paints the found symbols out of the page in the holder's slot: the
    // mask is built over it (its staff lines cut in 8 segments between
    // samples) and the page as it was kept as the unmasked copy; every
    // stem with its flags, heads and accidentals and the items of the
    // masked locators are painted; `outImage`, when given, receives a copy
    // of the masked page (its former image freed); the staff lines are
    // inked again and the run tables rebuilt. The accidentals are then
    // sought once more on the masked page, and when some were found the
    // overlapping stems share out theirs, the new accidentals are painted
    // and the tables rebuilt again. Nothing without a page the mask takes.
    void MaskFoundSymbols(ImageRecord** page, const TStaveTable& staves, ImageRecord** outImage);
    // Every stem of every staff: all its parts, or only the accidentals
    // found on the masked page. A CLocExc skips a stem.
    void PaintStemsIntoMask(bool accidentalsOnly);
    // Every stem's boxes recomputed and its accidentals sought again
    // (value 1); the number found. A CLocExc skips a stem.
    int RecheckAllStems();
    // Each stem of a staff against the later stems up to the first ending
    // more than a staff height left of it: when their boxes meet, each
    // accidental overlapping one of the other's goes. A CLocExc skips the
    // stem.
    void ShareOverlappingNotes();
    // The late leftover run with a note store in a progress range of two
    // steps (the objects it leaves handed out as boxes when asked), the
    // stemless chords exported on the unmasked page, then the marks and
    // dots settled between stems, rests, key signatures and the staves.
    void RecogniseMarks(std::vector<CBox>* leftovers, IProgress* progress);
    // A rest that a stem's fermata (its box grown by half its size each
    // way) holds is that fermata's arc and dot: it goes.
    void RemoveRestsInStemFermatas();
    // Dots of notes lying on eighth and sixteenth rests go.
    void ClearDotsAtRestMarks();
    // A stem's dot mark that is a neighbouring note's single augmentation
    // dot, nearer to that note than to the stem's own heads, goes; else
    // the note loses the dot.
    void ResolveDotMarks();
    // A key signature an accidental of a stem straddling its right edge
    // breaks goes. A CLocExc ends the pass.
    void CheckKeySignsAgainstStems();
    // Marks on guitar diagrams, beam ends, rests, pedal and dynamics marks
    // go, and two stems sharing a mark keep it at the nearer one.
    void VerifyStemMarks();
    // Stem j of the staff against the later stems overlapping it: of two
    // holding meeting marks in the slot, the farther loses it (stem j
    // keeps it on a tie).
    void ResolveSharedMark(int staff, int j, int slot);
    // Whether the asking stem's below-mark is the slot's above-mark of a
    // stem of the staff, nearer to that stem; a stem of the staff whose
    // mark is farther from it than the asking stem loses its mark.
    bool FindFacingMark(const CRect& mark, int slot, int staff, const CLocStem& asking);
    // The arc pass over the staves on the unmasked page; the masked page
    // is back afterwards (its run tables not rebuilt), also on an
    // exception.
    void TraceArcsOnUnmaskedPage(const TStaveTable* staves);
    // A rest holding the end of a traced slur or tie is that end's ink:
    // on a scan the curve's thin start, blurred into a staff line beside a
    // head, passes for an eighth rest's hook. It goes.
    void RemoveRestsAtArcEnds();
    // Each fingering candidate on no arc or on a slur becomes a fingering
    // item of its nearest staff, unless fingerings are suppressed.
    void AddFingerings();
    // Slurs under two or more fingerings of one beamed group go; then the
    // fingerings on an arc, and the digits filter their items.
    void FilterFingerings();
    // Dynamics marks of k letters touching a recognised word of more than
    // k characters go (fp never).
    void ConfirmDynamicsAgainstWords(const CTextOcr* text);
    // Segno and coda signs whose middle lies inside a recognised word of
    // two characters or more go: they are letters of the word.
    void ConfirmJumpSignsAgainstWords(const CTextOcr* text);

    // --- Barlines around a signature change (LocPageSignatureBarlines.cpp) -
    // A barline that starts a repeat after a key, clef or time signature
    // standing alone after the barline before it, with no note or rest
    // between them, goes: the one before takes its repeat, and the
    // signature starts the measure after it. Signatures standing alone after
    // a system's last barline (courtesy signatures) go, and the barline
    // moves to the staves' end.
    void JoinBarlinesAroundSignatures();
    // The last staff of the system whose first staff is given (the staves
    // joined to the next one).
    int LastStaffOfSystem(int first) const;
    // Whether the staves first .. last read a signature between the page
    // columns left and right and no rest clear of every signature there,
    // nor a note clear of its own staff's.
    bool SignaturesAlone(int first, int last, int left, int right) const;
    // The locator's items of the staves first .. last that reach between
    // the page columns left and right go.
    static void RemoveItemsBetween(CLocMgr& locator, int first, int last, int left, int right);

    // --- The object map (LocPageObjectMap.cpp) ----------------------------
    // The page's byte image (0 ink, 255 paper), borrowed; the object map is
    // made over it on first use and forgotten with it.
    void SetByteImage(const tarvix::Image* image);
    // Null without a byte image.
    CComponentExtractor* GetObjectMap();

    // Members in the page store's order.
    CPageRecognizer* m_pOwner = nullptr;
    tarvix::Tarvix* m_pNetworks = nullptr;
    const tarvix::Image* m_pByteImage = nullptr;
    std::unique_ptr<CComponentExtractor> m_objectMap;
    void* m_pSymbolData = nullptr;
    CRlePage* m_pRlePage = nullptr;
    const CStaffLinesReader* m_pLinesReader = nullptr;
    std::int32_t m_staveCount = 0;
    std::array<std::unique_ptr<CLocStave>, kMaxStaves> m_staves;
    bool m_bThinStems = false;
    CStemFinder m_stemFinder;
    CStemFinder m_lineFinder;
    CLocArpeggioList m_arpeggios;
    CLocMgrTrash m_trash;
    CLocMgrGuitar m_guitar;
    CLocMgrGuitarChord m_guitarChords;
    CLocMgrText m_texts;
    CLocMgrBeam m_beams;
    CLocMgrClef m_clefs;
    CLocMgrKeySign m_keySigns;
    CLocMgrTimeSign m_timeSigns;
    // Where the key-signature fitter reported a key change at a staff's
    // start.
    struct SKeySignArea {
        std::int32_t staff = 0;
        CRect rect;
    };
    std::vector<SKeySignArea> m_keySignAreas;
    CLocMgrRest m_rests;
    CLocMgrBarline m_barlines;
    CLocMgrJumps m_jumps;
    CLocMgrMultiMeasureRests m_multiRests;
    CLocMgrGraceNotes m_graceNotes;
    CLocMgrOssia m_ossias;
    CLocMgrMeasureRepeat m_measureRepeats;
    CLocMgrTrill m_trills;
    CLocMgrFingering m_fingerings;
    CLocMgrLongPedal m_longPedals;
    CPedalPed m_pedalPed;
    CPedalStar m_pedalStar;
    CDynamicPPPP m_dynPPPP;
    CDynamicPPP m_dynPPP;
    CDynamicPP m_dynPP;
    CDynamicP m_dynP;
    CDynamicMP m_dynMP;
    CDynamicFP m_dynFP;
    CDynamicMF m_dynMF;
    CDynamicF m_dynF;
    CDynamicFF m_dynFF;
    CDynamicFFF m_dynFFF;
    CDynamicFFFF m_dynFFFF;
    CDynamicSF m_dynSF;
    CDynamicSFZ m_dynSFZ;
    CArcheLocator m_arcs;
    // The single-digit check; its digits are the fingering candidates.
    CSingleDigitFinder m_singleDigits;
    COttavaLocator m_ottavas;
    CLocPageMask m_mask;
    ImageRecord* m_pUnmaskedPage = nullptr;
    std::array<std::pair<std::int32_t, std::int32_t>, kMaxStaves> m_beamPairs{};

private:
    // The dynamics marks IsDynamicsAt asks, in member order without fp.
    std::array<const CSymbol*, 14> DynamicsQueried() const;
    char ClassifyJumpSign(const CImage& cutout) const;
    // The recognised text lines the box may lie in: none without a text
    // engine or lines, nor for a box lying mostly in its staff's band.
    const std::vector<std::vector<TOcrSymbol>>* TextLinesBeside(const CBox& box) const;

    TJumpSignClassifier m_jumpSignClassifier;
    TStemEndBeamSearch m_stemEndBeamSearch;
    std::unique_ptr<CRestMarkSearch> m_restMarkSearch;
    THeadBoxClassifier m_headBoxClassifier;
};

// Cut to the recogniser's page; emptied (zeros) when nothing is left.
void ClipCRectToPage(const CPageRecognizer* recognizer, CRect& rect);

} // namespace ov
