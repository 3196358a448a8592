// The page view's dialogs as the program runs them: the defaults of the
// seam, with the dialogs built so far in place of theirs.

#include "Score/Pagging/Properties/ScoreDialogs.h"

#include "Dialogs/Formatting/AddEmptyPagesDlg.h"
#include "Dialogs/Notation/AltEndRepDlg.h"
#include "Dialogs/Notation/ArpeggioPropDlg.h"
#include "Dialogs/Notation/BarlinePropertiesDlg.h"
#include "Dialogs/Formatting/DialogDocumentPageSetup.h"
#include "Dialogs/Templates/DrumSetDlg.h"
#include "Dialogs/Notation/DynaChunkPropDlg.h"
#include "Dialogs/Formatting/ENFSpacingDlg.h"
#include "Dialogs/Notation/ExpressionDlg.h"
#include "Dialogs/Formatting/FirstPageDlg.h"
#include "Dialogs/Formatting/FormatScoreDlg.h"
#include "Dialogs/GotoDlg.h"
#include "Dialogs/Templates/InstrumentTemplatesDialog.h"
#include "Dialogs/Notation/KeySignaturePropertiesDlg.h"
#include "Dialogs/Templates/NewEmfDlg.h"
#include "Dialogs/Palette/PalCustomRestDlg.h"
#include "Dialogs/Formatting/RelinkDlg.h"
#include "Dialogs/Notation/StaffPropDlg.h"
#include "Dialogs/Notation/StemPropDlg.h"
#include "Dialogs/Notation/TempoDlg.h"
#include "Dialogs/TextStyles/TextStylesDlg.h"
#include "Dialogs/Notation/TimeSignaturePropertiesDlg.h"
#include "Dialogs/TransposeDlg.h"
#include "Dialogs/TransposeSettings.h"
#include "Dialogs/Notation/TrillPropDlg.h"
#include "Dialogs/Notation/TupletPropertiesDlg.h"
#include "Document/ScoreWindowDocument.h"
#include "MIDI/Dialogs/DrumTrackCreateDialog.h"
#include "MIDI/Dialogs/Midi2ScoreDialog.h"
#include "MIDI/Dialogs/MidiEventDialog.h"
#include "MIDI/Dialogs/MidiFileDialog.h"
#include "MIDI/Dialogs/MidiMetronomeDialog.h"
#include "MIDI/Dialogs/MidiPasteDialog.h"
#include "MIDI/Dialogs/MidiSelectionDialog.h"
#include "MIDI/Dialogs/MidiTrackDialog.h"
#include "MIDI/Dialogs/MidiSystemDialog.h"
#include "MIDI/Dialogs/MidiVelocityDurationDialog.h"
#include "MIDI/Dialogs/NewEventDialog.h"
#include "MIDI/Dialogs/SelectAutoDrumPtrn.h"
#include "MIDI/Model/MidiPart.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Views/MidiNewView.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Recognition/dialogs/UnifyScoreDlg.h"

#include <algorithm>
#include <cstddef>

namespace ov {

namespace {

// The trill's level: the low 6 bits of its value.
constexpr int kTrillLevelBits = 0x3F;

// The staff dialog's type row and tuning from the request: the
// guitar-tablature preset applies the six-string row; a tuned tablature
// opens on "Custom TAB", any other staff on the row of its measure's lines,
// line position and hidden lines (the melody row when none matches).
void PresetStaffDialogType(CStaffPropDlg& dialog, const SStaffPropertiesRequest& request)
{
    // The count is capped at kMaxStrings, so a longer request loses its last pitches. With no
    // pitches at all the dialog keeps its own tuning.
    const auto strings = std::min<std::size_t>(request.stringPitches.size(), CCustTabDlg::kMaxStrings);
    if (strings > 0) {
        std::copy_n(request.stringPitches.begin(), strings, dialog.m_tuning.notes.begin());
        dialog.m_tuning.stringCount = static_cast<int>(strings);
    }
    // The preset outranks staffType: its return skips the switch below. Setting m_bApplyStaffType
    // means the row is passed on after OK even if the user touches nothing.
    if (request.guitarTabPreset) {
        dialog.m_bApplyStaffType = TRUE;
        dialog.m_nStaffType = 1;
        return;
    }
    switch (request.staffType) {
    case SStaffPropertiesRequest::kTypeTunedTablature:
        dialog.m_nStaffType = CStaffPropDlg::kCustomTabRow;
        return;
    case SStaffPropertiesRequest::kTypePercussion:
    case SStaffPropertiesRequest::kTypeTablature: {
        const int kind = request.staffType == SStaffPropertiesRequest::kTypePercussion ? CStaffPropDlg::kKindPercussion
                                                                                        : CStaffPropDlg::kKindTablature;
        if (!dialog.SelectStaffType(request.lineCount, request.linePosition, request.hiddenLines, kind))
            dialog.m_nStaffType = 0;
        return;
    }
    // Only the percussion and plain tablature types above search the rows by line count; every
    // type left over takes row 0 without a lookup.
    default:
        dialog.m_nStaffType = 0;
        return;
    }
}

// Holds no data of its own: each method builds its dialog as a local, fills it from the request
// and runs it. As a rule the request is written only after IDOK, so a cancelled dialog leaves the
// caller's values as they were; the methods that depart from this say so. A result of true means
// that OK was pressed, not that a value changed.
class CProgramScoreDialogs : public IScoreDialogs {
public:
    // The request's kind is not read: the dialog opens on the kind it
    // remembers (or the status bar asked for).
    bool GoTo(CWnd* parent, SGoToRequest& request) override
    {
        // The dialog's arrays are indexed by kind, and all three ranges and numbers are loaded at
        // once so that the user can switch kinds inside the dialog. Parts and pages count from 1;
        // measures run between the request's own limits.
        CGotoDlg dialog(parent);
        dialog.m_nMin[CGotoDlg::kKindPart] = 1;
        dialog.m_nMax[CGotoDlg::kKindPart] = request.partCount;
        dialog.m_nNumber[CGotoDlg::kKindPart] = request.partNumber;
        dialog.m_nMin[CGotoDlg::kKindPage] = 1;
        dialog.m_nMax[CGotoDlg::kKindPage] = request.pageCount;
        dialog.m_nNumber[CGotoDlg::kKindPage] = request.pageNumber;
        dialog.m_nMin[CGotoDlg::kKindMeasure] = request.firstMeasure;
        dialog.m_nMax[CGotoDlg::kKindMeasure] = request.lastMeasure;
        dialog.m_nNumber[CGotoDlg::kKindMeasure] = request.measureNumber;
        dialog.m_nNewView = request.newViewAllowed ? 1 : 0;
        if (dialog.DoModal() != IDOK)
            return false;
        // All three numbers go back, not just the one of the chosen kind, so the caller has to
        // look at kind to know which to follow.
        request.kind = CGotoDlg::GetRememberedKind();
        request.partNumber = dialog.m_nNumber[CGotoDlg::kKindPart];
        request.pageNumber = dialog.m_nNumber[CGotoDlg::kKindPage];
        request.measureNumber = dialog.m_nNumber[CGotoDlg::kKindMeasure];
        request.newView = dialog.m_nNewView != 0;
        return true;
    }

