#pragma once

// CENFOldReader: converts a score file older than version 512 into current
// objects. Such a file is organised by pages: a part holds pages, a page
// systems (lines of music), a system one block of records (CENFOldRecord)
// per staff. The converter walks the file once: the score block (text
// styles, staff sizes, instrument templates, drum track, title and
// composer), then per part one CPart, its CStaff rows, one CSystem per
// measure column of every system, the barlines between the columns and one
// CMeasure per staff and column.
//
// It links nothing by pointer: every object takes the next id of the
// counter, is appended to the loader's list and names the objects it
// belongs with by pending id references, which the loader's link pass
// resolves as for a current file; the part ids go to the loader's list of
// parts.
//
// Every count, index, size and offset the file gives is checked before it
// is used; a value that does not fit makes the reader corrupt, and the load
// fails with "File corrupted".
//
// The loading task's worker thread, for one load.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/OldFiles/ENFOldTextPool.h"
#include "Score/ScoreObject.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ov {

struct tagETextStyle;
class CArpeggioChunk;
class CBarlineChunk;
class CBeamChunkData;
class CChunk;
class CENFOldRecord;
class CENFReader;
class CLongChunkData;
class CLongChunkEnd;
class CLongPedalChunkData;
class CMeasure;
class CMeasureChunk;
class CMeasureSimplePosChunk;
class CNoteChunk;
class CPart;
class CScore;
class CStaff;
class CStemChunk;
class CSystem;
class CTieChunkData;
class CVerticalEventChunk;

class CENFOldReader {
public:
    // Old files keep at most this many staff sizes, and a part at most this
    // many staves.
    static constexpr int kMaxStaffSizes = 16;
    static constexpr int kMaxStaves = 256;

    // The reader stands just after the header. Objects go to loaded, part
    // ids to partIds; their ids come from the counter (incremented first).
    CENFOldReader(CENFReader& reader, CScore& score, CScoreObjectList& loaded, std::vector<DWORD>& partIds,
                  LONG& idCounter);
    ~CENFOldReader();

    CENFOldReader(const CENFOldReader&) = delete;
    CENFOldReader& operator=(const CENFOldReader&) = delete;

    // Reads and converts the file; false when it is corrupt (the reader is
    // corrupt then).
    bool ReadScore();

    // --- Placement in the current system's columns ---
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    // The first column k whose end (its start plus its width) lies beyond
    // x, with its start; past the last column the last one, starting at the
    // total width. The system has at least one column.
    void ColumnOf(int x, int& column, int& start) const;
    // x as a position (0x8000 units) in the content of the row's measure of
    // its column, measured from the measure's image content start. False
    // when the content has no width.
    bool PositionIn(int row, int x, int& position) const;
    // The image content start of the row's measure in the column becomes at
    // least right less the start of the column right falls in.
    void WidenInset(int row, int column, int right);
    // Vertical codes of a layout y (downward) on a staff of line space s
    // (above 0): staff step 0x8008 less y in half line spaces with 8 bits of
    // fraction; the same with the own-staff selector; a 16-bit step code
    // with the selector.
    static int VerticalCode(int y, int lineSpace);
    static int OwnStaffVerticalCode(int y, int lineSpace);
    static int StepCode(int y, int lineSpace);

private:
    struct SStaffEntry {
        int row = 0;
        int sizeIndex = 0;
        int distance = 0;
    };

    // What a chord's next records need of the stem last made.
    struct SStemState {
        CStemChunk* stem = nullptr;
        bool up = false;
        int top = 0;
        int bottom = 0;
    };

    // A pedal line whose steps later records of its id may add.
    struct SPedalLine {
        CLongPedalChunkData* data = nullptr;
        int stepCount = 0;
        int startX = 0;
    };

    // The measure of the row in the column.
    CMeasure* MeasureAt(int row, int column) const;

    DWORD NextId();
    // Marks the file corrupt with a reason; always false.
    bool Fail(const char* reason);
    bool IsCorrupt() const;
    // A string of at most size bytes (ISO 8859-1) as UTF-8; the buffer it
    // is read into always ends in a zero.
    CString ReadOldString(int size);

