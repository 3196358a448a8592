#pragma once

// IScoreDialogs: the one seam through which the page view runs the dialogs
// of other subsystems. Each dialog has a call that takes its preset values
// and answers OK (true) or Cancel (false) with the chosen values written
// back; a question box with an optional check box answers its button.
//
// The question box (Ask) and the transposition run (RunTransposeJob) are
// the library's own. The other bodies are headless defaults: the program
// installs its dialogs (CProgramScoreDialogs), which override them all but
// the image information, and tests without a scripted implementation meet
// them. Most run the dialog's template through CDialog::DoModal, which has
// no form here and answers Cancel after the framework's "Not implemented
// yet." box. GUI thread only.

#include "Score/Parts/DrumData.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/WinTypes.h"
#include "Score/DrumTrackSettings.h"
#include "Score/Pagging/Properties/PropertyDialogRequests.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/PageTemplateList.h"
#include "Score/Parts/SystemTemplateList.h"
#include "Score/Parts/UnifyOptions.h"

#include <optional>
#include <vector>

namespace ov {

class CETextStyleMgr;
class CInstrumentTemplateList;
class CMeasure;
class CMidi;
class CMidiPart;
class CMidiSystem;
class CMidiTrack;
class CMidiTrackEvent;
class COperationRecorder;
class CScoreSelection;
class CWnd;
class ScoreContext;
struct TTransposeJob;

// The Go To dialog's values. In: the current numbers, their ranges, the
// remembered kind and whether a new view may be asked for; out after OK:
// the chosen kind, its number and the state of "Open target in new view".
struct SGoToRequest {
    static constexpr int kKindPart = 0;
    static constexpr int kKindPage = 1;
    static constexpr int kKindMeasure = 2;

    int partNumber = 1;
    int pageNumber = 1;
    int measureNumber = 1;
    int partCount = 1;
    int pageCount = 1;
    int firstMeasure = 1;
    int lastMeasure = 1;
    int kind = kKindPart;
    bool newViewAllowed = true;
    bool newView = false;
};

// The New score dialog's values. In: whether a part is asked for (the
// dialog then offers the types a part may take, and the parameters carry
// the score's title and composer). Out after OK: the parameters, the staff
// set-up of the chosen system type, the page templates and the list of
// system types the type indexes.
struct SNewScoreRequest {
    bool newPart = false;
    CNewScoreParams params;
    std::vector<SNewStaffSetup> staffSetup;
    CPageTemplateList templates;
    CSystemTemplateList systemTypes;
};

// The Tempo dialog's values: a metronome mark's beat unit (a note-value
// code: 4 a quarter, 3 a half ...), its dots and the beats per minute.
struct STempoRequest {
    int beatUnit = 4;
    int dots = 0;
    int beatsPerMinute = 120;
};

// The Vedir Edozi dialog's values: the unifications to run and whether the
// command is not to be launched after every recognition.
struct SUnifyRequest {
    CUnifyOptions options;
    bool doNotLaunch = false;
};

// The Format Score dialog's values: the steps chosen and their values, the
// four lengths in the unit the unit text names.
struct SFormatScoreRequest {
    int measuresPerSystem = 0;
    bool setMeasures = false;
    bool applyPunctuation = false;
    bool setIndents = false;
    bool setSpacing = false;
    bool scaleScore = false;
    CString unitText;
    double betweenSystems = 0.0;
    double belowStaff = 0.0;
    double overStaff = 0.0;
    double firstIndent = 0.0;
    // Percent.
    int scale = 100;
    int optimalScale = 100;
};

// The Document Page Setup dialog's values. In: a copy of the part's page
// templates, the number of parts, and silent for the automatic run (the
// stored setup applied without showing the dialog, when the dialog's state
// allows); out after OK or Apply: the templates chosen and whether they go
// to every part.
struct SPageSetupRequest {
    CPageTemplateList templates;
    int partCount = 1;
    bool silent = false;
    bool allParts = false;
};

// The Add Empty Pages dialog's values: the system lines to append and the
// measures of each.
struct SAddEmptyPagesRequest {
    int systems = 3;
    int measuresPerSystem = 3;
};

// The Header dialog's values: the score's title and composer, the part's
// name, whether the part shows each, and the fonts and colours of the
// title and composer text styles.
struct SHeaderRequest {
    CString title;
    CString composer;
    CString partName;
    bool showTitle = false;
    bool showComposer = false;
    bool showPartName = true;
    LOGFONT titleFont{};
    LOGFONT composerFont{};
    COLORREF titleColour = 0;
    COLORREF composerColour = 0;
};

// The automatic-drum-track dialog's values: the score's drum-track patterns
// and the index of the drum part (-1 for none); out after Modify, the
// pattern to edit, loaded with its notes.
struct SDrumPatternRequest {
    CDrumTrackSettings settings;
    int partIndex = -1;
    CDrumData pattern;
};

// The percussion map dialog's values: the map of the part's first
// percussion staff and that staff's visible line count.
struct SPercussionMapRequest {
    CDrumMap map;
    int lines = 5;
};

// The Transpose dialog's values. In: whether a selection came with the
// command (and that selection, whose first measure and first selected chunk
// give the starting clef and key), the measure range it (or the part)
// spans, the bar numbers the range is validated against, the part's staff
// names, the current staff's index (none without a current staff) and the
// first measure of the current staff row, from which the dialog otherwise
// learns the starting clef and key. Out after OK: the choices as the dialog
// left them (staff and voice 1-based, 0 for all).
struct STransposeRequest {
    static constexpr int kRangeWholePart = 0;
    static constexpr int kRangeSelection = 1;
    static constexpr int kRangeMeasures = 2;

