#pragma once

// COrvella4Doc: the document of the score template. One instance holds one
// score with the MIDI performance that mirrors it (or, for a Standard MIDI
// File, the performance alone), the document's MIDI instruments, its undo
// history and recorder, the object-id counter every new score and MIDI
// object takes its id from, and the document settings. It decides how a
// document comes into being (a new score, a file opened by its extension)
// and how it is written (ENF, Standard MIDI File, MusicXML).
//
// Ownership: the document owns its score, its MIDI model, the recorder and
// the instrument list, and deletes them when it is destroyed; the template
// creates it and it deletes itself with its last view. GUI thread only,
// except the bodies of its progress tasks, which run on a worker thread
// while the GUI thread shows the modal progress dialog.
//
// The implementation is split by concern: Orvella4Doc.cpp (life,
// interfaces), Orvella4DocNew.cpp, Orvella4DocOpen.cpp, Orvella4DocSave.cpp
// and Orvella4DocServices.cpp (its MIDI model, MIDI files, conversions).

#include "Document/AutosaveState.h"
#include "Document/ScoreWindowDocument.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/RecognitionStatistics.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/MidiRecordTargets.h"
#include "MIDI/Playback/JukeboxDocument.h"
#include "MIDI/NativeSounds/RenderedDocument.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/PartDocument.h"
#include "QtKit/Console/MiniConsoleHost.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Operations/OperationDocument.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/ScoreDocument.h"

#include <memory>
#include <vector>

