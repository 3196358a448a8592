#pragma once

// CInstrumentTemplateList: a score's table of instrument templates (named
// instruments with an abbreviation, a MIDI program, a transposition, a
// colour and a drum flag); each staff refers to one row by index. A value
// type of fixed size, copied whole.
//
// In the score record ('scor') the table is stored as a 16-bit count, the
// 16-bit instrument name set and per row: the number with the drum flag in
// bit 15, the name and the abbreviation as strings of their full fields
// (26 and 12 bytes), program, transposition (16-bit each) and colour. The
// drum name set is not stored.

#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ov {

class CENFReader;
class CENFWriter;

struct TInstrumentTemplate {
    std::int16_t number; // the row's own index
    char name[26]; // UTF-8, zero-terminated inside the field
    char abbreviation[12]; // UTF-8, zero-terminated inside the field
    std::int16_t program; // MIDI program, for a drum template the drum note
    std::int16_t transposition; // semitones added for playback
    COLORREF color;
    BYTE drum; // non-zero: a drum template
};

class CInstrumentTemplateList {
public:
    static constexpr int kMaxTemplates = 256;

    // An empty table: no rows in use, name sets 0, every field zero.
    CInstrumentTemplateList();

    int GetCount() const { return m_count; }
    int GetInstrumentNameSet() const { return m_instrumentNameSet; }
    int GetDrumNameSet() const { return m_drumNameSet; }
    // The sets that name the programs of instrument rows (0 to 6) and of
    // drum rows (7 to 12).
    void SetNameSets(int instrumentSet, int drumSet);
    // The row at an index from 0 to 255 (rows from the count on are unused).
    const TInstrumentTemplate& GetTemplate(int index) const;
    TInstrumentTemplate& GetTemplate(int index);
    // Puts the row behind the rows in use, numbered with its index; -1 when
    // all 256 rows are in use.
    int AppendTemplate(const TInstrumentTemplate& row);

    // Carries the other table's rows into this one, in order: a row equal to
    // one here (IsSameTemplate; also one this merge appended) maps to it,
    // another is appended while rows are free and maps to -1 when none is.
    // map receives other index -> index here for the other's rows in use.
    void MergeTemplates(const CInstrumentTemplateList& other, std::array<int, kMaxTemplates>& map);
    // Drops the rows in use whose keep entry is false (rows past the end of
    // keep stay), the others closing up in order and renumbered; map
    // receives old index -> new index, -1 for a dropped row.
    void KeepRows(const std::vector<bool>& keep, std::array<int, kMaxTemplates>& map);
    // The same name and abbreviation (up to their terminators), program,
    // transposition, colour and drum flag.
    static bool IsSameTemplate(const TInstrumentTemplate& first, const TInstrumentTemplate& second);

    // Whether the rows in use and both name sets are the same, byte for byte.
    bool IsSameAs(const CInstrumentTemplateList& other) const;

    // Replaces the rows in use and the instrument name set; a count above
    // 256 makes the reader corrupt and changes nothing.
    void ReadEnf(CENFReader& reader);
    void WriteEnf(CENFWriter& writer) const;

private:
    std::int16_t m_count = 0;
    std::int16_t m_instrumentNameSet = 0;
    std::int16_t m_drumNameSet = 0;
    TInstrumentTemplate m_templates[kMaxTemplates];
};

} // namespace ov
