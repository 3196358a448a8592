#pragma once

// CSymbolNetGlue: late in the symbol stage, turns the candidate boxes no
// locator claimed into the whole pieces of ink they touch (staff lines
// taken out of the picture and put back where they cross a piece), sends
// the pieces of plausible size to the musical-symbols network and hands
// the confident results to the locators: rests to the rest locator,
// accidentals to the notes they precede, pedal marks to the pedal
// locators. What it does not place ends in the rejected list.
//
// Made by the page recogniser of one worker for one page; it borrows the
// engine, the staff-line runs, both images and the page store, and owns its
// lists (cleared at the start of each run; the page recogniser reads them
// after). Boxes are x, y, width, height in page pixels.

#include "Recognition/Box.h"
#include "Recognition/networks/SymbolData.h"
#include "Recognition/networks/TarvixImage.h"

#include <memory>
#include <vector>

namespace ov {

class CComponentExtractor;
class CLocPage;
class CStaffLineRuns;

namespace tarvix {
class Tarvix;
}

using TSymbolResult = std::shared_ptr<tarvix::SymbolData>;

// An accidental waiting for its note: the point before the note (the box's
// right edge, the row of its staff position), the note's accidental kind
// and the network's result.
struct TGlueAccidental {
    int x = 0;
    int y = 0;
    int flag = 0;
    TSymbolResult result;
};

class CSymbolNetGlue {
public:
    explicit CSymbolNetGlue(tarvix::Tarvix* engine);
    ~CSymbolNetGlue();
    CSymbolNetGlue(const CSymbolNetGlue&) = delete;
    CSymbolNetGlue& operator=(const CSymbolNetGlue&) = delete;

    void SetStaffLineRuns(const CStaffLineRuns* runs) { m_pLineRuns = runs; }
    void SetNetworkImage(const tarvix::Image* image) { m_pNetworkImage = image; }
    void SetComponentImage(const tarvix::Image* image) { m_pComponentImage = image; }
    void SetPageStore(CLocPage* page) { m_pPage = page; }
    // The "Pedals" recognition option.
    void SetRecognizePedals(bool on) { m_recognizePedals = on; }

    // Inside test, components, size classes and the network.
    void ClassifyCandidates(const std::vector<CBox>& candidates);
    // Hands the accepted results to the locators, then the accidentals to
    // their notes.
    void DispatchResults();
    // The piece of ink the box touches on the working copy; (-1, -1, -1,
    // -1) for a box without ink.
    CBox GrowComponent(const CBox& box);
    // Whether a block result lies between the second and third line, or in
    // a space just above or below the staff (a second voice's rest); the
    // value is its kind (BlockRestKind): a half rest when it stands as near
    // to the lower side of its band as to the upper one or nearer, else a
    // whole rest.
    bool CheckRestBetweenLines(const tarvix::SymbolData& result, int& value);
    void AttachAccidentals();

    const std::vector<CBox>& Input() const { return m_input; }
    const std::vector<CBox>& Inside() const { return m_inside; }
    const std::vector<CBox>& Region() const { return m_region; }
    const std::vector<CBox>& ToGrow() const { return m_toGrow; }
    const std::vector<CBox>& Components() const { return m_components; }
    const std::vector<CBox>& RegionComponents() const { return m_regionComponents; }
    const std::vector<CBox>& OtherComponents() const { return m_otherComponents; }
    const std::vector<CBox>& NetworkCandidates() const { return m_networkCandidates; }
    const std::vector<TSymbolResult>& Uncertain() const { return m_uncertain; }
    const std::vector<TSymbolResult>& Accepted() const { return m_accepted; }
    const std::vector<TSymbolResult>& Placed() const { return m_placed; }
    const std::vector<TSymbolResult>& Rejected() const { return m_rejected; }
    const std::vector<TGlueAccidental>& Accidentals() const { return m_accidentals; }

private:
    void Clear();
    bool Dispatch(const TSymbolResult& result);
    bool AddPedal(const tarvix::SymbolData& result);

    tarvix::Tarvix* m_pEngine;
    const CStaffLineRuns* m_pLineRuns = nullptr;
    const tarvix::Image* m_pNetworkImage = nullptr;
    const tarvix::Image* m_pComponentImage = nullptr;
    CLocPage* m_pPage = nullptr;
    bool m_recognizePedals = false;

    std::unique_ptr<tarvix::Image> m_work;
    std::unique_ptr<CComponentExtractor> m_extractor;

    std::vector<CBox> m_input;
    std::vector<CBox> m_inside;
    std::vector<CBox> m_region;
    std::vector<CBox> m_toGrow;
    std::vector<CBox> m_components;
    std::vector<CBox> m_regionComponents;
    std::vector<CBox> m_otherComponents;
    std::vector<CBox> m_networkCandidates;
    std::vector<TSymbolResult> m_uncertain;
    std::vector<TSymbolResult> m_accepted;
    std::vector<TSymbolResult> m_placed;
    std::vector<TSymbolResult> m_rejected;
    std::vector<TGlueAccidental> m_accidentals;
};

} // namespace ov