    // The saved choices preset the dialog, which learns the starting clef
    // and key from the request's selection or measure; after OK the
    // clamped choices are saved and written back. Cancel saves nothing.
    bool Transpose(CWnd* parent, STransposeRequest& request) override
    {
        TTransposeSettings settings;
        settings.Load();
        CTransposeDlg dialog(request, parent);
        // The saved choices go in first and InitFromMeasure runs after them, so what it learns
        // from the measure is not overwritten by an older choice.
        settings.ApplyTo(dialog);
        dialog.InitFromMeasure(request.lineStart);
        // These two are written before DoModal and therefore stay in the request after Cancel too,
        // unlike the fields below.
        request.startingClef = dialog.m_nStartingClef;
        request.startingKey = dialog.m_nStartingKey;
        if (dialog.DoModal() != IDOK)
            return false;
        // Clamping comes before ReadFrom, so the saved settings and the request get the same
        // numbers: 15 steps become 12, and -3 octaves become -2.
        dialog.m_nOctaves = std::clamp(dialog.m_nOctaves, -2, 2);
        dialog.m_nSteps = std::clamp(dialog.m_nSteps, -12, 12);
        settings.ReadFrom(dialog);
        settings.Save();
        request.range = dialog.m_nRange;
        request.measureFrom = dialog.m_nMeasureFrom;
        request.measureThrough = dialog.m_nMeasureThrough;
        request.staff = dialog.m_nPartIndex;
        request.voice = dialog.m_nVoiceIndex;
        request.changeType = dialog.GetChangeType();
        request.direction = dialog.GetDirection();
        request.semitones = dialog.m_nSteps;
        request.octaves = dialog.m_nOctaves;
        request.enharmonic = dialog.m_nEnharmonic != 0;
        request.key = dialog.GetKey();
        request.clef = dialog.GetClef();
        request.adjustStems = dialog.m_nAdjustStems != 0;
        request.transposeSymbols = dialog.m_nTransposeSymbols != 0;
        request.moveRests = dialog.m_nMoveRests != 0;
        request.askForNewChordSymbol = dialog.m_nAskForNewChord != 0;
        request.strategy = dialog.m_nStrategy;
        return true;
    }

    bool PartLinking(CWnd* parent, ScoreContext& context) override
    {
        CRelinkDlg dialog(parent);
        // The context goes in by pointer and there is nothing to copy back; the result tells only
        // whether the dialog closed with OK.
        dialog.SetContext(&context);
        return dialog.DoModal() == IDOK;
    }

    // The dialog records its own changes; it runs without a parent window.
    bool Spacing(CWnd* /*parent*/, ScoreContext& context) override
    {
        CENFSpacingDlg dialog;
        dialog.SetContext(&context);
        return dialog.DoModal() == IDOK;
    }

    bool InstrumentTemplates(CWnd* parent, CInstrumentTemplateList& templates) override
    {
        CInstrumentTemplatesDialog dialog(parent);
        // The list is assigned in and, after OK, assigned back as a whole, so the caller's list is
        // not touched on Cancel.
        dialog.m_templates = templates;
        if (dialog.DoModal() != IDOK)
            return false;
        templates = dialog.m_templates;
        return true;
    }

    bool MidiViews(CWnd* parent, CMidi& model, SMidiViewRequest& request) override
    {
        CMidiNewView dialog(model, parent);
        dialog.m_nType = request.kind;
        if (dialog.DoModal() != IDOK)
            return false;
        request.kind = dialog.m_nType;
        // The dialog chooses a track, not a part. Clearing part keeps a pointer from before the
        // call from standing beside the new track.
        request.part = nullptr;
        request.track = dialog.m_pTrack;
        return true;
    }

    // The options "None" does not pass on (smoothing, division by beats,
    // systems per page) have no place in the conversion.
    void MetronomeSettings(CWnd* parent) override
    {
        // OK has stored the settings already.
        CMidiMetronomeDialog dialog(parent);
        dialog.DoModal();
    }

