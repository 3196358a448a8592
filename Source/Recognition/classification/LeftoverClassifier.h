#pragma once

// CLeftoverClassifier: after the staff, signature, note, stem and beam
// passes, cuts the ink still unexplained into leftover objects: bands along
// the staves (option bit 0) and between them (bit 1), each split by
// alternating column and row profiles of the run-length page (an XY cut);
// objects whose corners reach into each other are merged as they are
// added. Then each object is tried as a rest, an arpeggio stroke or a
// measure-repeat sign and handed to its locator; pairs of objects are tried
// together; on the untouched page the rest network, the trill check and the
// digit check see what is left (LeftoverClassification.cpp). With the
// dynamics option the dynamics and pedal verifier is asked after the
// arpeggio test. With the whole-note option each object is also tried as
// whole notes (after the rests), and the in-staff search for stemless heads
// runs after the pairs: the heads go to the note store of the leftover
// stage, when there is one, and objects the in-staff heads cover go.
//
// Lives on the stack of the run that makes it, on one worker; it borrows
// the run-length page, the staff table and the page store. Objects are
// 16-bit rectangles; a claimed one has its left edge negated (and is marked
// too, so that an object at column 0 can be claimed).

#include "Mac/MacMFC/Rect.h"
#include "Recognition/Box.h"
#include "Recognition/ShortRect.h"
#include "Recognition/classification/MeasureRepeatChecker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ov {

class CLocNoteStore;
class CLocPage;
class CLocStaveParams;
class CPageRecognizer;
class CRestShapeRecognizer;
class CRlePage;
class CSymbolVerifier;
class CWholeNoteRecognizer;
class IProgress;
struct TStaveTable;

// Option bits of the classification.
constexpr std::uint32_t kLeftoverStaffBands = 0x1;
constexpr std::uint32_t kLeftoverGapBands = 0x2;
constexpr std::uint32_t kLeftoverRests = 0x4;
constexpr std::uint32_t kLeftoverWholeNotes = 0x8;
constexpr std::uint32_t kLeftoverArpeggios = 0x10;
constexpr std::uint32_t kLeftoverDynamics = 0x40;
constexpr std::uint32_t kLeftoverMeasureRepeats = 0x80;
constexpr std::uint32_t kLeftoverPairs = 0x4000;
// The early run's and the late run's options.
constexpr std::uint32_t kLeftoverEarlyRun = kLeftoverGapBands | kLeftoverDynamics | kLeftoverPairs;
constexpr std::uint32_t kLeftoverLateRun = kLeftoverStaffBands | kLeftoverGapBands | kLeftoverRests
                                           | kLeftoverWholeNotes | kLeftoverArpeggios | kLeftoverMeasureRepeats
                                           | kLeftoverPairs;

// The single-digit check of the digit pass: true when the box held a digit
// (which the check filed itself).
using TLeftoverDigitCheck = std::function<bool(const CBox& box, int staff, const CLocStaveParams& params)>;

class CLeftoverClassifier {
public:
    CLeftoverClassifier(const CRlePage* page, const TStaveTable* staffTable, std::uint32_t options,
                        CLocPage* pageStore = nullptr);
    ~CLeftoverClassifier();
    CLeftoverClassifier(const CLeftoverClassifier&) = delete;
    CLeftoverClassifier& operator=(const CLeftoverClassifier&) = delete;

    // Segmentation, then the classification (each a step of a range of two
    // on the progress, when given; a cancel after the segmentation skips
    // the classification).
    void Run(IProgress* progress);
    void ClassifyAll(IProgress* progress);
    // True when a recogniser took the object; the rectangle may come back
    // refined.
    bool ClassifyObject(CRect& rect);
    // Pairs of unclaimed objects no wider or higher together than four mean
    // staff spaces, tried as one; true when some pair was taken.
    bool MergePairs(int meanSpace, IProgress* progress);
    bool CanMergeObjects(int a, int b, int limit) const;
    void Compact();
    // Box i = (left, top, right - left + 1, bottom - top + 1) of object i.
    void ExportBoxes(std::vector<CBox>& boxes) const;
    // The staff nearest the rectangle's centre (0 for an empty table).
    int NearestStaff(const CRect& rect) const;
    // Replaces the page store's single-digit check.
    void SetDigitCheck(TLeftoverDigitCheck check) { m_digitCheck = std::move(check); }
    // The note store of the leftover stage (none in the early run).
    void SetNoteStore(CLocNoteStore* notes) { m_pNoteStore = notes; }
    // Drops every object that one of the heads covers to more than 399 per
    // mille of the smaller of the two areas.
    void RemoveObjectsUnderHeads(const std::vector<CBox>& heads);

    // Fills the object list from the bands the options ask for.
    void Segment();
    void SplitColumns(const CShortRect& band, int window);
    void SplitRows(const CShortRect& rect);
    void SplitColumnsByMinimum(const CShortRect& rect);
    void AddObjectRows(const CShortRect& rect);
    // With merge, tries MergeIntoObject first; appends otherwise.
    void AddObject(const CShortRect& rect, bool merge);
    // Merges the rectangle into the last object a corner of which lies in
    // it or which holds one of its corners; the union goes back through
    // AddObject. False when none touches.
    bool MergeIntoObject(const CShortRect& rect);

    const std::vector<CShortRect>& Objects() const { return m_objects; }
    bool IsClaimed(int i) const { return m_claimed[std::size_t(i)]; }

private:
    void Claim(int i);
    void RemoveObject(int i);
    CRect ObjectRect(int i) const;
    void CompleteRest(CRect& rect, int staff, int code);
    bool IsMeasureRepeat(CRect& rect, int staff);
    void RunUntouchedPasses();
    // The whole-note recogniser's heads of the object, but those holding
    // an upright the stem pass marked as an accidental's.
    bool IsWholeNoteChord(const CRect& rect, int staff);
    void FindHeadsInStaves();
    std::vector<int> RowCounts(const CShortRect& rect) const;
    std::vector<int> ColumnCounts(const CShortRect& rect) const;
    // Runs of rows holding more than one pixel, each handed on.
    template <typename Handle> void ForEachRowRun(const CShortRect& rect, Handle handle) const;

    const CRlePage* m_pRle;
    const TStaveTable* m_pStaffTable;
    std::uint32_t m_options;
    CLocPage* m_pPageStore;
    std::vector<CShortRect> m_objects;
    std::vector<bool> m_claimed;
    CLocNoteStore* m_pNoteStore = nullptr;
    std::unique_ptr<CRestShapeRecognizer> m_restShapes;
    std::unique_ptr<CWholeNoteRecognizer> m_wholeNotes;
    std::unique_ptr<CSymbolVerifier> m_verifier;
    CMeasureRepeatChecker m_measureRepeat;
    TLeftoverDigitCheck m_digitCheck;
    std::vector<std::int16_t> m_profile;
};

// The early run over the recogniser's page, staff table and page store.
void ClassifyLeftoversEarly(CPageRecognizer& recognizer, CLocPage* pageStore, IProgress* progress);

} // namespace ov
