#pragma once

// CScore: the root of a score (kind 'scor', id 0). It owns the parts in
// order and what all parts of one score share: the page view's record
// pools, the instrument templates, the text styles, the automatic drum
// track, the default tempo, title and composer, the MIDI model's device
// volumes and the layout generation through which page views learn that
// the layout changed. It reads and writes the score record ('scor') and
// loads and saves whole score files.
//
// A score document owns exactly one score; the score clipboard owns a
// private one, recognition one per page. The score is changed on the GUI
// thread; a load parses on the worker thread of a progress task, before any
// view shows the score.
//
// The implementation is split by concern: Score.cpp (construction, tables,
// tempo, MIDI), ScoreParts.cpp (the part list), ScoreBody.cpp (the 'scor'
// record body), ScoreFile.cpp (loading and saving whole files, with
// ScoreFileLoader doing the parse).

#include "Mac/MacMFC/String.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/DrumTrackSettings.h"
#include "Score/ETextStyleMgr.h"
#include "Score/InstrumentTemplateList.h"
#include "Score/RecordPool.h"
#include "Score/ScoreObject.h"

#include <array>
#include <vector>

namespace ov {

class CENFReader;
class CENFWriter;
class CMidiSyncObject;
class CPart;
class IMidiModel;
class IPropertiesOwner;
class IScoreDocument;

// How the last CScore::Load ended.
enum class EScoreLoadResult {
    Loaded,
    // Neither "ENF " nor "EMNF": nothing was reported.
    NotAScoreFile,
    // A version the program cannot read: "Incorrect file version" was shown.
    IncorrectVersion,
    // "File corrupted" was shown.
    Corrupted,
    // The user cancelled the load; nothing was reported.
    Cancelled,
};

class CScore : public CScoreObject {
public:
    static constexpr int kRecordPoolCount = 5;
    static constexpr int kDeviceCount = 32;
    // The one score parameter: the recognised-layout flag.
    static constexpr int kRecognisedLayoutParam = 0;
    // Application setting: the view mode of new scores (3 is the long view).
    static constexpr UINT kViewModeSetting = 8372;

    // An empty score with the built-in text styles, an empty template table,
    // generation 1, the view mode of the application setting, the default
    // tempo 4 / 0 / 100, full device volumes and five pools of 1000 free
    // records each.
    CScore();
    // Forgets the drum-track part and deletes the parts in list order.
    ~CScore() override;

    // The owning document, or none.
    void SetDocument(IScoreDocument* document) { m_pDocument = document; }
    IScoreDocument* GetDocument() const { return m_pDocument; }
    // The document's object-id counter, or none without a document.
    LONG* GetIdCounter() const;
    // The document's settings owner, or none.
    IPropertiesOwner* GetDocumentProperties() const;

    // --- Files (ScoreFile.cpp, ScoreBody.cpp) ---

    // Loads the score file the reader holds (read whole already) into this
    // score and remembers the document. Files that are not score files
    // answer false silently; unreadable versions and corrupt data answer
    // false after a message over the main window; a cancelled load answers
    // false silently. GetLoadResult tells which. With a document the parse
    // runs as its progress task; without one it runs here and reports
    // nothing. The parse fills a fresh score whose contents replace this
    // one's only when the whole load succeeded: a load that fails or is
    // cancelled leaves the score and the document's settings, id counter and
    // drum instrument as they were.
    BOOL Load(IScoreDocument* document, CENFReader& reader);
    EScoreLoadResult GetLoadResult() const { return m_loadResult; }
    // Writes the header, the 'scor' record and every part's records (with
    // includedOnly only the parts whose included mark is set). False when
    // the writer refused something (a part's record, a string or a blob too
    // long for its length); the score record itself has no such limit.
    bool Save(CENFWriter& writer, bool includedOnly);
    // The body of the 'scor' record, from the part count on.
    void WriteScoreBody(CENFWriter& writer, bool includedOnly) const;
    // Reads it back; the part ids become the score's pending row 0 and the
    // drum-track part id is kept for the load.
    void ReadScoreBody(CENFReader& reader);

    // --- Parts (ScoreParts.cpp) ---