    // The opener is the score view: the dialog lists its document's parts.
    int DrumPattern(CWnd* parent, SDrumPatternRequest& request) override
    {
        // Each dynamic_cast of a null pointer gives null, so a null parent, a parent that is no
        // view and a view without a fitting document all end in a null score instead of a bad
        // access.
        auto* view = dynamic_cast<CView*>(parent);
        auto* document = view != nullptr ? dynamic_cast<IScoreWindowDocument*>(view->GetDocument()) : nullptr;
        CSelectAutoDrumPtrn dialog(document != nullptr ? document->GetScore() : nullptr, parent);
        dialog.GetTrack().ReadSettings(request.settings);
        // A negative index means that the request names no part; the dialog then keeps its own
        // choice.
        if (request.partIndex >= 0)
            dialog.SetPartIndex(request.partIndex);
        // Two results carry data. OK returns the track settings and the part; kModifyResult
        // returns only the modified pattern and leaves settings and partIndex as they came. Any
        // other result changes nothing, so the caller must branch on the returned code.
        const auto result = static_cast<int>(dialog.DoModal());
        if (result == IDOK) {
            request.settings = dialog.GetTrack().ToSettings();
            request.partIndex = dialog.GetPartIndex();
        } else if (result == CSelectAutoDrumPtrn::kModifyResult) {
            request.pattern = dialog.GetModifiedPattern();
        }
        return result;
    }

    // The recorded pattern's name, style and length are the document's
    // memory of the dialog.
    bool CreateDrumTrack(CWnd* parent, CMidi& model, SDrumTrackRequest& request) override
    {
        CDrumTrackCreateDialog dialog(&model, parent);
        dialog.m_strName = request.patternName;
        dialog.m_nStyle = request.style;
        // A count of zero or less leaves the dialog's own length in place. The test also guards
        // the cast, since a negative int would turn into a huge UINT.
        if (request.measureCount > 0)
            dialog.m_nLength = static_cast<UINT>(request.measureCount);
        if (dialog.DoModal() != IDOK)
            return false;
        // Name and style go back; measureCount is input only and keeps the caller's value.
        request.patternName = dialog.m_strName;
        request.style = dialog.m_nStyle;
        return true;
    }

    bool MidiToScore(CWnd* parent, CMidi& model, SMidiToScoreRequest& request) override
    {
        CMidi2ScoreDialog dialog(&model, parent);
        // The request is output only here: none of its fields is loaded into the dialog, which
        // gets just the model.
        if (dialog.DoModal() != IDOK)
            return false;
        request.startGrid = dialog.GetOnGridTicks();
        request.lengthGrid = dialog.GetOffGridTicks();
        request.tupletGroups = dialog.m_bInterpretTuplets != FALSE;
        request.mode = dialog.m_nRounding;
        // Mode 1 alone means by measures; any other value of m_nQuantizeMode gives false.
        request.byMeasures = dialog.m_nQuantizeMode == 1;
        request.voiceCount = dialog.m_nMaxVoices;
        request.measuresPerLine = dialog.m_nMeasuresPerSystem;
        request.splitByChannel = dialog.m_bByMidiChannel != FALSE;
        return true;
    }

    // The instrument choice is offered exactly for a program change of its
    // own, the one event the dialog may delete.
    int MidiEvent(CWnd* parent, CMidiTrackEvent& event, COperationRecorder* recorder, bool instrumentChoice) override
    {
        CMidiEventDialog dialog(&event, parent, instrumentChoice);
        // Has to come before DoModal: the dialog can record a change made while it runs only if it
        // already holds the recorder.
        dialog.SetRecorder(recorder);
        return dialog.DoModal();
    }

    // The dialog applies the selection itself; its result tells nothing more.
    void MidiSelect(CWnd* parent, CMidi& model) override
    {
        CMidiSelectionDialog dialog(&model, parent);
        dialog.DoModal();
    }

    // The dialog records its changes in the model's recorder.
    int MidiTrackProperties(CWnd* parent, CMidiTrack& track) override
    {
        CMidiTrackDialog dialog(parent);
        // The dialog is given the caller's track itself, so no values are copied back here and the
        // code from DoModal is the only result.
        dialog.m_pTrack = &track;
        return static_cast<int>(dialog.DoModal());
    }

    bool MidiNewEvent(CWnd* parent, SMidiNewEventRequest& request) override
    {
        CNewEventDialog dialog(parent);
        // The status goes both ways. The kinds, scoreLinked and metaOnly only tell the dialog what
        // it is dealing with and are not written back, while subtype is output only.
        dialog.m_nStatus = request.status;
        dialog.m_nKindMask = request.kinds;
        dialog.m_bScoreModel = request.scoreLinked;
        dialog.m_bFixedTrack = request.metaOnly;
        if (dialog.DoModal() != IDOK)
            return false;
        request.status = dialog.m_nStatus;
        request.subtype = dialog.m_nSubtype;
        return true;
    }

