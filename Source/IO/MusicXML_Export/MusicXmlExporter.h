#pragma once

// CMusicXmlExporter: writes one score part of a score as one partwise
// MusicXML file. The staves of one grand staff form one MusicXML part, every
// other staff (ossia staves left out) one of its own. The document is built
// in memory by a COVXmlWriter and saved in one piece.
//
// One exporter serves one Export call and lives no longer. It runs on the
// worker thread of the export's progress task and only reads the score: the
// caller lays the pages out and makes the voice instruments beforehand
// (ExportMusicXml does both on the GUI thread). Lengths are converted from
// layout units (1/360 mm) to tenths of 54 units each.
//
// The implementation is split: MusicXmlExporter.cpp (the document frame),
// MusicXmlExporterParts.cpp (export parts, part list, instruments, parts,
// print elements), MusicXmlExporterMeasures.cpp (the measure walk),
// MusicXmlExporterAttributes.cpp (attributes), MusicXmlExporterBarlines.cpp.

#include "IO/MusicXML_Export/ExportPart.h"
#include "IO/MusicXML_Export/NumberSlots.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace ov {

class CBarlineChunk;
class CChunk;
class CClefChunk;
class CENFPage;
class CENFSystem;
class CKeySignatureChunk;
class CMeasure;
class COVXmlWriter;
class CPart;
class CScore;
class CScoreObject;
class CStaff;
class CSystem;
class CTimeSignatureChunk;
class CVerticalEventChunk;
class IProgress;

class CMusicXmlExporter {
public:
    // The number-slot tables, one per kind of spanning element.
    enum ENumberSlots {
        kTupletSlots,
        kSlurSlots,
        kTiedSlots,
        kGlissandoSlots,
        kWavyLineSlots,
        kOctaveShiftSlots,
        kWedgeSlots,
        kNumberSlotsCount,
    };

    // The path is the one the user chose (UTF-8); the score is not owned.
    CMusicXmlExporter(const CString& path, CScore* score);
    ~CMusicXmlExporter();

    CMusicXmlExporter(const CMusicXmlExporter&) = delete;
    CMusicXmlExporter& operator=(const CMusicXmlExporter&) = delete;

    // Writes the file of the score part (0-based); true when every byte was
    // saved. A failed save leaves an existing file as it was.
    bool Export(IProgress& progress, int partIndex);

    // The file of a part: the path itself for a score of one part, else the
    // path with "_part" and the 1-based part number inserted before its last
    // four characters (its suffix), at its start for a shorter path.
    static CString GetPartFileName(const CString& path, int partIndex, int partCount);

    // Layout units (1/360 mm) per MusicXML tenth: 40 tenths are 6 mm.
    static constexpr int kUnitsPerTenth = 54;

    // Divisions per quarter note of the last Export (10 before one).
    int GetDivisions() const { return m_divisions; }

private:
    enum class ESide { kLeft, kRight };

    // --- Frame (MusicXmlExporter.cpp) ---
    void WriteIdentification();
    void WriteDefaults(const CPart& part);
    void WritePageLayoutElement(int height, int width);
    void WritePageMargins(const char* type, int left, int right, int top, int bottom);
    bool ComputeDivisions(const CPart& part);

    // --- Parts (MusicXmlExporterParts.cpp) ---
    void FormExportParts(const CPart& part);
    void WritePartList();
    void WriteVoiceInstruments(const TExportPart& exportPart);
    void WritePercussionInstruments(const TExportPart& exportPart);
    void WritePart(TExportPart& exportPart);
    void MapLineStarts(const CPart& part);
    void WritePrint(const TExportPart& exportPart, const CSystem& column);
    void WritePrintPageLayout(const CENFPage& page);
    void WriteStaffLayouts(const TExportPart& exportPart, const CENFSystem& line);

    // --- Measures (MusicXmlExporterMeasures.cpp) ---
    void WriteMeasure(const TExportPart& exportPart, int column);
    void WriteStaffContent(const TExportPart& exportPart, int staffIndex, int column);
    void WriteVerticalEvent(const CVerticalEventChunk& event, int staffNumber);
    void WriteDirection(const CChunk& chunk, int staffNumber);
    void WriteBarlineDirections(const CBarlineChunk& barline, ESide side);
    void WriteBackupForward(int difference);
    // Divisions of a measure of the column: 4 quarters, or the fraction of
    // its time signature (a denominator 0 reads as the numerator).
    static long long MeasureLength(long long divisions, const CSystem& column);

    // --- Attributes (MusicXmlExporterAttributes.cpp) ---
    void WriteInitialAttributes(const TExportPart& exportPart);
    void WriteAttributeChanges(const TExportPart& exportPart, int column);
    void WriteKeys(const TExportPart& exportPart, int column);
    void WriteKey(const CKeySignatureChunk* key, int staffNumber);
    void WriteTime(const CTimeSignatureChunk* time);
    void WriteClef(const CClefChunk* clef, int staffNumber);
    void WriteStaffDetails(const CMeasure& measure, int staffIndex);
    void WriteStaffTunings(const CMeasure& measure);
    void WriteTranspose(CStaff& staff);
    void WriteMeasureStyle(const CMeasure& measure, int staffIndex, bool start);

    // --- Barlines (MusicXmlExporterBarlines.cpp) ---
    void WriteBarline(const CBarlineChunk* barline, ESide side);

    CScore* m_pScore;
    CString m_path;
    int m_divisions = 10;
    std::vector<TExportPart> m_exportParts;
    // Per verse: whether its last written syllable continues.
    std::map<int, BYTE> m_syllableState;
    // Per beam span: the staff number its first note was written under.
    std::map<const CScoreObject*, int> m_beamStaffNumbers;
    std::array<TNumberSlots, kNumberSlotsCount> m_numberSlots{};
    // The system line each column that begins one begins; filled per Export
    // from the part's laid-out pages.
    std::map<const CSystem*, const CENFSystem*> m_lineStarts;
    std::unique_ptr<COVXmlWriter> m_pWriter;
};

} // namespace ov