    void ReadTextStyles();
    void ReadTextStyle(tagETextStyle& style);
    bool ReadStaffSizeTable();
    void SkipRetiredTable();
    bool ReadPart();
    bool ReadStaves(CPart& part, int staffCount);
    bool ReadPage(CPart& part, int page, const CString& imageFolder);
    bool ReadSystem(int resolution);
    bool ReadRecordBlock(int resolution);
    void ClearRecords();
    bool BuildColumns(int resolution);
    void NumberColumns();
    bool PlaceBarlines();
    void BuildMeasureGrid();
    // --- Staff blocks: placed symbols and chords (ENFOldReaderSymbols.cpp,
    // ENFOldReaderChords.cpp). Each converter answers false when the file
    // is corrupt. ---
    // Converts the records of the block just read, in file order.
    bool ConvertStaffBlock(int row, int lineSpace);
    // The chunk, made under the next id and appended, stands in the
    // measure of x's column at x's position (it owns its pending rows from
    // here).
    bool PlaceInMeasure(int row, CMeasureChunk& chunk, int x);
    // PlaceInMeasure, at the vertical position of y, hidden as the record.
    bool PlaceSymbol(int row, CMeasureSimplePosChunk& chunk, int x, int y, int lineSpace,
                     const CENFOldRecord& record);
    bool ConvertBreath(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertClef(int row, const CENFOldRecord& record);
    bool ConvertDynamic(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertFingering(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertGuitarChord(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertKeySignature(int row, const CENFOldRecord& record);
    bool ConvertPedalMark(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertRepeat(int row, const CENFOldRecord& record);
    bool ConvertTempoMark(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertTempoSymbol(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertText(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertTimeSignature(int row, const CENFOldRecord& record);
    bool ConvertVerticalEvent(int row, const CENFOldRecord& record);
    bool ConvertStemOrRest(const CENFOldRecord& record, int lineSpace);
    void ConvertNoteHead(const CENFOldRecord& record);
    // The chord state and the span maps of a new part.
    void ResetPartState();

    // --- Staff blocks: spans (ENFOldReaderSpans.cpp) ---
    bool ConvertSpan(int row, const CENFOldRecord& record, int lineSpace);
    // The span data, made under the next id and appended, joins the row's
    // staff.
    void AddSpanData(int row, CLongChunkData& data);
    // The marker, made under the next id, of the span data at x.
    bool PlaceSpanMarker(int row, CLongChunkData& data, CLongChunkEnd& marker, int x);
    bool AddSpanMarkers(int row, CLongChunkData& data, int x1, int x2, DWORD startKind, DWORD endKind);
    bool ConvertMarkedSpan(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertSlur(int row, const CENFOldRecord& record, int lineSpace);
    void AttachStemToBeam(const CENFOldRecord& record, int lineSpace);
    void ConvertTie(int row, const CENFOldRecord& record);
    void ConvertTuplet(int row, const CENFOldRecord& record, int lineSpace);
    void ConvertTupletEnd(const CENFOldRecord& record);
    void ConvertArpeggio(const CENFOldRecord& record, int lineSpace);
    bool ConvertPedalLine(int row, const CENFOldRecord& record, int lineSpace);
    bool ConvertPedalStep(int row, const CENFOldRecord& record);

    CENFReader& m_reader;
    CScore& m_score;
    CScoreObjectList& m_loaded;
    std::vector<DWORD>& m_partIds;
    LONG& m_idCounter;
    CENFOldTextPool m_pool;
    std::vector<std::unique_ptr<CENFOldRecord>> m_records;
    CRect m_blockRect;
    // The x of the last barline placed in the current system.
    int m_lastBarlineX = 0;
    bool m_bLastBarlineSet = false;
    // The second value of each staff-size entry: the staff height.
    std::vector<int> m_staffSizes;
    CPart* m_pPart = nullptr;
    CBarlineChunk* m_pBarline = nullptr;
    std::vector<CStaff*> m_staves;
    std::vector<CSystem*> m_columns;
    // The left and right barline of each column of the current system.
    std::vector<std::pair<CBarlineChunk*, CBarlineChunk*>> m_columnBarlines;
    // Columns of the current system that have a time signature.
    std::vector<bool> m_columnHasTime;
    // The current system's measures, one list per staff row by column.
    std::vector<std::vector<CMeasure*>> m_measures;
    int m_partCount = 0;

    // The chord state of the part: the last vertical event with its
    // measure and column, its last stem, its last note head.
    CVerticalEventChunk* m_pEvent = nullptr;
    CMeasure* m_pEventMeasure = nullptr;
    CSystem* m_pEventColumn = nullptr;
    SStemState m_stem;
    CNoteChunk* m_pNote = nullptr;
    // Spans continued by later records of their id.
    std::map<int, CBeamChunkData*> m_beams;
    std::map<int, CTieChunkData*> m_ties;
    std::map<int, CLongChunkEnd*> m_tupletEnds;
    std::map<int, CArpeggioChunk*> m_arpeggios;
    std::map<int, SPedalLine> m_pedalLines;
    // A stem joins one beam only.
    std::set<const CStemChunk*> m_beamedStems;
};

} // namespace ov