    bool MidiPasteSpecial(CWnd* parent, CMidiPart& part, SMidiPasteRequest& request) override
    {
        CMidiPasteDialog dialog(&part, parent);
        // The start goes in through m_nInitialTime but is read back from m_nStartTime; code that
        // changes one of the two members has to consider the other.
        dialog.m_nInitialTime = static_cast<int>(request.start);
        // The index is tested at both ends because -1 is a normal value here: this method itself
        // returns it for no track. m_pTrack then keeps the dialog's own value.
        if (request.trackIndex >= 0 && request.trackIndex < part.GetTrackCount())
            dialog.m_pTrack = part.GetTrack(request.trackIndex);
        dialog.m_nAllToTrack = request.allToTrack ? 1 : 0;
        // The sense is turned round: a fixed track means that the dialog offers no choice of one.
        dialog.m_bTrackChoice = !request.trackFixed;
        if (dialog.DoModal() != IDOK)
            return false;
        request.start = dialog.m_nStartTime;
        request.repetitions = static_cast<int>(dialog.m_nRepetitions);
        // Turns the chosen track back into an index of the same part. Without a track the result
        // is -1, which the range test above passes over if the request is used again.
        request.trackIndex = dialog.m_pTrack != nullptr ? part.GetTrackIndex(*dialog.m_pTrack) : -1;
        request.choice = dialog.m_nMode;
        request.allToTrack = dialog.m_nAllToTrack == 1;
        return true;
    }

    bool MidiVelocityDuration(CWnd* parent, SMidiVelocityDurationRequest& request) override
    {
        CMidiVelocityDurationDialog dialog(parent);
        if (dialog.DoModal() != IDOK)
            return false;
        // Both percentages are output only; the dialog starts from its own values and not from the
        // request.
        request.velocityPercent = dialog.m_nVelocityPercent;
        request.durationPercent = dialog.m_nDurationPercent;
        return true;
    }

    bool MidiFileSettings(CWnd* parent, CMidiPart& part, SMidiFileSettingsRequest& request) override
    {
        CMidiFileDialog dialog(&part, parent);
        if (dialog.DoModal() != IDOK)
            return false;
        request.numerator = dialog.GetNumerator();
        request.denominator = dialog.GetDenominator();
        request.key = dialog.GetKey();
        // MFC's data exchange reads a list or radio group without a selection as -1. The max turns
        // that into 0, the first choice, while 0 and above pass unchanged.
        request.tonality = std::max(dialog.m_nMode, 0);
        request.beatsPerMinute = dialog.m_nTempo;
        // The request keeps the division as text, so the number is written in decimal: a time base
        // of 480 becomes "480".
        request.division.Format("%d", dialog.GetTimeBase());
        request.nameSet = dialog.m_nIdSystem;
        return true;
    }

    bool MidiMeasureProperties(CWnd* parent, CMidiSystem& system, SMidiMeasureRequest& request) override
    {
        CMidiSystemDialog dialog(&system, parent);
        if (dialog.DoModal() != IDOK)
            return false;
        // Nothing was loaded from the request: the dialog got its starting point from the system
        // passed to its constructor, and these fields are output only.
        request.numerator = dialog.GetNumerator();
        request.denominator = dialog.GetDenominator();
        request.key = dialog.GetKey();
        request.tonality = dialog.m_nMode;
        request.beatsPerMinute = dialog.m_nTempo;
        return true;
    }

    bool AlternateEnding(CWnd* parent, DWORD& passes) override
    {
        CAltEndRepDlg dialog(parent);
        dialog.m_dwMask = passes;
        if (dialog.DoModal() != IDOK)
            return false;
        passes = dialog.m_dwMask;
        return true;
    }

    bool Arpeggio(CWnd* parent, SArpeggioRequest& request) override
    {
        CArpeggioPropDlg dialog(parent);
        // The dialog works with a position and the request with a style. The two conversions have
        // to stay inverses of each other, or pressing OK on an untouched dialog would change the
        // style.
        dialog.m_nPosition = CArpeggioPropDlg::PositionOfSpread(request.style);
        if (dialog.DoModal() != IDOK)
            return false;
        request.style = CArpeggioPropDlg::SpreadOfPosition(dialog.m_nPosition);
        request.applyToAll = dialog.m_bApplyToAll != 0;
        request.remember = dialog.m_bForFutureFiles != 0;
        return true;
    }

    bool Barline(CWnd* parent, SBarlineRequest& request) override
    {
        CBarlinePropertiesDlg dialog(parent);
        dialog.m_nPlayback = request.playback ? 1 : 0;
        dialog.m_nPageLayout = request.pageLayout;
        dialog.m_bInvisible = request.invisible ? 1 : 0;
        dialog.m_nRepeat = request.repeatCount;
        // The three enabled flags only tell the dialog what it may offer. They are not written
        // back, and splitSystems, which the dialog answers, is never preset from the request.
        dialog.m_bSplitAllowed = request.splitEnabled ? 1 : 0;
        dialog.m_bRepeatAllowed = request.repeatEnabled ? 1 : 0;
        dialog.m_bPlaybackAllowed = request.playbackEnabled ? 1 : 0;
        if (dialog.DoModal() != IDOK)
            return false;
        // Compared with 1 and not with 0, so that a choice without a selection, -1, counts as no
        // playback.
        request.playback = dialog.m_nPlayback == 1;
        request.pageLayout = dialog.m_nPageLayout;
        request.invisible = dialog.m_bInvisible != 0;
        // A count the list cannot show (written by other code) comes back
        // as no selection; it is kept rather than stored as 1.
        if (dialog.m_nRepeat >= 0)
            request.repeatCount = dialog.m_nRepeat;
        request.splitSystems = dialog.m_bSplit != 0;
        return true;
    }

    bool Trill(CWnd* parent, STrillRequest& request) override
    {
        CTrillPropDlg dialog(parent);
        // Masked first, then clamped: a value of 0x45 gives 0x45 & 0x3F = 5. A level outside the
        // dialog's limits opens on the nearer one.
        dialog.m_nLevel = std::clamp(request.value & kTrillLevelBits, CTrillPropDlg::kMinLevel,
                                     CTrillPropDlg::kMaxLevel);
        // The dialog holds the level in two members; both are set so that they agree when it
        // opens.
        dialog.m_nNumber = dialog.m_nLevel;
        if (dialog.DoModal() != IDOK)
            return false;
        // The new value consists of the level alone: bits above the low six that came in with the
        // request are not put back.
        request.value = dialog.m_nLevel & kTrillLevelBits;
        request.applyToAll = dialog.m_bAllTrills != 0;
        return true;
    }

