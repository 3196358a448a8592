#pragma once

// CStaffRowList: the staff rows through which the System Manager shows and
// edits the staves of a part, in staff order, with the part they belong to.
// Ossia staves never get a row. The list owns its rows; it owns neither the
// staves, the layout rows nor the part.

#include "Dialogs/Formatting/StaffRow.h"

#include <vector>

namespace ov {

class CENFSystem;
class CInstrumentTemplateList;
class CPart;
class CStaff;

class CStaffRowList {
public:
    // Every non-ossia staff of the part, none shown.
    void BuildFromPart(CPart* part);
    // Every non-ossia staff row of the line, shown through its layout row;
    // the part is that of the first row's staff.
    void BuildFromSystemLine(const CENFSystem& line);
    // Every non-ossia staff of the other list's part; the rows of the
    // staves the other list holds are marked shown (without a layout row).
    void BuildMarkedFrom(const CStaffRowList& other);
    // The position of the row of the staff with that normal index; a row
    // (not shown) is inserted in index order when there is none. -1 when
    // the part has no such staff.
    int FindOrInsert(int normalIndex);
    void Clear() { m_rows.clear(); }

    CPart* GetPart() const { return m_pPart; }
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    const CStaffRow& GetRow(int row) const { return m_rows.at(static_cast<std::size_t>(row)); }
    CStaffRow& GetRow(int row) { return m_rows.at(static_cast<std::size_t>(row)); }

    CStaff* GetStaff(int row) const { return GetRow(row).staff; }
    int GetProgram(int row, int voice) const;
    void SetProgram(int row, int voice, int value);
    void SetShown(int row, bool shown) { GetRow(row).shown = shown; }
    // Whether any measure of the row's staff stands on a laid-out line.
    bool IsStaffLaidOut(int row) const;
    void SetAbbreviation(int row, const CString& text) { GetRow(row).abbreviation = text; }
    // Note the order: abbreviation first.
    void SetNames(int row, const CString& abbreviation, const CString& name);
    // Name, abbreviation and template row from the template at that index,
    // its program in all four voices. False, changing nothing, for an
    // index the table does not use.
    bool ApplyTemplate(int row, int templateIndex, const CInstrumentTemplateList& templates);
    // Name, abbreviation, template row and programs; the staff, layout row
    // and flags stay.
    void CopyRowSettings(int to, int from);
    // Counting ossia staves too.
    bool PartHasOneStaff() const;
    bool PartHasSeveralStaves() const { return !PartHasOneStaff(); }

private:
    void AddPartStaves();

    std::vector<CStaffRow> m_rows;
    CPart* m_pPart = nullptr;
};

} // namespace ov
