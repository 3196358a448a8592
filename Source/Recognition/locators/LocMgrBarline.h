#pragma once

// CLocMgrBarline: the barlines of the page. Two inputs: barline items the
// page recogniser registers while it makes the measure columns (kept in
// order of staff and then left edge; those with `flag` set are masked but
// never exported), and barline candidates, the rectangles of stems that
// turned out to have no heads. The merge pass gathers the candidates that
// stand in one column into groups and keeps of each group one barline per
// system whose every staff it covers from the top line to the bottom line;
// the export splits the measures of each staff at the barlines.

#include "Recognition/Box.h"
#include "Recognition/locators/LocMgr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ov {

class CLocArpeggioList;

struct TLocMgrBarlineItem : TLocMgrData {
    TLocMgrBarlineItem(int staffNumber, const CRect& box, std::int32_t kind, std::uint8_t flagByte)
        : TLocMgrData(staffNumber, box)
        , type(kind)
        , flag(flagByte)
    {
    }
    // The closing-barline type given to the measure at export.
    std::int32_t type = 0;
    // Non-zero: masked, never exported.
    std::uint8_t flag = 0;
};

// Candidates standing in one column.
struct TBarlineGroup {
    static constexpr int kMaxBoxes = 100;
    std::array<CBox, kMaxBoxes> boxes{};
    std::int32_t count = 0;
    std::int32_t type = 1;
    // The smallest page-wide staff number a member crosses.
    std::int32_t staff = 9999;
    // The union of the members.
    CBox bounds{};
};

class CLocMgrBarline : public CLocMgr {
public:
    using CLocMgr::CLocMgr;

    // Inserts before the first item whose staff and left edge are not
    // smaller than the new one's (staff first), so equal keys keep the
    // newest in front of the older ones.
    void AddBarline(int staff, const CRect& rect, std::uint8_t flag, std::int32_t type);
    void AddCandidate(const CBox& box) { m_candidates.push_back(box); }
    // The builder whose systems the merge pass walks (its cursor 0); the
    // symbol stage attaches the page's builder before the pass.
    void AttachBuilder(CScoreBuilder* builder) { m_pBuilder = builder; }

    // The merge pass: candidates into groups of one column, the groups
    // refined into one barline per system they cover, sorted by staff.
    // Without a builder attached no system is covered (logged).
    void Sort() override;
    // Items without the flag, split at their left edge with the staff's
    // height as the distance; then at each system's first staff its
    // groups at their centre column, with that staff's height.
    void ExportAll(CScoreBuilder& builder, int cursor) override;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // The items' rectangles and every box of every group.
    void MaskItems(CLocPageMask& mask) override;
    std::int32_t MaxOverlap(const CBox& box) const override;
    // Items, candidates and groups.
    void RemoveAll() override;
    // For each arpeggio segment the first group sharing a row and a
    // column with it (the segment's right and bottom inside) goes.
    void RemoveGroupsAtArpeggios(const CLocArpeggioList& arpeggios);

    const std::vector<CBox>& GetCandidates() const { return m_candidates; }
    const std::vector<TBarlineGroup>& GetGroups() const { return m_groups; }

private:
    // The staff's height in pixels; 0 without the staff.
    int StaffHeight(int staff) const;
    // The first group the box overlaps in columns with two columns of
    // tolerance; -1 for none.
    int FindGroupAt(const CBox& box) const;
    // Each group kept for the systems whose every staff it covers.
    void RefineGroups();
    // Whether the group stands (within two columns) on the last barline
    // the page recogniser registered for the group's first staff: the
    // closing barline, which ends the system's last column already.
    bool StandsOnClosingBarline(const TBarlineGroup& group) const;

    std::vector<CBox> m_candidates;
    std::vector<TBarlineGroup> m_groups;
    CScoreBuilder* m_pBuilder = nullptr;
};

} // namespace ov