    // A new part keeps the score's title and composer the request brings.
    bool NewScore(CWnd* parent, SNewScoreRequest& request) override
    {
        CNewEmfDlg dialog(parent);
        // Stays IDCANCEL until one of the two runs has ended. A new score loads nothing from the
        // request and starts from the dialog's own values.
        INT_PTR result = IDCANCEL;
        if (request.newPart) {
            dialog.m_params.title = request.params.title;
            dialog.m_params.composer = request.params.composer;
            result = dialog.DoModalForPart(nullptr);
        } else {
            result = dialog.DoModal();
        }
        if (result != IDOK)
            return false;
        // The parameters are replaced as a whole and not merged, so for a new part, too,
        // everything beyond title and composer comes from the dialog.
        request.params = dialog.m_params;
        request.staffSetup = dialog.GetStaffSetup();
        request.templates = dialog.m_templates;
        request.systemTypes = dialog.m_systemTypes;
        return true;
    }

    bool Tempo(CWnd* parent, STempoRequest& request) override
    {
        CTempoDlg dialog(parent);
        dialog.m_nBeatUnit = request.beatUnit;
        dialog.m_nDots = request.dots;
        dialog.m_nBeatsPerMinute = request.beatsPerMinute;
        if (dialog.DoModal() != IDOK)
            return false;
        request.beatUnit = dialog.m_nBeatUnit;
        request.dots = dialog.m_nDots;
        request.beatsPerMinute = dialog.m_nBeatsPerMinute;
        return true;
    }

    bool KeySignature(CWnd* parent, SKeySignatureRequest& request) override
    {
        CKeySignaturePropertiesDlg dialog(parent);
        dialog.m_nKey = request.index;
        // The request's general flag stands here for hiding the signature at the end, as it does
        // in TimeSignature below.
        dialog.m_bHideAtEnd = request.flag ? 1 : 0;
        if (dialog.DoModal() != IDOK)
            return false;
        request.index = dialog.m_nKey;
        request.flag = dialog.m_bHideAtEnd != 0;
        return true;
    }

    bool TimeSignature(CWnd* parent, STimeSignatureRequest& request) override
    {
        CTimeSignaturePropertiesDlg dialog(parent);
        dialog.m_nNumerator = request.numerator;
        dialog.m_nDenominator = request.denominator;
        dialog.m_bHideAtEnd = request.flag ? 1 : 0;
        if (dialog.DoModal() != IDOK)
            return false;
        request.numerator = dialog.m_nNumerator;
        request.denominator = dialog.m_nDenominator;
        request.flag = dialog.m_bHideAtEnd != 0;
        return true;
    }

    bool Tuplet(CWnd* parent, STupletRequest& request) override
    {
        CTupletPropertiesDlg dialog(parent);
        // For three notes in the space of two, the division is 3 and the value 2.
        dialog.m_nDivision = request.number;
        dialog.m_nValue = request.inSpaceOf;
        // The sense is turned round: the request says whether the ratio is shown, the box hides
        // its second number. A ratio of true therefore clears the box, and the way back tests for
        // 0. The hidden flag below maps straight.
        dialog.m_bHideValueNumber = request.ratio ? 0 : 1;
        dialog.m_nValueNumberScope = request.textScope;
        dialog.m_bHideSymbol = request.hidden ? 1 : 0;
        dialog.m_nSymbolScope = request.hideScope;
        if (dialog.DoModal() != IDOK)
            return false;
        request.number = dialog.m_nDivision;
        request.inSpaceOf = dialog.m_nValue;
        request.ratio = dialog.m_bHideValueNumber == 0;
        request.textScope = dialog.m_nValueNumberScope;
        request.hidden = dialog.m_bHideSymbol != 0;
        request.hideScope = dialog.m_nSymbolScope;
        return true;
    }

