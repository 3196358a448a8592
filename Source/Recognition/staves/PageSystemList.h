#pragma once

// The page structure a page score builder keeps while one page is built:
// the systems found on the page (CPageSystemList, top to bottom), each with
// its staves (CPageSystem), each staff with its box around the lines, its
// page-wide number, its line count and spacing (CPageStaff). The creators
// look staves up here to place a symbol and turn a y into a staff position.
// The list owns its systems and they their staves. One worker thread.

#include "Recognition/ShortRect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ov {

class CPageSystem;

class CPageStaff {
public:
    // A staff position code: one staff space is 512, the middle of the
    // staff 0x800400 (the bottom line of a five-line staff is 0x800000).
    static constexpr std::int32_t kMiddle = 0x800400;
    static constexpr std::int32_t kStep = 512;

    CPageStaff(const CShortRect& box, int number, bool ossia, int lines, int spacing, CPageSystem* system);

    // The position code of y (pixels, larger below): with d the distance
    // of y above the box's middle, (lines - 1) x 512 / height x d for two
    // or more lines (double precision, truncated), d x 512 / spacing for
    // fewer. A box without height or a spacing of 0 gives the middle.
    std::int32_t VerticalPosition(int y) const;

    CShortRect m_box;
    std::int32_t m_nNumber = -1;
    // Working values of the creators.
    std::int32_t m_nWork1 = 0;
    std::int32_t m_nWork2 = 0;
    bool m_bOssia = false;
    std::int32_t m_nLines = 0;
    // Pixels between two lines.
    std::int32_t m_nSpacing = 0;
    // The brace joins to the next and the previous staff (the staff
    // table's link bits).
    std::int32_t m_nBraceLinks = 0;
    CPageSystem* m_pSystem = nullptr;
};

class CPageSystem {
public:
    // Appends a staff; the system's box grows to hold it.
    CPageStaff* AddStaff(const CShortRect& box, int number, bool ossia, int lines, int spacing);
    // The same at the position (clamped to the staves; later staves move
    // down one place).
    CPageStaff* InsertStaff(int position, const CShortRect& box, int number, bool ossia, int lines, int spacing);

    int GetStaffCount() const { return static_cast<int>(m_staves.size()); }
    // The staff at the index, or null.
    CPageStaff* GetStaff(int index) const;
    // The staff's index in this system, or -1.
    int IndexOf(const CPageStaff* staff) const;

    // The union of the staves' boxes.
    CShortRect m_box;

private:
    std::vector<std::unique_ptr<CPageStaff>> m_staves;
};

class CPageSystemList {
public:
    // Appends a new empty system.
    CPageSystem* AddSystem();
    // Frees every system and staff.
    void Clear();

    int GetSystemCount() const { return static_cast<int>(m_systems.size()); }
    // The system at the index, or null.
    CPageSystem* GetSystem(int index) const;
    // Staves over all systems.
    int GetStaffCount() const;
    // The n-th staff counting through all systems in order (0-based), or
    // null past the last.
    CPageStaff* GetStaff(int n) const;
    // The number of the staff whose vertical centre is nearest to y (the
    // earlier of equals); 0 without staves.
    int FindNearestStaff(int y) const;
    // The number of the first regular staff whose bottom lies below y; the
    // last staff's number when there is none; 0 without staves.
    int FindStaffByY(int y) const;

private:
    std::vector<std::unique_ptr<CPageSystem>> m_systems;
};

} // namespace ov