    int GetPartCount() const { return static_cast<int>(m_parts.size()); }
    // The part at an index, or none outside the list.
    CPart* GetPart(int index) const;
    // Appends the part (the score takes it over), renumbers the part indices
    // and, when the score has a MIDI model and the part a MIDI part, puts
    // that into the model at the part's index. False, adding nothing, when
    // the part already belongs to something.
    bool AddPart(CPart* part);
    // Takes the part at the index out, forgets it as drum-track part, takes
    // its MIDI part out of the model, deletes it and renumbers the indices.
    void RemovePartAt(int index);
    // The part with that id, or none.
    CPart* FindPart(DWORD id) const;
    // Its index, or -1.
    int GetPartIndex(const CPart* part) const;
    // The first part whose included mark is set, or none.
    CPart* GetFirstIncludedPart() const;
    // Runs IncludeIfSelected on every part; how many answered true.
    int CountIncludedParts();
    // The part whose MIDI part plays the automatic drum track, or none.
    CPart* GetDrumTrackPart() const { return m_pDrumTrackPart; }
    // Every part's objects; not the score itself.
    void CollectInto(CScoreObjectList& list) override;

    // --- MIDI model (Score.cpp) ---

    // When the score is not linked to that model yet: with relink, links
    // score and model both ways; then lets the model attach the score.
    void LinkMidi(CMidiSyncObject& midi, bool relink);
    // The MIDI counterpart as the document's MIDI model, or none.
    IMidiModel* GetMidi() const;
    // Hands the 32 device volume pairs read with the score to the model.
    void PassDeviceVolumes(IMidiModel& midi) const;
    void GetDeviceVolume(int device, int& first, int& second) const;

    // --- Score values (Score.cpp) ---

    // Beat unit (4 a quarter, 3 a half ...), dots and beats per minute.
    void GetDefaultTempo(int& unit, int& dotted, int& beatsPerMinute) const;
    // Beats per minute x the beat's length with its dots / a quarter's.
    int GetDefaultQuarterTempo() const;
    // Stores the default tempo and, with a MIDI model, sets its tempo to the
    // quarter-note tempo.
    void SetDefaultTempo(int unit, int dotted, int beatsPerMinute);

    // Parameter 0 is the recognised-layout flag (0 or 1); any other reads 0
    // and is not stored.
    int GetParam(int param) const;
    void ApplyParam(int param, int value);

    const CString& GetTitle() const { return m_title; }
    const CString& GetComposer() const { return m_composer; }
    void SetTitleAndComposer(const CString& title, const CString& composer);

    CETextStyleMgr& GetTextStyles() { return m_textStyles; }
    const CETextStyleMgr& GetTextStyles() const { return m_textStyles; }
    const CInstrumentTemplateList& GetInstrumentTemplates() const { return m_instrumentTemplates; }
    void SetInstrumentTemplates(const CInstrumentTemplateList& templates);
    // Takes the other score's instrument templates and text styles.
    void CopyTemplatesFrom(const CScore& other);
    const CDrumTrackSettings& GetDrumTrackSettings() const { return m_drumTrackSettings; }

    // --- Layout ---

    // The page views rebuild when it differs from the one they built for
    // (they start from 0, which it never is).
    int GetLayoutGeneration() const { return m_layoutGeneration; }
    // Moves to the next generation.
    void AdvanceLayoutGeneration();
    // The generation after the given one: 1 more, skipping 0 (after -1
    // comes 1), wrapping after the largest value.
    static int NextLayoutGeneration(int generation);
    // The page views' layout mode; 3 is the long view.
    int GetViewMode() const { return m_viewMode; }

    // Pool 0 to 4, each growing by 1000 records when it runs out.
    CRecordPool<CChunkPoolRecord>& GetRecordPool(int number);

private:
    friend class CScoreFileLoader; // fills the part list of a load

    // Takes over what a load read into the fresh score: its parts (deleting
    // this score's own), the drum-track part, title, composer, tempo,
    // templates, text styles, drum patterns, device volumes and the
    // recognised-layout flag. The document, the pools, the layout generation
    // and the view mode stay.
    void TakeLoadedContents(CScore& loaded);

    IScoreDocument* m_pDocument = nullptr;
    std::array<CRecordPool<CChunkPoolRecord>, kRecordPoolCount> m_pools;
    CInstrumentTemplateList m_instrumentTemplates;
    CETextStyleMgr m_textStyles;
    std::array<int, kDeviceCount> m_deviceVolumeA;
    std::array<int, kDeviceCount> m_deviceVolumeB;
    CDrumTrackSettings m_drumTrackSettings;
    CPart* m_pDrumTrackPart = nullptr;
    // The drum-track part's id as read, used only while loading.
    DWORD m_drumTrackPartId = 0;
    std::vector<CPart*> m_parts;
    int m_layoutGeneration = 1;
    int m_viewMode = 1;
    int m_tempoUnit = 4;
    int m_tempoDotted = 0;
    int m_tempoBeatsPerMinute = 100;
    CString m_title;
    CString m_composer;
    BYTE m_recognisedLayout = 0;
    EScoreLoadResult m_loadResult = EScoreLoadResult::Loaded;
};

} // namespace ov