    // A request of one value (no end label) shows it in the end row with
    // the start row hidden; a tempo word's default state is its none box.
    bool RangeProperties(CWnd* parent, SRangePropertiesRequest& request) override
    {
        const bool single = request.endLabelId == 0;
        CDynaChunkPropDlg dialog(parent);
        dialog.m_strTitle = LoadResString(request.titleId);
        dialog.m_strApplyToAllCaption = LoadResString(request.applyTextId);
        dialog.m_bApplyToAll = request.applyToAll ? 1 : 0;
        dialog.m_nMinimum = request.minimum;
        dialog.m_nMaximum = request.maximum;
        dialog.m_bShowPercent = request.percent;
        // One constraint becomes two flags. At most one of them is true, and with any other
        // constraint both are false, leaving start and end independent.
        dialog.m_bStartNotAboveEnd = request.constraint == SRangePropertiesRequest::kStartNotAboveEnd;
        dialog.m_bStartNotBelowEnd = request.constraint == SRangePropertiesRequest::kStartNotBelowEnd;
        dialog.m_bShowCustomText = request.nameShown;
        dialog.m_strCustomText = request.name;
        if (single) {
            dialog.m_bHideStartRow = true;
            dialog.m_strEndName = LoadResString(request.startLabelId);
            // The hidden start row gets the minimum as its current, default and factory number
            // alike, so going back to either default cannot move it, and a start-not-above-end
            // check passes for every end in range.
            dialog.m_nStart = dialog.m_nDefaultStart = dialog.m_nFactoryStart = request.minimum;
            // The single value arrives as request.start but lives in the end row, with its two
            // defaults. The way back has to make the same crossing, and request.end is left alone.
            dialog.m_nEnd = request.start;
            dialog.m_nDefaultEnd = request.rememberedStart;
            dialog.m_nFactoryEnd = request.builtInStart;
        } else {
            dialog.m_strStartName = LoadResString(request.startLabelId);
            dialog.m_strEndName = LoadResString(request.endLabelId);
            // Each row takes three numbers: the current one, the remembered one as default and the
            // built-in one as factory value.
            dialog.m_nStart = request.start;
            dialog.m_nEnd = request.end;
            dialog.m_nDefaultStart = request.rememberedStart;
            dialog.m_nDefaultEnd = request.rememberedEnd;
            dialog.m_nFactoryStart = request.builtInStart;
            dialog.m_nFactoryEnd = request.builtInEnd;
        }
        const bool defaultState = request.defaultStateLabelId != 0;
        // One box serves two meanings. When the request asks for both, the default state wins, and
        // its flag is neither loaded nor written back. When it asks for neither, the box is left
        // as the dialog's constructor set it.
        if (request.flagShown || defaultState) {
            dialog.m_bHideNone = false;
            if (defaultState) {
                dialog.m_strNoneCaption = LoadResString(request.defaultStateLabelId);
                dialog.m_bNone = request.isDefault ? 1 : 0;
                dialog.m_bDefaultNone = request.rememberedDefault;
                dialog.m_bFactoryNone = request.builtInDefault;
            } else {
                dialog.m_bNone = request.flag ? 1 : 0;
                dialog.m_bDefaultNone = request.rememberedFlag;
                dialog.m_bFactoryNone = request.builtInFlag;
            }
        }
        if (dialog.DoModal() != IDOK)
            return false;
        if (single) {
            request.start = dialog.m_nEnd;
        } else {
            request.start = dialog.m_nStart;
            request.end = dialog.m_nEnd;
        }
        // Tested in the same order as on loading, so the box's state returns to the field it came
        // from; if the box was not asked for, neither field is written.
        if (defaultState)
            request.isDefault = dialog.m_bNone != 0;
        else if (request.flagShown)
            request.flag = dialog.m_bNone != 0;
        request.name = dialog.m_strCustomText;
        request.applyToAll = dialog.m_bApplyToAll != 0;
        request.remember = dialog.m_bForFutureFiles != 0;
        // Passed on beside the numbers, because the numbers alone cannot tell a reset from the
        // same values typed by hand.
        request.reset = dialog.m_bResetPressed;
        return true;
    }

    bool Expression(CWnd* parent, CString& text) override
    {
        CExpressionDlg dialog(parent);
        dialog.m_strText = text;
        if (dialog.DoModal() != IDOK)
            return false;
        text = dialog.m_strText;
        return true;
    }

    bool Stem(CWnd* parent, SStemRequest& request) override
    {
        CStemPropDlg dialog(parent);
        // The flags down to invertedMordent describe the selection for the dialog and are not
        // written back.
        dialog.m_bHasStem = request.hasStem;
        dialog.m_bBeamed = request.beamed;
        dialog.m_bHasNote = request.hasNote;
        dialog.m_bNoteSelected = request.noteSelected;
        dialog.m_bTurn = request.turn;
        dialog.m_bMordent = request.mordent;
        dialog.m_bInvertedMordent = request.invertedMordent;
        dialog.m_nHeadType = request.headType;
        dialog.m_nHalfBeam = request.halfBeam;
        dialog.m_nDuration = request.duration;
        dialog.m_nDots = request.dots;
        // Index 0 is the upper accidental and index 1 the lower; the assignment after OK has to
        // keep this order.
        dialog.m_nUpper = request.ornamentAccidentals[0];
        dialog.m_nLower = request.ornamentAccidentals[1];
        // The kind is the index on both sides, so the dialog's arrays need room for every
        // articulation of the request. Whether one is present goes in only; its amount comes back
        // too.
        for (std::size_t kind = 0; kind < request.articulations.size(); ++kind) {
            dialog.m_bPresent[kind] = request.articulations[kind].present;
            dialog.m_nAmount[kind] = request.articulations[kind].amount;
        }
        if (dialog.DoModal() != IDOK)
            return false;
        request.duration = dialog.m_nDuration;
        request.dots = dialog.m_nDots;
        request.halfBeam = dialog.m_nHalfBeam;
        request.headType = dialog.m_nHeadType;
        request.headToSimilar = dialog.m_bApplyToSimilar != 0;
        request.headToSelected = dialog.m_bApplyToSelected != 0;
        request.ornamentAccidentals = { dialog.m_nUpper, dialog.m_nLower };
        // Runs over all kinds, including those not present, whose amount returns as the dialog
        // holds it. The caller still finds the unchanged present flag beside it.
        for (std::size_t kind = 0; kind < request.articulations.size(); ++kind) {
            SStemRequest::SArticulation& articulation = request.articulations[kind];
            articulation.amount = dialog.m_nAmount[kind];
            articulation.applyToAll = dialog.GetApplyToAll(static_cast<int>(kind));
            articulation.remember = dialog.GetFutureFiles(static_cast<int>(kind));
        }
        return true;
    }

    bool PercussionMap(CWnd* parent, SPercussionMapRequest& request) override
    {
        CDrumSetDlg dialog(parent);
        // m_result serves as input as well as output, in spite of its name. The line count is
        // input only.
        dialog.m_result = request.map;
        dialog.m_nLines = request.lines;
        if (dialog.DoModal() != IDOK)
            return false;
        request.map = dialog.m_result;
        return true;
    }