namespace ov {

class CCmdUI;
class CMidiPart;
class CMidiQuantizer;
class CMidiSyncObject;
class CMidiTrack;
class CMultithreadProgressDlg;
class CRecogList;
class IProgress;
class ICommandActions;
class IScoreDialogs;
class CNewScoreParams;
class COperationRecorder;
class COrvella4View;
class CPageTemplateList;
class CScore;
class CView;
struct SNewStaffSetup;
class CSystemTemplateList;

class COrvella4Doc : public CDocument,
                     public IPropertiesOwner,
                     public IScoreDocument,
                     public IOperationDocument,
                     public IMiniConsoleDocument,
                     public IMidiDocument,
                     public IRenderedDocument,
                     public IJukeboxDocument,
                     public IPartDocument,
                     public IScoreWindowDocument {
    DECLARE_DYNCREATE(COrvella4Doc)

public:
    // The formats of SaveAs.
    enum ESaveType {
        kSaveEnf = 0,
        kSaveMidiFormat0 = 1,
        kSaveMidiFormat1 = 2,
        kSaveMusicXml = 3,
    };
    // Remembers the last non-zero value of the measure-numbers option for
    // the score view's toggle (int, default 2).
    static constexpr UINT kValueLastMeasureNumbers = 8299;
    // The document options of the performance styles: swing and the
    // randomizer (bool).
    static constexpr UINT kOptionSwing = 8322;
    static constexpr UINT kOptionRandomizer = 8323;
    // The score view's minute timer.
    static constexpr UINT kMinuteTimer = 1;

    COrvella4Doc();
    // Deletes the score, the MIDI model, the recorder and the instrument
    // list, then the undo history and the settings.
    ~COrvella4Doc() override;

    // ---- framework overrides ----
    BOOL OnNewDocument() override;
    // Opens by the extension of the file-name part: "mid", "midi" or "rmi"
    // (any case) a Standard MIDI File, "enf" a score, "xml" MusicXML; any
    // other extension FALSE without a message. The ready flag is cleared
    // meanwhile and restored on every way out.
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    // A new document from a score document's part (Orvella4DocNew.cpp): a
    // new instrument list, a score holding a copy of the part with the
    // source score's values, the source's document settings, the MIDI model
    // built from the score and a recorder with the document's history.
    // FALSE when the source is no score document or the part does not copy.
    BOOL InitFromPart(CDocument* pSource, CPart* pPart) override;
    // Writes the score as ENF (or a MIDI-only document as a Standard MIDI
    // File); the path becomes the document's. FALSE when nothing was
    // written: the old file is then whole.
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    // Stops playback, then the framework's close (frames, contents, the
    // document itself).
    void OnCloseDocument() override;
    // The document closes when the last of its views in windows goes: the
    // MIDI console's proxy view, which only hands updates on, keeps it open
    // neither when it stays behind nor when it leaves a document that has
    // no windows.
    void OnChangedViewList() override;
    // Save: Save As without a path or after a recognition, else SaveAs in
    // the document's own format.
    void OnFileSave() override;
    // Save As: the save dialog over the formats the document can write.
    void OnFileSaveAs() override;
    using CDocument::SetModifiedFlag;

    // ---- own operations ----
    // Writes the document as the type; quiet suppresses the questions of the
    // MIDI writer. A failed write shows one error, leaves the document
    // modified and the old file whole; FALSE then.
    BOOL SaveAs(LPCSTR path, int type, bool quiet);
    // Writes the score as MusicXML, one file per part when it has several
    // (the exporter names them). False without a score or on a failure.
    bool ExportMusicXml(LPCSTR path);
    // Around printing and the MusicXML export with "Center music on page"
    // on: the history's steps after the current one and its saved point are
    // set aside and the view (none: the first score view showing a score)
    // centres the music on its pages through recorded steps in print
    // preview. RestoreHistoryPosition undoes every step recorded since and
    // puts back what was set aside, the modified flag as it was, and lays
    // the score out again.
    struct SHistoryPosition {
        COperationHistory::CAside aside;
        bool modified = false;
    };
    SHistoryPosition RememberHistoryPosition(COrvella4View* view);
    void RestoreHistoryPosition(SHistoryPosition& position);
    // The document's first score pane (not an image pane) with a score, or
    // none.
    COrvella4View* GetFirstScoreView();
    // The proposal of a save dialog: the path, or for an untitled score the
    // last score folder with the title (or "Unnamed.enf") and the
    // extension; then cut before the last "." of its file-name part.
    CString GetDefaultFileName(const CString& path, const CString& extension) const;

    // Plays the MIDI model from where it stands (from the model's start
    // tick when one is set and it is not paused); nothing without one.
    void Play() override;

    bool OwnsScore() const override;
    bool OwnsMidi() const;
    bool IsBusy() const { return m_bBusy; }
    // False while a new, open or save step runs.
    bool IsReady() const { return m_bReady; }
    bool IsRecognised() const { return m_bRecognised; }
    // A recognised document's first view ran its after-recognition steps:
    // no other view runs them again.
    bool IsAfterRecognitionDone() const { return m_bAfterRecognitionDone; }
    void SetAfterRecognitionDone() { m_bAfterRecognitionDone = true; }
    // The summed page statistics of the recognition that made the
    // document; zero otherwise.
    const SRecognitionStatistics& GetRecognitionStatistics() const { return m_recognitionStatistics; }
    // Loads every page entry of the list into its holders and raises the
    // list's largest page size by each loaded page whose resolutions both
    // lie between 200 and 1200 dots per inch. With a progress object: two
    // outer steps around one step per entry, and a cancel ends it with
    // false. A page that cannot be loaded is skipped. Any thread.
    static bool PreparePages(CRecogList& list, IProgress* progress);
    // True while a progress task of the document runs on its worker thread.
    bool IsRunningTask() const { return m_bRunningTask; }
    bool IsRetrieved() const { return m_bRetrieved; }
    // The score; none for a MIDI-only document.
    CScore* GetScore() const override { return m_pScore.get(); }
    // The MIDI model; none until one is built for the score or read.
    CMidiSyncObject* GetMidi() const { return m_pMidi.get(); }
    COperationRecorder* GetRecorder() const override { return m_pRecorder.get(); }
    COperationHistory& GetHistory() { return m_history; }
    // Marks every instrument as changed and tells the MIDI model whether a
    // software instrument takes the fifth plug-in slot.
    void OnOutputDevicesChanged();
    // A score view's timer ticked: its minute timer (id 1) is the autosave
    // state's minute tick. A minute that comes while a progress task changes
    // the score (the window timers run in the progress dialog's loop) is
    // taken right after the task.
    void OnMinuteTick(UINT nIDEvent);
    // The view showed the retrieved document once: it is asked about no
    // more.
    void ClearRetrieved() { m_bRetrieved = false; }
    CAutosaveState& GetAutosave() { return m_autosave; }

    // ---- the document's commands (Orvella4DocCommands.cpp: the table,
    // transport and recording; Orvella4DocViews.cpp: the MIDI views and the
    // console; Orvella4DocDialogs.cpp; Orvella4DocStyles.cpp) ----
    // The command table (the active document is a COrvella4Doc), then the
    // main window's "," (Rewind) and Space (Play-Pause) shortcuts.
    static void RegisterDocCommands(ICommandActions& actions);
    void OnPlay() override;
    void OnPause();
    void OnPlayPause() override;
    void OnStop() override;
    void OnRewind() override;
    void OnPlayRange();
    void OnRecord();
    void OnRecordNewTrack();
    void OnStepTimeRecording();
    void OnUpdatePlayback(CCmdUI* pCmdUI);
    void OnUpdatePlaybackConsole(CCmdUI* pCmdUI);
    void OnUpdateMidiToScore(CCmdUI* pCmdUI);
    void OnUpdateCreateDrumTrack(CCmdUI* pCmdUI);
    void OnUpdateSwing(CCmdUI* pCmdUI);
    void OnUpdateRandomizer(CCmdUI* pCmdUI);
    void OnUpdateRecord(CCmdUI* pCmdUI);
    void OnUpdateRecordNewTrack(CCmdUI* pCmdUI);
    void OnUpdateStepTimeRecording(CCmdUI* pCmdUI);
    // The console shows this model: closed; else pointed at it or made.
    void OnPlaybackConsole() override;
    // The score view's timer while "Keep Playback Console open" is on: the
    // console shows this model.
    void FollowPlaybackConsole();
    // A MIDI view of the kind (0 piano roll, 1 event list, 2 overview, 3
    // karaoke) in a new frame, showing the part and the track (none: the
    // track's part, else the first); none when no frame could be made.
    CView* OpenMidiView(int kind, CMidiPart* part, CMidiTrack* track) override;
    void OnPianoRoll();
    void OnEventList();
    void OnMidiViews();
    void OnOverview();
    void OnScoreView();
    void OnInstrumentTemplates();
    void OnDefaultTempo() override;
    void OnMetronomeSettings();
    void OnCreateDrumTrack();
    void OnMidiToScore() override;
    // The quantizer as MIDI to score uses it: tolerance max(1, min(start
    // grid, length grid) / 3), the dialog's tuplet groups and rounding mode.
    static void SetUpQuantizer(CMidiQuantizer& quantizer, const SMidiToScoreRequest& request);
    void OnSwing();
    void OnRandomizer();
    // The swing and random styles of the model follow options 8322-8326.
    void ApplyStyles();
    // The dialogs the commands run (none: the program's).
    void SetDialogs(IScoreDialogs* dialogs) { m_pDialogs = dialogs; }
    IScoreDialogs& GetDialogs() const;
    const SDrumTrackRequest& GetDrumTrackChoice() const { return m_drumTrackChoice; }
    // A document without score and model gets an empty MIDI model of its
    // own (a MIDI-only document); the document's model in every case.
    CMidi* MakeMidiOnlyModel();

    // ---- IScoreDocument ----
    LONG& GetIdCounter() override { return m_idCounter; }
    IPropertiesOwner* GetPropertiesOwner() override { return this; }
    CMidiInstrumentList* GetInstrumentList() override { return m_pInstruments.get(); }
    void SetDrumInstrumentPanVolume(DWORD pan, DWORD volume) override;
    // Through the program's progress object and its modal dialog.
    ETaskResult RunProgressTask(const CString& message, const std::function<bool(IProgress&)>& task) override;
    void ShowErrorMessage(UINT stringId) override;
    bool UseFirstViewContext(const std::function<void(CDC&)>& use) override;

    // ---- IOperationDocument ----
    CScore* GetOperationScore() override { return m_pScore.get(); }
    IMidiEditModel* GetMidiEditModel() override;
    void SetModifiedFlag(bool modified) override { SetModifiedFlag(modified ? TRUE : FALSE); }
    // The autosave state's action tick.
    void AutosaveTick() override { m_autosave.OnEdit(); }

    // ---- IMidiDocument ----
    CMidi* GetMidiModel() override;
    void UpdateMidiViews(CView* sender, LPARAM hint, CObject* hintObject) override;
    IScoreDialogs* GetDialogSeam() override { return &GetDialogs(); }
    CMidiRecordTargets* GetRecordTargets() override { return &m_recordTargets; }

    // ---- IRenderedDocument ----
    // SaveAs as a MIDI file of format 0, quietly.
    bool SaveMidiFile(const CString& path) override;

    // ---- IMiniConsoleDocument ----
    IMiniConsoleMidi* GetMiniConsoleMidi() override;
    void Rewind() override;
    void Stop() override;
    void PlayPause() override;

private:
    // Gives a flag of the document a value for its scope and puts the old
    // value back when it goes, also when an exception passes.
    class CFlagScope {
    public:
        CFlagScope(bool& flag, bool value) : m_flag(flag), m_previous(flag) { flag = value; }
        ~CFlagScope() { m_flag = m_previous; }
        CFlagScope(const CFlagScope&) = delete;
        CFlagScope& operator=(const CFlagScope&) = delete;

    private:
        bool& m_flag;
        bool m_previous;
    };

    // ---- new documents (Orvella4DocNew.cpp) ----
    // A new score from the template score of the parameters' system type
    // in the list (CScore::CreateFromTemplate, which writes back the type
    // it used); settings reset and read from the profile, the built-in text
    // styles.
    BOOL NewScoreFromTemplate(CNewScoreParams& params, const std::vector<SNewStaffSetup>& staffSetup,
                              const CPageTemplateList& templates, const CSystemTemplateList& list);
    // Every setting back to its default, then the stored profile values.
    void ResetSettingsFromProfile();
    // The palette manager's tool-state word becomes bits | (word & ~mask).
    void SetToolState(DWORD mask, DWORD bits);
    // The MIDI model built from the score when there is none yet.
    void AttachMidiModel();

    // The recovery step of a new document: opens the recovery file as a
    // document of its own, untitled and modified, which keeps the file; a
    // file that does not open is set aside and the next one offered.
    // Always FALSE: this new document is abandoned.
    BOOL OpenRecoveryFile();

    // ---- opening (Orvella4DocOpen.cpp) ----
    BOOL OpenEnf(LPCSTR path);
    BOOL OpenMusicXml(LPCSTR path);

    // ---- saving (Orvella4DocSave.cpp) ----
    // Writes the whole score to the path; a failure shows one error and
    // leaves the old file whole: false then.
    bool WriteEnf(LPCSTR path);

    // ---- recognition into a new document (Orvella4DocRecognize.cpp) ----
    // The new document's score recognised from the pages the recognition
    // dialog collects, laid out and named "<last score folder>/<first
    // entry>.enf" (not a recent file). FALSE when the dialog was cancelled
    // (the recognition request flags cleared), the preparation or the run
    // failed, or the document has no view.
    BOOL RecognizeIntoDocument();
    // The recognition dialog's prepared list; null when it was cancelled or
    // the preparation failed. Lists of 6 entries or more are prepared as a
    // progress task.
    std::unique_ptr<CRecogList> CollectPages();
    // The job on the multithreaded progress dialog's coordinator thread:
    // a new score bound to the document (the context), recognised by the
    // pipeline's job with the options read before it started; 1 when it
    // was built.
    static int RecognitionJob(CMultithreadProgressDlg* pDialog, void* pContext);

    // ---- the MIDI model and MIDI documents (Orvella4DocServices.cpp, the
    // consoles and the other steps in the files of their kind) ----
    // A new score converted from the MIDI model by the current MIDI-to-score
    // converter; FALSE without one or when the conversion failed.
    BOOL ConvertMidiIntoDocument();
    // A MIDI-only document: the model (made when missing) gets a new part
    // with one more track after its first and one system; the consoles are
    // told and the MIDI-only request flags cleared.
    BOOL NewMidiDocument();
    BOOL NewDrumPatternDocument();
    // The document's empty MIDI model (CMidi).
    std::unique_ptr<CMidiSyncObject> CreateMidiModel();
    void PostMiniConsole();
    // The mini console and the MIDI console refresh their record and
    // position state for this document.
    void NotifyConsoles();
    void AskForMissingImages();
    void SetScoreDocumentMode();
    BOOL OpenMidiFile(LPCSTR path);
    // The type of a MIDI-only document's own format: 2 for format 1, else 1.
    int MidiSaveType() const;
    // Whether the MIDI file is written in notation form (articulations
    // removed), asked unless quiet.
    bool AskRemoveArticulations(bool quiet);
    bool WriteMidiFile(LPCSTR path, int format, bool notation);
    bool RunMusicXmlExport(LPCSTR path);

    bool m_bBusy = false;
    // Whether the view list held a view other than the console's proxy at
    // its last change.
    bool m_bHadWindowView = false;
    bool m_bRecognised = false;
    bool m_bAfterRecognitionDone = false;
    bool m_bRetrieved = false;
    bool m_bReady = true;
    bool m_bRunningTask = false;
    // A minute tick came while a task ran.
    bool m_bMinuteDeferred = false;
    std::unique_ptr<CScore> m_pScore;
    // The page list while a recognition into the document runs.
    std::unique_ptr<CRecogList> m_pRecogList;
    // The recognition options of that run, read on the GUI thread before
    // its job starts.
    SRecognitionOptions m_recognitionOptions;
    SRecognitionStatistics m_recognitionStatistics;
    std::unique_ptr<CMidiSyncObject> m_pMidi;
    std::unique_ptr<CMidiInstrumentList> m_pInstruments;
    COperationHistory m_history;
    LONG m_idCounter = 0;
    std::unique_ptr<COperationRecorder> m_pRecorder;
    IScoreDialogs* m_pDialogs = nullptr;
    SDrumTrackRequest m_drumTrackChoice;
    CMidiRecordTargets m_recordTargets;
    // Destroyed after the score: its destructor removes the autosave file.
    CAutosaveState m_autosave{*this};
};

} // namespace ov