    bool useSelection = false;
    const CScoreSelection* selection = nullptr;
    std::vector<CString> staffNames;
    std::optional<int> currentStaff;
    CMeasure* lineStart = nullptr;
    int lowestMeasure = 1;
    int highestMeasure = 1;
    int range = kRangeWholePart;
    int measureFrom = 1;
    int measureThrough = 1;
    int staff = 0;
    int voice = 0;
    int changeType = 1; // 0 clef, 1 key, 2 pitch
    int direction = 2; // 2 closest, 1 up, -1 down, 0 notes not moved
    int semitones = 0;
    int octaves = 0;
    bool enharmonic = false;
    int key = 0; // in fifths
    int clef = 1;
    int startingKey = 0;
    int startingClef = 1;
    bool adjustStems = true;
    bool transposeSymbols = true;
    bool moveRests = false;
    bool askForNewChordSymbol = false;
    int strategy = 1; // 0 keep line-space, 1 link accidentals
};

// The Text Styles dialog's values. In: the style table to edit (a copy the
// caller commits), the example text, the current style and whether only
// that style may be edited. Out after OK: the current style and the table
// indices of the deleted styles, in the order they were deleted.
struct STextStylesRequest {
    CETextStyleMgr* styles = nullptr;
    CString example;
    int currentStyle = 0;
    bool locked = false;
    std::vector<int> deleted;
};

// The MIDI Views dialog's values: in the preset kind (0 piano roll, 1
// event list, 2 overview); out after OK the
// chosen kind and track (for the overview the first track of the chosen
// part; none when the model has no track) and no part (the view takes the
// track's).
struct SMidiViewRequest {
    int kind = 0;
    CMidiPart* part = nullptr;
    CMidiTrack* track = nullptr;
};

// The MIDI File Settings dialog's values, preset from the part's first
// system, the model and the score: the time signature, the key (signed
// count of accidentals, tonality 0 major, 1 minor), the tempo in beats per
// minute, the division as text and the score's instrument name set.
struct SMidiFileSettingsRequest {
    int numerator = 4;
    int denominator = 4;
    int key = 0;
    int tonality = 0;
    int beatsPerMinute = 120;
    CString division;
    int nameSet = 0;
};

// The MIDI Paste Special dialog's values. In: the start tick, the preset
// track index (-1 none), the track choice and whether the track is fixed
// (the track selector and "Create New Track and Paste" disabled). Out after
// OK: the start, the repetitions, the chosen track index, the paste choice
// (0 new track, 1 add to existing events, 2 replace them, 3 move them to
// make room) and the track choice (all to the track, else starting from
// it).
struct SMidiPasteRequest {
    static constexpr int kChoiceNewTrack = 0;
    static constexpr int kChoiceAdd = 1;
    static constexpr int kChoiceReplace = 2;
    static constexpr int kChoiceMove = 3;