    int StaffProperties(CWnd* parent, SStaffPropertiesRequest& request) override
    {
        CStaffPropDlg dialog(parent);
        dialog.m_strName = request.name;
        // The same fact goes into two members: m_bRowShown tells the dialog how things stand, and
        // m_nShow presets the choice that the user may change.
        dialog.m_bRowShown = request.rowShown;
        dialog.m_nShow = request.rowShown ? 1 : 0;
        dialog.m_drumMap = request.percussionMap;
        // Needs to run before DoModal, since it sets the row and tuning on which the dialog opens.
        PresetStaffDialogType(dialog, request);
        const int result = static_cast<int>(dialog.DoModal());
        // Translates the dialog's own code into the one the interface's callers know. It returns
        // before anything is written to the request, so other edits made in the dialog are not
        // passed on. Results other than this one and OK become IDCANCEL.
        if (result == CStaffPropDlg::kOpenSpacingResult)
            return kStaffSpacingResult;
        if (result != IDOK)
            return IDCANCEL;
        // From here on the values are written whether or not their apply flags are set, so the
        // caller must heed the flag before using the value beside it.
        request.applyTo = dialog.m_nApplyTo;
        // rowShown is still the caller's input: line spacing is never applied to a row that was
        // hidden when the dialog opened.
        request.applyLineSpacing = dialog.m_bLineSpacing != 0 && request.rowShown;
        // The visibility box decides first. While it is clear the result is unchanged, whatever
        // m_nShow says; only when it is ticked does m_nShow choose between showing and hiding.
        request.visibility = dialog.m_bVisibility == 0 ? SStaffPropertiesRequest::kVisibilityUnchanged
            : dialog.m_nShow != 0                      ? SStaffPropertiesRequest::kShowStaff
                                                       : SStaffPropertiesRequest::kHideStaff;
        request.applyMeasuresPerLine = dialog.m_bSetMeasures != 0;
        request.measuresPerLine = dialog.m_nMeasures;
        request.applyPercussionMap = dialog.m_bDrumMapChanged;
        request.percussionMap = dialog.m_drumMap;
        request.applyStaffType = dialog.m_bApplyStaffType != 0;
        const CStaffPropDlg::SStaffType type = dialog.GetStaffType();
        request.reconvert = dialog.m_bConvertFingerings != 0 ? 1 : 0;
        // Cleared for every type, so that only the custom tablature branch leaves a tuning and one
        // from the incoming request cannot survive a change of type.
        request.tuning.clear();
        switch (type.kind) {
        case CStaffPropDlg::kKindPercussion:
            // With three lines and a hidden one, typeLines becomes 3 - 1 = 2; five lines with none
            // hidden stay 5.
            request.typeChoice = SStaffPropertiesRequest::kChoicePercussion;
            // Two lines stand as three with the middle one hidden.
            request.typeLines = type.lines - (type.hiddenLines != 0 ? 1 : 0);
            break;
        case CStaffPropDlg::kKindTablature:
            // A negative line count marks the custom row, whose number of lines comes from the
            // tuning instead. The clamp keeps the copy below within the notes and gives at least
            // one string: a count of 0 becomes 1.
            if (type.lines < 0) {
                const int strings = std::clamp(dialog.m_tuning.stringCount, 1, CCustTabDlg::kMaxStrings);
                request.typeChoice = SStaffPropertiesRequest::kChoiceCustomTablature;
                request.typeLines = strings;
                request.tuning.assign(dialog.m_tuning.notes.begin(), dialog.m_tuning.notes.begin() + strings);
            } else {
                request.typeChoice = SStaffPropertiesRequest::kChoiceTablature;
                request.typeLines = type.lines;
            }
            break;
        default:
            request.typeChoice = SStaffPropertiesRequest::kChoiceMelody;
            request.typeLines = type.lines;
            break;
        }
        return IDOK;
    }

    bool MultiRest(CWnd* parent, int& count) override
    {
        // The palette's window is run modally here. No change handler is set, so each step of the
        // spin box is merely saved into m_nCount, and the caller's count changes only after OK.
        // The button flag has to be set before DoModal, because OnInitDialog reads it.
        CPalCustomRestDlg dialog(parent);
        dialog.m_nCount = count;
        dialog.m_bWithButtons = true;
        if (dialog.DoModal() != IDOK)
            return false;
        count = dialog.m_nCount;
        return true;
    }

    bool TextStyles(CWnd* parent, STextStylesRequest& request) override
    {
        CTextStylesDlg dialog(request.styles, request.example, parent);
        dialog.m_nCurrentStyle = request.currentStyle;
        dialog.m_bLocked = request.locked;
        if (dialog.DoModal() != IDOK)
            return false;
        request.currentStyle = dialog.m_nCurrentStyle;
        // Cleared first, so entries from an earlier call do not mix with the new ones; the order
        // of the dialog's list is kept.
        request.deleted.clear();
        for (int index = 0; index < dialog.m_deleted.GetSize(); ++index)
            request.deleted.push_back(dialog.m_deleted.GetAt(index));
        return true;
    }

    bool AddEmptyPages(CWnd* parent, SAddEmptyPagesRequest& request) override
    {
        CAddEmptyPagesDlg dialog(parent);
        dialog.m_nSystems = request.systems;
        dialog.m_nMeasuresPerSystem = request.measuresPerSystem;
        if (dialog.DoModal() != IDOK)
            return false;
        request.systems = dialog.m_nSystems;
        request.measuresPerSystem = dialog.m_nMeasuresPerSystem;
        return true;
    }

