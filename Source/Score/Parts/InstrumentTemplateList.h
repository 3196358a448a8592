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
//
// The text form (the user's template file "instemp.def" and the built-in
// default text): a line "count, instrument set, drum set," and per row a
// line of its index, name and abbreviation in quotes (each ended by
// backslash, zero and padding dots), program, transposition, an unread 0,
// colour and three unread fields. Drum flags are not carried.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <QtCore/QByteArray>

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

// The row's name and abbreviation as text (up to their terminators).
CString TemplateName(const TInstrumentTemplate& row);
CString TemplateAbbreviation(const TInstrumentTemplate& row);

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

    // The row's name (abbreviation) from UTF-8 text, cut to its field's 25
    // (11) bytes at a character boundary.
    void SetName(int index, const QByteArray& text);
    void SetAbbreviation(int index, const QByteArray& text);

    // A new row behind the rows in use: named and abbreviated "Piano",
    // program and transposition 0, no drum, the colour the row held; its
    // index, or -1 when all 256 rows are in use.
    int AddTemplate();
    // Parses the built-in default text over the rows (without emptying the
    // table first); false when the text does not parse.
    bool ResetToDefaults();

    // The text form read over the table: row i takes the name, the
    // abbreviation (each cut to its field at a character boundary), the
    // program, transposition and colour of line i + 1, rows beyond the
    // count are appended and rows beyond the text's count dropped; the
    // drum flags of existing rows stay. False when the header counts no
    // row, a row is numbered out of order or missing, or more than 256
    // rows would be needed: the table stays as it was.
    bool Parse(const QByteArray& text);
    // The table in the text form.
    QByteArray FormatText() const;
    // Parse of the file's text; false when it cannot be read or parsed
    // (the table stays as it was).
    bool ReadFile(const CString& path);
    // The text form written through a temporary file, so a failed write
    // keeps the old file; false when the write failed.
    bool WriteFile(const CString& path) const;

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
    // Parse's reading, which leaves the rows it stored before a fault.
    bool ParseOver(const QByteArray& text);

    std::int16_t m_count = 0;
    std::int16_t m_instrumentNameSet = 0;
    std::int16_t m_drumNameSet = 0;
    TInstrumentTemplate m_templates[kMaxTemplates];
};

} // namespace ov
