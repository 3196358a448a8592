#pragma once

// CDrumData: a drum pattern, a named rhythm of percussion notes one or
// more measures long, kept in a pattern file "<name>.ovd" of its own. Three
// folders hold pattern files: the built-in patterns (the Qt resource
// folder ":/drum_patterns", read only), the user's "Style" folder and the
// "Style" folder beside the program (only read by loading); loading looks
// in that order, so a built-in pattern shadows a user file of its name.
//
// A pattern is also an item of a score's automatic drum track
// (CAutoDrumTrack): then it plays from its first to its last measure
// column, 0-based and inclusive, kOpenEnd standing for the end of the
// piece. An empty name is silence: no file, no notes.
//
// Pattern names become file names: only bare names are accepted (see
// IsValidName); every file operation fails for any other name.
//
// Pattern file, little-endian, no gaps, nothing after the last note:
// "OVDP", version (2 bytes, 1 written, 0 and 1 read), style (1), beats per
// measure (2), measures (2), note count (4), then nine bytes a note:
// measure (2), beat (1), offset (2), key (1), duration (2), velocity (1).
//
// GUI thread only (the folders and the loaded notes are not guarded).

#include "Score/Parts/DrumPattern.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <cstddef>
#include <vector>

namespace ov {

// One note of a pattern. Offsets and durations are thousandths of a beat.
struct TDrumNote {
    WORD measure = 0;
    BYTE beat = 0;
    WORD offset = 0;
    BYTE key = 0;
    WORD duration = 0;
    BYTE velocity = 0;

    // In a measure of the length (ticks) and number of beats.
    LONG GetStartTicks(LONG measureLength, int beats) const;
    // At least 1.
    LONG GetDurationTicks(LONG measureLength, int beats) const;
    // The note's place and length from ticks within a measure, as a
    // recording gives them.
    void SetFromTicks(LONG start, LONG length, LONG measureLength, int beats);

    bool operator==(const TDrumNote& other) const;
};

class CDrumData : public IDrumPattern {
public:
    static constexpr LONG kOpenEnd = 0x7FFFFFFF;
    // The folder kinds, in loading order.
    static constexpr int kBuiltInFolder = 0;
    static constexpr int kUserFolder = 1;
    static constexpr int kProgramFolder = 2;
    static constexpr int kStyleCount = 24;
    // The longest name, in bytes.
    static constexpr int kMaxNameBytes = 200;
    static constexpr const char* kExtension = ".ovd";

    CDrumData() = default;

    // The folder of a kind; empty for any other kind.
    static CString GetFolder(int kind);
    // Replaces the user's and the program's pattern folders (empty: the
    // platform's again), for portable set-ups and tests.
    static void SetFolders(const CString& userFolder, const CString& programFolder);
    // Whether the name may become a file name: not empty, at most
    // kMaxNameBytes bytes, no "/", "\", NUL, no leading ".".
    static bool IsValidName(const CString& name);
    // The style's name ("Unknown" outside the table).
    static CString GetStyleName(int style);

    // The pattern's file in the folder of the kind, the folder made first
    // with create; empty for a name that is not valid.
    CString GetPath(bool create, int kind) const;
    // The pattern's file in the user (else the program) folder.
    CString GetSavePath(bool create, bool user) const;

    // Reads the pattern file found by name: the header (style, beats,
    // measures) and, with withNotes, the notes. True for silence and for a
    // name no folder holds; false for an invalid name, another magic, a
    // version above 1 or a file shorter than its header or its notes (the
    // notes read up to the end stay).
    bool Load(bool withNotes);
    // Writes the pattern into the user folder, replacing an old file only
    // once the new one is complete.
    bool Save() const;
    // Whether the user or the program folder holds a file of the name.
    bool FileExists() const;

    // Measures and beats grow to cover the note.
    void AddNote(const TDrumNote& note);
    void SetMinMeasures(int measures);
    void SetName(const CString& name) { m_name = name; }
    // The file name up to its first ".".
    void SetNameFromFile(const CString& fileName);
    void MakeSilent();
    // "  1 - 4  \tName", or "  1 - ...\tName" with an open end.
    CString GetListText() const;
    bool HasNotes() const { return !m_notes.empty(); }
    bool IsSilent() const { return m_name.IsEmpty(); }

    const CString& GetName() const { return m_name; }
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { m_style = static_cast<BYTE>(style); }
    int GetMeasures() const { return m_measures; }
    int GetBeats() const { return m_beats; }
    void SetBeats(int beats) { m_beats = static_cast<WORD>(beats); }
    LONG GetFirstMeasure() const { return m_firstMeasure; }
    LONG GetLastMeasure() const { return m_lastMeasure; }
    void SetFirstMeasure(LONG measure) { m_firstMeasure = measure; }
    void SetLastMeasure(LONG measure) { m_lastMeasure = measure; }
    const std::vector<TDrumNote>& GetNotes() const { return m_notes; }

    // The notes of one pattern measure: the measure a measure of the part
    // plays, counted from the item's first measure and repeating.
    void BeginMeasure(LONG measure);
    // The next note of that measure, none after the last.
    const TDrumNote* NextNote();

    // IDrumPattern: the bar is the part's measure number.
    void SelectBar(int bar) override;
    bool NextHit(LONG measureLength, int numerator, SDrumHit& hit) override;

private:
    // Reads the pattern file at the path; found tells whether it opened.
    bool ReadFile(const CString& path, bool withNotes, bool& found);

    std::size_t m_cursor = 0;
    LONG m_filter = -1;
    std::vector<TDrumNote> m_notes;
    CString m_name;
    BYTE m_style = 0;
    WORD m_measures = 1;
    WORD m_beats = 1;
    LONG m_firstMeasure = 0;
    LONG m_lastMeasure = kOpenEnd;
};

} // namespace ov