    LONG start = 0;
    int repetitions = 1;
    int trackIndex = -1;
    int choice = kChoiceAdd;
    bool allToTrack = false;
    bool trackFixed = false;
};

// The MIDI Measure Properties dialog's values, preset from a system: the
// key (signed count of accidentals, tonality 0 major, 1 minor), the time
// signature and the tempo in beats per minute.
struct SMidiMeasureRequest {
    int key = 0;
    int tonality = 0;
    int numerator = 4;
    int denominator = 4;
    int beatsPerMinute = 120;
};

// The Velocity and Duration dialog's values, out after OK: the two
// percentages.
struct SMidiVelocityDurationRequest {
    UINT velocityPercent = 100;
    UINT durationPercent = 100;
};

// The Create New Event dialog's values. In: the status it presets (144, a
// note), the kinds it may offer (the event list's filter bits), whether
// the model mirrors a score and whether only meta events are offered. Out
// after OK: the chosen status (0 for none) and, for a control change or a
// meta event, the controller number or the meta type.
struct SMidiNewEventRequest {
    int status = 144;
    WORD kinds = 0;
    bool scoreLinked = false;
    bool metaOnly = false;
    int subtype = 0;
};

// The drum pattern recording dialog's values: the pattern's name, its style
// index and the measure count (0: the dialog keeps its own); the name and
// the style come back after OK.
struct SDrumTrackRequest {
    CString patternName;
    int style = 0;
    int measureCount = 1;
};

// The MIDI To ENF dialog's values, out after OK: the start and length grids
// in ticks, tuplet groups, the rounding mode, by measures (else by
// tracks), the voice count, measures per line and the split by channel.
struct SMidiToScoreRequest {
    LONG startGrid = 0;
    LONG lengthGrid = 0;
    bool tupletGroups = false;
    int mode = 2;
    bool byMeasures = true;
    int voiceCount = 0;
    int measuresPerLine = 3;
    bool splitByChannel = false;
};

class IScoreDialogs {
public:
    // Template ids of the dialogs run through the seam.
    static constexpr UINT kGoToTemplate = 158;
    static constexpr UINT kNewScoreTemplate = 153;
    static constexpr UINT kTempoTemplate = 171;
    static constexpr UINT kAlternateEndingTemplate = 215;
    static constexpr UINT kExpressionTemplate = 349;
    static constexpr UINT kMultiRestTemplate = 146;
    static constexpr UINT kRangePropertiesTemplate = 270;
    static constexpr UINT kArpeggioTemplate = 340;
    static constexpr UINT kKeySignatureTemplate = 337;
    static constexpr UINT kTimeSignatureTemplate = 339;
    static constexpr UINT kTrillTemplate = 277;
    static constexpr UINT kTupletTemplate = 353;
    static constexpr UINT kBarlineTemplate = 342;
    static constexpr UINT kStemTemplate = 298;
    static constexpr UINT kStaffPropertiesTemplate = 314;
    static constexpr UINT kUnifyScoreTemplate = 157;
    static constexpr UINT kImageInformationTemplate = 136;
    static constexpr UINT kFormatScoreTemplate = 346;
    static constexpr UINT kPageSetupTemplate = 336;
    static constexpr UINT kAddEmptyPagesTemplate = 345;
    static constexpr UINT kHeaderTemplate = 170;
    static constexpr UINT kPercussionMapTemplate = 102;
    static constexpr UINT kTransposeTemplate = 156;
    static constexpr UINT kPartLinkingTemplate = 183;
    static constexpr UINT kSpacingTemplate = 312;
    static constexpr UINT kTextStylesTemplate = 208;
    // Results beside IDOK and IDCANCEL: "Fit to page" of the format and
    // page-setup dialogs, Apply of the page setup, and the two ways the
    // drum-track dialog opens a new document for a pattern.
    static constexpr int kFitToPageResult = 10;
    static constexpr int kApplyResult = 20900;
    static constexpr int kDrumPatternNewDocumentResult = 2125;
    static constexpr int kDrumPatternNewCommandResult = 2126;
    // The staff dialog's "Line/Staff Spacing" button.
    static constexpr int kStaffSpacingResult = 2014;
    // The MIDI event dialog's delete button.
    static constexpr int kDeleteEventResult = 2016;

    virtual ~IScoreDialogs() = default;

