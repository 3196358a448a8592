/*
 * Keeps a page's systems and staves in order and answers lookups by index, by count through the
 * page and by y. Each staff is allocated on its own, so a pointer to it survives later insertions
 * and ends with Clear or the list. A system's box grows only as staves are inserted; changing a
 * staff's box afterwards does not update it. Index lookups give null when out of range, while the
 * y searches return a staff's m_nNumber, and their 0 for an empty page looks the same as staff
 * number 0.
 */
#include "Recognition/staves/PageSystemList.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

CPageStaff::CPageStaff(const CShortRect& box, int number, bool ossia, int lines, int spacing, CPageSystem* system)
    : m_box(box), m_nNumber(number), m_bOssia(ossia), m_nLines(lines), m_nSpacing(spacing), m_pSystem(system)
{
}

std::int32_t CPageStaff::VerticalPosition(int y) const
{
    const int d = (m_box.top + m_box.bottom) / 2 - y;
    const int height = m_box.bottom - m_box.top;
    if (m_nLines >= 2) {
        // A box without height has no scale: its middle stands for it all.
        if (height <= 0)
            return kMiddle;
        // Five lines over a height of 64 make 2048 / 64 = 32 per pixel, so 16 pixels above the
        // middle adds 512, one staff space.
        return kMiddle + static_cast<std::int32_t>((m_nLines * 512.0 - 512.0) / height * d);
    }
    if (m_nSpacing == 0)
        return kMiddle;
    // Multiplying first keeps the fraction: d = 5 with spacing 16 gives 160, where dividing first
    // would give 0.
    return kMiddle + d * kStep / m_nSpacing;
}

CPageStaff* CPageSystem::AddStaff(const CShortRect& box, int number, bool ossia, int lines, int spacing)
{
    return InsertStaff(GetStaffCount(), box, number, ossia, lines, spacing);
}

CPageStaff* CPageSystem::InsertStaff(int position, const CShortRect& box, int number, bool ossia, int lines,
                                     int spacing)
{
    // The first staff replaces the box, so the default one never enters the union.
    if (m_staves.empty()) {
        m_box = box;
    } else {
        m_box.left = std::min(m_box.left, box.left);
        m_box.top = std::min(m_box.top, box.top);
        m_box.right = std::max(m_box.right, box.right);
        m_box.bottom = std::max(m_box.bottom, box.bottom);
    }
    const int at = std::clamp(position, 0, GetStaffCount());
    auto staff = std::make_unique<CPageStaff>(box, number, ossia, lines, spacing, this);
    // Taken before the move, which leaves the local pointer null.
    CPageStaff* inserted = staff.get();
    m_staves.insert(m_staves.begin() + at, std::move(staff));
    return inserted;
}

CPageStaff* CPageSystem::GetStaff(int index) const
{
    return index >= 0 && index < GetStaffCount() ? m_staves[static_cast<std::size_t>(index)].get() : nullptr;
}

int CPageSystem::IndexOf(const CPageStaff* staff) const
{
    for (int i = 0; i < GetStaffCount(); ++i)
        if (m_staves[static_cast<std::size_t>(i)].get() == staff)
            return i;
    return -1;
}

CPageSystem* CPageSystemList::AddSystem()
{
    m_systems.push_back(std::make_unique<CPageSystem>());
    return m_systems.back().get();
}

void CPageSystemList::Clear()
{
    m_systems.clear();
}

CPageSystem* CPageSystemList::GetSystem(int index) const
{
    return index >= 0 && index < GetSystemCount() ? m_systems[static_cast<std::size_t>(index)].get() : nullptr;
}

int CPageSystemList::GetStaffCount() const
{
    int count = 0;
    for (const auto& system : m_systems)
        count += system->GetStaffCount();
    return count;
}

CPageStaff* CPageSystemList::GetStaff(int n) const
{
    if (n < 0)
        return nullptr;
    for (const auto& system : m_systems) {
        if (n < system->GetStaffCount())
            return system->GetStaff(n);
        // With systems of 2 and 3 staves, n = 3 becomes 1, the second staff of the second system.
        n -= system->GetStaffCount();
    }
    return nullptr;
}

int CPageSystemList::FindNearestStaff(int y) const
{
    int nearest = 0;
    long long best = -1;
    for (const auto& system : m_systems) {
        for (int i = 0; i < system->GetStaffCount(); ++i) {
            const CPageStaff* staff = system->GetStaff(i);
            const long long centre = (staff->m_box.top + staff->m_box.bottom) / 2;
            const long long distance = std::llabs(centre - y);
            // The strict comparison keeps the earlier staff on a tie; ossia staves compete here
            // too.
            if (best < 0 || distance < best) {
                best = distance;
                nearest = staff->m_nNumber;
            }
        }
    }
    return nearest;
}

int CPageSystemList::FindStaffByY(int y) const
{
    int last = 0;
    for (const auto& system : m_systems) {
        for (int i = 0; i < system->GetStaffCount(); ++i) {
            const CPageStaff* staff = system->GetStaff(i);
            last = staff->m_nNumber;
            // A y between staves goes to the lower one: with bottoms at 100 and 220, both 100 and
            // 150 give the second. Ossia staves are passed over but can still be the fallback.
            if (!staff->m_bOssia && y < staff->m_box.bottom)
                return last;
        }
    }
    return last;
}

} // namespace ov
