/*
 * Keeps a list of drum patterns, each with an inclusive range of measures, and plays it back
 * measure by measure. Edits such as Insert and the swaps change the ranges freely, then sort the
 * list and call Normalize, which trims overlaps, joins equal neighbours and lets FillGaps put
 * silence in the holes, so that the list runs from measure 0 to the open end. The selection and
 * the reading cursor are iterators into that list, so items are removed one by one through Erase.
 * Reading starts with ResetIterator or SeekMeasure and goes on with GetNext.
 */
#include "MIDI/Dialogs/AutoDrumTrack.h"

#include "Score/DrumTrackSettings.h"

#include <algorithm>
#include <iterator>

namespace ov {

namespace {

using Item = std::list<CDrumData>::iterator;

// Measure arithmetic without overflow at the open end.
LONG Before(LONG measure)
{
    return static_cast<LONG>(static_cast<long long>(measure) - 1);
}

// The result stays long long, so comparing it with a first measure cannot wrap at the open end.
long long After(LONG measure)
{
    return static_cast<long long>(measure) + 1;
}

// Both ends belong to the range: 0 and 3 cover four measures.
CDrumData Silence(LONG first, LONG last)
{
    CDrumData silence;
    silence.SetFirstMeasure(first);
    silence.SetLastMeasure(last);
    return silence;
}

} // namespace

// Left to the assignment, because copying member by member would take iterators of the other list.
CAutoDrumTrack::CAutoDrumTrack(const CAutoDrumTrack& other)
{
    *this = other;
}

CAutoDrumTrack& CAutoDrumTrack::operator=(const CAutoDrumTrack& other)
{
    if (this == &other)
        return *this;
    m_items = other.m_items;
    // The cursor is not carried over. The copy needs ResetIterator or SeekMeasure before GetNext
    // gives an item.
    m_cursor = m_items.end();
    m_selected = m_items.end();
    // The same item of the copy is selected.
    const Items::const_iterator selected = other.m_selected;
    if (selected != other.m_items.end())
        m_selected = std::next(m_items.begin(), std::distance(other.m_items.begin(), selected));
    m_selectedIndex = other.m_selectedIndex;
    return *this;
}

// The pattern starts out open-ended, and Normalize cuts it before the next one. With A on 0 to the
// open end, B inserted at 4 leaves A on 0 to 3. As the sort is stable, B also stands behind an
// older item that starts at 4, which is cut to 4 to 3 and erased, so B replaces it.
void CAutoDrumTrack::Insert(const CString& name, LONG firstMeasure)
{
    CDrumData pattern;
    pattern.SetName(name);
    pattern.Load(true);
    pattern.SetFirstMeasure(firstMeasure);
    pattern.SetLastMeasure(CDrumData::kOpenEnd);
    m_items.push_back(pattern);
    SortByFirstMeasure();
    Normalize(!name.IsEmpty());
}

// Adds the item as it is, without sorting, trimming or filling gaps.
void CAutoDrumTrack::Append(const CDrumData& pattern)
{
    m_items.push_back(pattern);
}

void CAutoDrumTrack::RemoveAll()
{
    m_items.clear();
    // Clearing makes iterators to items invalid, so both are reset before Normalize, which puts
    // one open-ended silence into the empty list.
    m_cursor = m_items.end();
    m_selected = m_items.end();
    m_selectedIndex = -1;
    Normalize(true);
}

void CAutoDrumTrack::SilenceSelected()
{
    if (m_selected == m_items.end())
        return;
    // Silencing a silent tail again gives its measures to the item before: A on 0 to 3 with
    // silence from 4 becomes A from 0 to the open end.
    if (m_selected->IsSilent() && m_selected->GetLastMeasure() == CDrumData::kOpenEnd && m_selected != m_items.begin())
        std::prev(m_selected)->SetLastMeasure(CDrumData::kOpenEnd);
    m_selected->MakeSilent();
    // The silenced item is erased here and its gap filled with a new one, so nothing is selected
    // afterwards.
    Normalize(true);
}

void CAutoDrumTrack::Select(int index)
{
    if (index == -1 || m_items.empty()) {
        m_selectedIndex = -1;
        return;
    }
    const int last = static_cast<int>(m_items.size()) - 1;
    // Out-of-range values are clamped: with three items 7 selects index 2 and -5 index 0.
    m_selectedIndex = std::min(std::max(index, 0), last);
    m_selected = std::next(m_items.begin(), m_selectedIndex);
}

CDrumData* CAutoDrumTrack::GetSelected()
{
    return m_selected != m_items.end() ? &*m_selected : nullptr;
}

// The whole ranges change places, so a length stays with its position: A on 0 to 3 and B on 4 to
// 11 become B on 0 to 3 and A on 4 to 11. The callers make sure that both items exist. Silent
// items are kept at first, so that a silence can be swapped too.
bool CAutoDrumTrack::SwapWith(Items::iterator other)
{
    const LONG first = m_selected->GetFirstMeasure();
    const LONG last = m_selected->GetLastMeasure();
    m_selected->SetFirstMeasure(other->GetFirstMeasure());
    m_selected->SetLastMeasure(other->GetLastMeasure());
    other->SetFirstMeasure(first);
    other->SetLastMeasure(last);
    SortByFirstMeasure();
    Normalize(false);
    return true;
}

bool CAutoDrumTrack::SwapWithNext()
{
    if (m_selected == m_items.end() || std::next(m_selected) == m_items.end())
        return false;
    return SwapWith(std::next(m_selected));
}

bool CAutoDrumTrack::SwapWithPrevious()
{
    if (m_selected == m_items.end() || m_selected == m_items.begin())
        return false;
    return SwapWith(std::prev(m_selected));
}

bool CAutoDrumTrack::IsFirstSelected() const
{
    return m_selected != m_items.end() && m_selected == m_items.begin();
}

bool CAutoDrumTrack::IsLastSelected() const
{
    return m_selectedIndex == -1 || (m_selected != m_items.end() && std::next(m_selected) == m_items.end());
}

CDrumData* CAutoDrumTrack::GetNextOfSelected()
{
    if (m_selected == m_items.end() || std::next(m_selected) == m_items.end())
        return nullptr;
    return &*std::next(m_selected);
}

// One past the start of the nearest sounding item before the selection, so that this item keeps a
// measure: if it starts at 4, the limit is 5. The front item is not examined, and 0 is returned
// when no other sounding item is found.
LONG CAutoDrumTrack::GetLowerLimit() const
{
    if (m_selected == m_items.end() || m_selected == m_items.begin() || std::prev(m_selected) == m_items.begin())
        return 0;
    for (auto item = std::prev(m_selected); item != m_items.begin(); --item) {
        if (!item->IsSilent())
            return static_cast<LONG>(After(item->GetFirstMeasure()));
    }
    return 0;
}

LONG CAutoDrumTrack::GetUpperLimit() const
{
    constexpr LONG kHighestShown = 998;
    if (m_selected == m_items.end())
        return 0;
    if (m_selected->GetLastMeasure() == CDrumData::kOpenEnd)
        return kHighestShown;
    // Silent items are passed over. A sounding item on 4 to 7 gives 6, which leaves it measure 7.
    for (auto item = std::next(m_selected); item != m_items.end(); ++item) {
        if (item->GetLastMeasure() == CDrumData::kOpenEnd)
            return kHighestShown;
        if (!item->IsSilent())
            return Before(item->GetLastMeasure());
    }
    return m_selected->GetLastMeasure();
}

void CAutoDrumTrack::ResetIterator()
{
    m_cursor = m_items.begin();
}

CDrumData* CAutoDrumTrack::GetNext()
{
    if (m_cursor == m_items.end())
        return nullptr;
    return &*m_cursor++;
}

void CAutoDrumTrack::SeekMeasure(LONG measure)
{
    // When no item holds the measure, the cursor is at the end and GetNext returns null.
    m_cursor = std::find_if(m_items.begin(), m_items.end(), [measure](const CDrumData& item) {
        return item.GetFirstMeasure() <= measure && measure <= item.GetLastMeasure();
    });
}

bool CAutoDrumTrack::LoadPatterns()
{
    // Stops at the first item with notes; the items behind it are not looked at in this call.
    for (CDrumData& item : m_items) {
        if (!item.IsSilent() && !item.HasNotes())
            item.Load(true);
        if (item.HasNotes())
            return true;
    }
    return false;
}

// The selection and the cursor are compared before the item goes, since an iterator to an erased
// item may not be used any more.
CAutoDrumTrack::Items::iterator CAutoDrumTrack::Erase(Items::iterator item)
{
    if (item == m_selected) {
        m_selected = m_items.end();
        m_selectedIndex = -1;
    }
    if (item == m_cursor)
        m_cursor = m_items.end();
    return m_items.erase(item);
}

void CAutoDrumTrack::SortByFirstMeasure()
{
    // std::list's sort is stable and keeps every iterator.
    m_items.sort([](const CDrumData& a, const CDrumData& b) { return a.GetFirstMeasure() < b.GetFirstMeasure(); });
    ReindexSelection();
}

void CAutoDrumTrack::ReindexSelection()
{
    // Sorting moves items but leaves the iterator on its item, so only the index has to be counted
    // again. An index of -1 stays.
    if (m_selected != m_items.end() && m_selectedIndex != -1)
        m_selectedIndex = static_cast<int>(std::distance(m_items.begin(), m_selected));
}

// Needs a sorted list and repeats until a pass changes nothing. With removeSilent false, a silent
// item can first cut its neighbours: silence inserted at 4 into A trims A to 0 to 3 before it is
// dropped and made anew by FillGaps. With true it would vanish before it had any effect.
void CAutoDrumTrack::Normalize(bool removeSilent)
{
    for (;;) {
        if (removeSilent) {
            for (auto item = m_items.begin(); item != m_items.end();)
                item = item->IsSilent() ? Erase(item) : std::next(item);
        }
        bool changed = false;
        for (auto previous = m_items.begin(); previous != m_items.end() && std::next(previous) != m_items.end();
             ++previous) {
            const Item next = std::next(previous);
            if (static_cast<DWORD>(next->GetFirstMeasure()) <= static_cast<DWORD>(previous->GetLastMeasure())) {
                previous->SetLastMeasure(Before(next->GetFirstMeasure()));
                changed = true;
            }
            // Equal neighbours join in the later item: 0 to 3 and 4 to 7 make it 0 to 7, and the
            // earlier one becomes 0 to -1, which marks it for erasing. A row of three joins in one
            // pass.
            if (previous->GetName() == next->GetName() && After(previous->GetLastMeasure()) == next->GetFirstMeasure()) {
                next->SetFirstMeasure(previous->GetFirstMeasure());
                previous->SetLastMeasure(Before(previous->GetFirstMeasure()));
                changed = true;
            }
        }
        // Erasing waits for its own loop, because the loop above still steps from the items it has
        // emptied.
        for (auto item = m_items.begin(); item != m_items.end();)
            item = item->GetLastMeasure() < item->GetFirstMeasure() ? Erase(item) : std::next(item);
        if (!changed)
            break;
        removeSilent = true;
    }
    FillGaps();
}

void CAutoDrumTrack::FillGaps()
{
    if (m_items.empty()) {
        m_items.push_back(Silence(0, CDrumData::kOpenEnd));
        return;
    }
    // Expects sorted items without overlap. Items on 4 to 7 and from 12 to the open end get
    // silence on 0 to 3 and 8 to 11. The gaps are gathered apart and spliced in afterwards, so the
    // walk does not meet them.
    Items gaps;
    if (m_items.front().GetFirstMeasure() > 0)
        gaps.push_back(Silence(0, Before(m_items.front().GetFirstMeasure())));
    for (auto previous = m_items.begin(); std::next(previous) != m_items.end(); ++previous) {
        const Item next = std::next(previous);
        if (After(previous->GetLastMeasure()) < next->GetFirstMeasure())
            gaps.push_back(Silence(static_cast<LONG>(After(previous->GetLastMeasure())), Before(next->GetFirstMeasure())));
    }
    if (m_items.back().GetLastMeasure() != CDrumData::kOpenEnd)
        gaps.push_back(Silence(static_cast<LONG>(After(m_items.back().GetLastMeasure())), CDrumData::kOpenEnd));
    m_items.splice(m_items.end(), gaps);
    SortByFirstMeasure();
}

void CAutoDrumTrack::ReadSettings(const CDrumTrackSettings& settings)
{
    RemoveAll();
    for (const TDrumTrackPattern& stored : settings.GetPatterns()) {
        CDrumData pattern;
        pattern.SetName(stored.name);
        pattern.Load(true);
        pattern.SetFirstMeasure(static_cast<LONG>(stored.firstMeasure));
        pattern.SetLastMeasure(static_cast<LONG>(stored.lastMeasure));
        // The list is never empty here, as RemoveAll and each Normalize leave an item at the end.
        // That tail is cut to make room: for a pattern at 4, silence from 4 becomes 4 to 3 and is
        // dropped.
        m_items.back().SetLastMeasure(Before(pattern.GetFirstMeasure()));
        m_items.push_back(pattern);
        SortByFirstMeasure();
        Normalize(!pattern.IsSilent());
    }
}

CDrumTrackSettings CAutoDrumTrack::ToSettings() const
{
    CDrumTrackSettings settings;
    // Silent items are stored too, with their ranges.
    for (const CDrumData& item : m_items) {
        TDrumTrackPattern stored;
        stored.firstMeasure = static_cast<DWORD>(item.GetFirstMeasure());
        stored.lastMeasure = static_cast<DWORD>(item.GetLastMeasure());
        stored.name = item.GetName();
        settings.AddPattern(stored);
    }
    return settings;
}

void CAutoDrumTrack::Read(CENFReader& reader)
{
    CDrumTrackSettings settings;
    settings.Read(reader);
    ReadSettings(settings);
}

void CAutoDrumTrack::Write(CENFWriter& writer) const
{
    ToSettings().Write(writer);
}

// Moves the same cursor as GetNext, so it disturbs a walk through the list. lastColumn is set in
// every case, also for a silent or unloaded item, and tells how far the answer holds.
IDrumPattern* CAutoDrumTrack::FindPattern(DWORD column, DWORD& lastColumn)
{
    SeekMeasure(static_cast<LONG>(column));
    CDrumData* item = GetNext();
    if (item == nullptr) {
        lastColumn = static_cast<DWORD>(CDrumData::kOpenEnd);
        return nullptr;
    }
    lastColumn = static_cast<DWORD>(item->GetLastMeasure());
    return item->HasNotes() ? item : nullptr;
}

} // namespace ov
