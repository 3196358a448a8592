#pragma once

// What one run of the symbol stage works with, made on the worker's stack
// for the page and gone at its end: the page store, the builder, the
// pictures, the work buffers every staff store reads, the per-staff symbol
// lists, the signatures at the staff starts, the sign table, and the left
// limit of each staff's stems.

#include "Recognition/locators/LocStaveParams.h"
#include "Recognition/LocWorkArea.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/SignTable.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/locators/WorkSpan.h"
#include "Recognition/ocr/OcrPage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

// The page as one byte per pixel, rows top-down: 255 where the held page
// has paper (a set bit), 0 for ink.
std::unique_ptr<tarvix::Image> MakeBilevelPicture(const ImageRecord* page);
// The picture the networks look at: the grey page (through its colour
// table), complemented when it is mostly dark; the bilevel picture when
// there is no 8-bit grey page.
std::shared_ptr<tarvix::Image> MakeNetworkPicture(const ImageRecord* grey, const tarvix::Image& bilevel);

struct CPageRecognizer::SSymbolStage {
    // A stem limit that removes nothing.
    static constexpr int kNoLimit = 100000;

    SSymbolStage(CPageRecognizer& owner, CLocPage& store, CScoreBuilder& pageBuilder, const SOcrPictures& ocr,
                 const tarvix::Image& picture);
    SSymbolStage(const SSymbolStage&) = delete;
    SSymbolStage& operator=(const SSymbolStage&) = delete;

    // The staves as the text engines take them: lines at both ends.
    std::vector<TOcrStaff> OcrStaves() const;
    // Work buffers as long as the page's longer side (kept zeroed between
    // passes by their users).
    void AllocateBuffers();
    TWorkSpan Buffer(int n) { return {buffers[std::size_t(n)].data(), int(buffers[std::size_t(n)].size())}; }
    // The staves in use: the staff table's, at most the page store's.
    int StaffCount() const;
    void Step(IProgress* progress) const;
    bool Cancelled(IProgress* progress) const;
    // The page-wide staff numbers of each system of the builder's page,
    // within the staves in use.
    std::vector<std::vector<int>> Systems() const;
    // The sign table for the largest barline count of the systems' first
    // staves.
    void AllocateSignTable();
    // Where the signs at each system's start end: the largest end of its
    // staves' slice 0 becomes every staff's, and the right edge of each
    // staff's start line (the first entry of its barline list, when it lies
    // within a space of the staff's left end) is moved out to it, so that
    // the staff's first measure area begins after the signs.
    void WriteSignatureEnds();
    // The first measure area of a staff that lies after its start: the
    // second when the staff's first barline is its start line.
    int FirstMeasureArea(int staff) const;
    // The blobs of every measure area of the staff into the staff's box
    // list (the staff's segment lists emptied first).
    void SegmentMeasureAreas(int staff);
    // Slice `slice` of the staff after a barline: the naturals cancelling
    // the key in force and a new key read from the area's left edge, then a
    // time signature after them. Whether either was read; the slice's key
    // (the new key, minus the naturals' count when only naturals were
    // read, 0 for none), time and end are set either way.
    bool ReadSignatureChange(int staff, int slice, const TRect16& area);
    // The vote of each system over the time signatures read after its
    // barline `slice - 1`, for the slices where a staff read a change; a
    // filed signature moves the barline's right edge to its end on every
    // staff of the system.
    void AgreeTimeSignaturesAfterBarlines();

    CPageRecognizer& recognizer;
    CLocPage& page;
    CScoreBuilder& builder;
    const SOcrPictures& pictures;
    const tarvix::Image& bilevel;
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> buffers;
    // The segmentation's lists and the staff stores' work buffers, lent to
    // every staff store until the stage ends.
    std::unique_ptr<TLocWorkArea> work;
    std::vector<std::int16_t> scratch;
    // The symbols found on each staff, for the segmentation and the clef
    // searches.
    std::vector<TStaffSymbolList> symbols;
    std::vector<SStaffSignatures> signatures;
    // The clef, key and time in force on every staff, at its start and
    // after each barline.
    CSignTable signs;
    // Each staff's smallest measure-area x; kNoLimit where none was seen.
    std::vector<int> stemLimits;
    // The objects the late leftover run left unexplained.
    std::vector<CBox> leftovers;
};

} // namespace ov