    int FormatScore(CWnd* parent, SFormatScoreRequest& request) override
    {
        CFormatScoreDlg dialog(parent);
        dialog.m_nMeasuresPerSystem = request.measuresPerSystem;
        dialog.m_nSetMeasures = request.setMeasures ? 1 : 0;
        dialog.m_nApplyPunctuation = request.applyPunctuation ? 1 : 0;
        dialog.m_nSetIndents = request.setIndents ? 1 : 0;
        dialog.m_nSetSpacing = request.setSpacing ? 1 : 0;
        dialog.m_nScaleScore = request.scaleScore ? 1 : 0;
        // No conversion takes place here: the distances have to be in the unit this text names
        // already, and they come back in the same unit. The text and the optimal scale are input
        // only.
        dialog.m_strUnit = request.unitText;
        dialog.m_dBetweenSystems = request.betweenSystems;
        dialog.m_dBelowStaff = request.belowStaff;
        dialog.m_dOverStaff = request.overStaff;
        dialog.m_dFirstIndent = request.firstIndent;
        dialog.m_nScale = request.scale;
        dialog.m_nOptimalScale = request.optimalScale;
        const int result = static_cast<int>(dialog.DoModal());
        // Any code other than IDOK is passed on as it is, with the request unchanged, so the
        // caller can tell the dialog's endings apart.
        if (result != IDOK)
            return result;
        request.measuresPerSystem = dialog.m_nMeasuresPerSystem;
        request.setMeasures = dialog.m_nSetMeasures != 0;
        request.applyPunctuation = dialog.m_nApplyPunctuation != 0;
        request.setIndents = dialog.m_nSetIndents != 0;
        request.setSpacing = dialog.m_nSetSpacing != 0;
        request.scaleScore = dialog.m_nScaleScore != 0;
        request.betweenSystems = dialog.m_dBetweenSystems;
        request.belowStaff = dialog.m_dBelowStaff;
        request.overStaff = dialog.m_dOverStaff;
        request.firstIndent = dialog.m_dFirstIndent;
        request.scale = dialog.m_nScale;
        return IDOK;
    }

    // Whether the part name is shown is exchanged but kept by no part
    // value, so it goes back unchanged.
    bool Header(CWnd* parent, SHeaderRequest& request) override
    {
        CFirstPageDlg dialog(parent);
        dialog.m_strTitle = request.title;
        dialog.m_strComposer = request.composer;
        dialog.m_strPartName = request.partName;
        dialog.m_nShowTitle = request.showTitle ? 1 : 0;
        dialog.m_nShowComposer = request.showComposer ? 1 : 0;
        dialog.m_nShowPartName = request.showPartName ? 1 : 0;
        dialog.m_titleFont = request.titleFont;
        dialog.m_composerFont = request.composerFont;
        dialog.m_titleColor = request.titleColour;
        dialog.m_composerColor = request.composerColour;
        if (dialog.DoModal() != IDOK)
            return false;
        request.title = dialog.m_strTitle;
        request.composer = dialog.m_strComposer;
        request.partName = dialog.m_strPartName;
        request.showTitle = dialog.m_nShowTitle != 0;
        request.showComposer = dialog.m_nShowComposer != 0;
        request.titleFont = dialog.m_titleFont;
        request.composerFont = dialog.m_composerFont;
        request.titleColour = dialog.m_titleColor;
        request.composerColour = dialog.m_composerColor;
        return true;
    }

    // The do-not-launch box counts however the dialog ends.
    bool UnifyScore(CWnd* parent, SUnifyRequest& request) override
    {
        CUnifyScoreDlg dialog(parent);
        dialog.m_options = request.options;
        dialog.m_nDoNotLaunch = request.doNotLaunch ? 1 : 0;
        // The result is kept in a variable because the two values differ: doNotLaunch is written
        // back in any case, the options only after OK.
        const bool ok = dialog.DoModal() == IDOK;
        request.doNotLaunch = dialog.m_nDoNotLaunch != 0;
        if (ok)
            request.options = dialog.m_options;
        return ok;
    }

    // Silently the dialog is created without being shown and centres the
    // recognised pages on the paper; that needs recognised pages shown as
    // recognised (mode 0), otherwise nothing changes (Cancel).
    int PageSetup(CWnd* parent, SPageSetupRequest& request) override
    {
        CDialogDocumentPageSetup dialog(request.silent ? nullptr : parent);
        dialog.m_templates = request.templates;
        dialog.m_nPartCount = request.partCount;
        int result = IDCANCEL;
        // On the silent path the tests run from left to right with CreateFromId last, so no window
        // is created unless the first two hold. If one fails, the result stays IDCANCEL.
        if (!request.silent) {
            result = static_cast<int>(dialog.DoModal());
        } else if (dialog.HasPerPageTemplates() == 2 &&
                   dialog.m_templates.GetPageMode() == CPageTemplateList::kFromRecognition &&
                   dialog.CreateFromId(CDialogDocumentPageSetup::IDD)) {
            // The code from CenterOnPage takes the place of a button, so a silent success passes
            // through the same write-back as a pressed OK.
            result = dialog.CenterOnPage();
        }
        // Apply counts as success as well: the templates go back in both cases, and the caller
        // tells them apart by the returned code.
        if (result == IDOK || result == kApplyResult) {
            request.templates = dialog.m_templates;
            request.allParts = dialog.m_bAllParts != 0;
        }
        return result;
    }
};

} // namespace

IScoreDialogs& GetScoreDialogs()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. Sharing one object is possible because the class has no data members.
    static CProgramScoreDialogs dialogs;
    return dialogs;
}

} // namespace ov