    // The Go To dialog (template 158).
    virtual bool GoTo(CWnd* parent, SGoToRequest& request);
    // The New score dialog (template 153). Headless, the answer is OK with
    // the parameters' defaults (system type 0) and a default staff for each
    // of their staves.
    virtual bool NewScore(CWnd* parent, SNewScoreRequest& request);
    // The Tempo dialog (template 171), preset with the request.
    virtual bool Tempo(CWnd* parent, STempoRequest& request);
    // The Repeats dialog (template 215): the passes of an alternate ending
    // (bit k - 1 for pass k; the dialog offers passes 1 to 8 and keeps the
    // other bits).
    virtual bool AlternateEnding(CWnd* parent, DWORD& passes);
    // The Expression dialog (template 349), preset with the text.
    virtual bool Expression(CWnd* parent, CString& text);
    // The notation property dialogs, each preset with its request.
    virtual bool RangeProperties(CWnd* parent, SRangePropertiesRequest& request);
    virtual bool Arpeggio(CWnd* parent, SArpeggioRequest& request);
    virtual bool KeySignature(CWnd* parent, SKeySignatureRequest& request);
    virtual bool TimeSignature(CWnd* parent, STimeSignatureRequest& request);
    virtual bool Trill(CWnd* parent, STrillRequest& request);
    virtual bool Tuplet(CWnd* parent, STupletRequest& request);
    virtual bool Barline(CWnd* parent, SBarlineRequest& request);
    virtual bool Stem(CWnd* parent, SStemRequest& request);
    // The "Multiple-measure Rest" window run modally: the rest count, 1 to
    // 127.
    virtual bool MultiRest(CWnd* parent, int& count);
    // The staff dialog: IDOK, IDCANCEL or kStaffSpacingResult.
    virtual int StaffProperties(CWnd* parent, SStaffPropertiesRequest& request);
    // The Vedir Edozi dialog (template 157), preset with the request.
    virtual bool UnifyScore(CWnd* parent, SUnifyRequest& request);
    // The image-information dialog (template 136) on page pageInFile of the
    // image file.
    virtual void ImageInformation(CWnd* parent, const CString& path, int pageInFile);
    // The Format Score dialog (template 346): IDOK, IDCANCEL or
    // kFitToPageResult.
    virtual int FormatScore(CWnd* parent, SFormatScoreRequest& request);
    // The Document Page Setup dialog (template 336): IDOK, kApplyResult,
    // IDCANCEL or kFitToPageResult. Silently the default changes nothing
    // (IDCANCEL).
    virtual int PageSetup(CWnd* parent, SPageSetupRequest& request);
    // The Add Empty Pages dialog (template 345).
    virtual bool AddEmptyPages(CWnd* parent, SAddEmptyPagesRequest& request);
    // The Header dialog (template 170).
    virtual bool Header(CWnd* parent, SHeaderRequest& request);
    // The automatic-drum-track dialog: IDOK, IDCANCEL or one of the two
    // new-document results.
    virtual int DrumPattern(CWnd* parent, SDrumPatternRequest& request);
    // The percussion map dialog (template 102).
    virtual bool PercussionMap(CWnd* parent, SPercussionMapRequest& request);
    // The dialogs that walk through the score while they show it, run
    // modally with the view's controller: re-linking parts (template 183)
    // and the spacing of a system line (template 312).
    virtual bool PartLinking(CWnd* parent, ScoreContext& context);
    virtual bool Spacing(CWnd* parent, ScoreContext& context);
    // The Text Styles dialog (template 208) over the request's table.
    virtual bool TextStyles(CWnd* parent, STextStylesRequest& request);
    // The Transpose dialog (template 156).
    virtual bool Transpose(CWnd* parent, STransposeRequest& request);
    // The transposition engine on the job, inside the caller's open
    // transaction: 1 when it ran, 0 when it did not.
    virtual int RunTransposeJob(TTransposeJob& job);
    // The document's dialogs; headless, each shows "Not implemented yet."
    // and answers Cancel. The Instrument Templates dialog edits the table
    // in place.
    virtual bool InstrumentTemplates(CWnd* parent, CInstrumentTemplateList& templates);
    virtual bool MidiViews(CWnd* parent, CMidi& model, SMidiViewRequest& request);
    virtual void MetronomeSettings(CWnd* parent);
    virtual bool CreateDrumTrack(CWnd* parent, CMidi& model, SDrumTrackRequest& request);
    virtual bool MidiToScore(CWnd* parent, CMidi& model, SMidiToScoreRequest& request);
    // The MIDI dialogs of the MIDI views, each answering Cancel headless.
    // The selection dialog marks the model's events itself. The
    // event dialog records its changes through the recorder and answers
    // IDOK, IDCANCEL or kDeleteEventResult; it offers the instrument choice
    // when asked to.
    virtual void MidiSelect(CWnd* parent, CMidi& model);
    // "Track Properties" of the track; the dialog applies its changes itself
    // and answers IDOK or IDCANCEL.
    virtual int MidiTrackProperties(CWnd* parent, CMidiTrack& track);
    virtual int MidiEvent(CWnd* parent, CMidiTrackEvent& event, COperationRecorder* recorder,
                          bool instrumentChoice);
    virtual bool MidiFileSettings(CWnd* parent, CMidiPart& part, SMidiFileSettingsRequest& request);
    virtual bool MidiPasteSpecial(CWnd* parent, CMidiPart& part, SMidiPasteRequest& request);
    virtual bool MidiVelocityDuration(CWnd* parent, SMidiVelocityDurationRequest& request);
    virtual bool MidiMeasureProperties(CWnd* parent, CMidiSystem& system, SMidiMeasureRequest& request);
    virtual bool MidiNewEvent(CWnd* parent, SMidiNewEventRequest& request);
    // A question box (MB_ style bits) answering its button id (IDYES ...).
    // With a check text and a flag, the box shows a check box preset from
    // the flag and writes its state back.
    virtual int Ask(CWnd* parent, const CString& title, const CString& text, const CString& checkText, UINT style,
                    bool* checked);

protected:
    // Runs the dialog of the template id modally; true for OK.
    static bool RunByTemplate(UINT templateId, CWnd* parent);
};

// The program's implementation: the defaults, with the overrides of the
// subsystems that built their dialogs. Made on first use, kept to the end of
// the process.
IScoreDialogs& GetScoreDialogs();

} // namespace ov
