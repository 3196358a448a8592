// IScoreDialogs: the headless defaults, which the program's dialogs
// override and tests without scripted dialogs meet: each dialog run by its
// template id (no form, so Cancel), or refused with the framework's box.

#include "Score/Pagging/Properties/ScoreDialogs.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/NotImplementedBox.h"
#include "Mac/MacMFC/Dialogs/Dialog.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "Score/Pagging/Transpose/TransposeJob.h"

namespace ov {

// Stands in for the program's dialogs with bodies that need no form. Most calls leave their
// request unread and go through RunByTemplate, which reduces the modal result to a bool; those
// that answer an int turn that bool back into IDOK or IDCANCEL, so the extra result codes never
// come from here. A second group goes through HeadlessRefusal, which logs, shows a box and answers
// false. NewScore, Ask and RunTransposeJob do real work instead. No state is kept between calls:
// whatever a caller gets back is in the return value or in the argument it passed by reference.
bool IScoreDialogs::GoTo(CWnd* parent, SGoToRequest&)
{
    return RunByTemplate(kGoToTemplate, parent);
}

bool IScoreDialogs::NewScore(CWnd*, SNewScoreRequest& request)
{
    // Only the warning is issued, with no box, because this call goes on to succeed where the
    // refusing ones answer Cancel.
    NotImplementedWarn("IScoreDialogs::NewScore: the New score dialog", __FILE__, __LINE__);
    // Replaces whatever the caller preset, including a title and composer carried in for a new
    // part; newPart, templates and systemTypes stay as they came.
    request.params = CNewScoreParams();
    // Must follow the reset, since the size comes from the fresh staffCount: a count of 2 leaves
    // exactly two default entries, and any earlier ones are dropped. The cast assumes the default
    // count is not negative.
    request.staffSetup.assign(static_cast<std::size_t>(request.params.staffCount), SNewStaffSetup());
    return true;
}

bool IScoreDialogs::Tempo(CWnd* parent, STempoRequest&)
{
    return RunByTemplate(kTempoTemplate, parent);
}

bool IScoreDialogs::AlternateEnding(CWnd* parent, DWORD&)
{
    return RunByTemplate(kAlternateEndingTemplate, parent);
}

bool IScoreDialogs::Expression(CWnd* parent, CString&)
{
    return RunByTemplate(kExpressionTemplate, parent);
}

bool IScoreDialogs::RangeProperties(CWnd* parent, SRangePropertiesRequest&)
{
    return RunByTemplate(kRangePropertiesTemplate, parent);
}

bool IScoreDialogs::Arpeggio(CWnd* parent, SArpeggioRequest&)
{
    return RunByTemplate(kArpeggioTemplate, parent);
}

bool IScoreDialogs::KeySignature(CWnd* parent, SKeySignatureRequest&)
{
    return RunByTemplate(kKeySignatureTemplate, parent);
}

bool IScoreDialogs::TimeSignature(CWnd* parent, STimeSignatureRequest&)
{
    return RunByTemplate(kTimeSignatureTemplate, parent);
}

bool IScoreDialogs::Trill(CWnd* parent, STrillRequest&)
{
    return RunByTemplate(kTrillTemplate, parent);
}

bool IScoreDialogs::Tuplet(CWnd* parent, STupletRequest&)
{
    return RunByTemplate(kTupletTemplate, parent);
}

bool IScoreDialogs::Barline(CWnd* parent, SBarlineRequest&)
{
    return RunByTemplate(kBarlineTemplate, parent);
}

bool IScoreDialogs::Stem(CWnd* parent, SStemRequest&)
{
    return RunByTemplate(kStemTemplate, parent);
}

bool IScoreDialogs::MultiRest(CWnd* parent, int&)
{
    return RunByTemplate(kMultiRestTemplate, parent);
}

bool IScoreDialogs::TextStyles(CWnd* parent, STextStylesRequest&)
{
    return RunByTemplate(kTextStylesTemplate, parent);
}

// kStaffSpacingResult cannot arise here, so ScoreContext::StaffProperties meets only its apply
// path or its early return, never the spacing command.
int IScoreDialogs::StaffProperties(CWnd* parent, SStaffPropertiesRequest&)
{
    return RunByTemplate(kStaffPropertiesTemplate, parent) ? IDOK : IDCANCEL;
}

bool IScoreDialogs::UnifyScore(CWnd* parent, SUnifyRequest&)
{
    return RunByTemplate(kUnifyScoreTemplate, parent);
}

void IScoreDialogs::ImageInformation(CWnd* parent, const CString&, int)
{
    // The answer is dropped, as the caller has nothing to apply.
    RunByTemplate(kImageInformationTemplate, parent);
}

int IScoreDialogs::FormatScore(CWnd* parent, SFormatScoreRequest&)
{
    return RunByTemplate(kFormatScoreTemplate, parent) ? IDOK : IDCANCEL;
}

int IScoreDialogs::PageSetup(CWnd* parent, SPageSetupRequest& request)
{
    // Tested before the template is run so that an automatic run never puts a modal box in front
    // of the user; templates and allParts stay as the caller set them.
    if (request.silent)
        return IDCANCEL;
    return RunByTemplate(kPageSetupTemplate, parent) ? IDOK : IDCANCEL;
}

bool IScoreDialogs::AddEmptyPages(CWnd* parent, SAddEmptyPagesRequest&)
{
    return RunByTemplate(kAddEmptyPagesTemplate, parent);
}

bool IScoreDialogs::Header(CWnd* parent, SHeaderRequest&)
{
    return RunByTemplate(kHeaderTemplate, parent);
}

int IScoreDialogs::DrumPattern(CWnd*, SDrumPatternRequest&)
{
    NotImplementedWarn("IScoreDialogs::DrumPattern: the automatic-drum-track dialog", __FILE__, __LINE__);
    AfxNotImplementedBox();
    return IDCANCEL;
}

bool IScoreDialogs::PercussionMap(CWnd* parent, SPercussionMapRequest&)
{
    return RunByTemplate(kPercussionMapTemplate, parent);
}

bool IScoreDialogs::PartLinking(CWnd* parent, ScoreContext&)
{
    return RunByTemplate(kPartLinkingTemplate, parent);
}

bool IScoreDialogs::Spacing(CWnd* parent, ScoreContext&)
{
    return RunByTemplate(kSpacingTemplate, parent);
}

bool IScoreDialogs::Transpose(CWnd* parent, STransposeRequest&)
{
    return RunByTemplate(kTransposeTemplate, parent);
}

int IScoreDialogs::RunTransposeJob(TTransposeJob& job)
{
    // The ov:: qualifier is essential: inside the class the bare name finds this member first, and
    // the call would recurse without end.
    return ov::RunTransposeJob(job);
}

namespace {

// The line is a parameter because __LINE__ written in here would report the same place for every
// dialog; __FILE__ can stay, as all callers share this file. The constant false lets bool callers
// return the call directly as Cancel.
bool HeadlessRefusal(const char* subject, int line)
{
    NotImplementedWarn(subject, __FILE__, line);
    AfxNotImplementedBox();
    return false;
}

} // namespace

bool IScoreDialogs::InstrumentTemplates(CWnd*, CInstrumentTemplateList&)
{
    return HeadlessRefusal("IScoreDialogs::InstrumentTemplates: the Instrument Templates dialog", __LINE__);
}

bool IScoreDialogs::MidiViews(CWnd*, CMidi&, SMidiViewRequest&)
{
    return HeadlessRefusal("IScoreDialogs::MidiViews: the MIDI Views dialog", __LINE__);
}

void IScoreDialogs::MetronomeSettings(CWnd*)
{
    HeadlessRefusal("IScoreDialogs::MetronomeSettings: the Metronome Settings dialog", __LINE__);
}

bool IScoreDialogs::CreateDrumTrack(CWnd*, CMidi&, SDrumTrackRequest&)
{
    return HeadlessRefusal("IScoreDialogs::CreateDrumTrack: the automatic drum track dialog", __LINE__);
}

bool IScoreDialogs::MidiToScore(CWnd*, CMidi&, SMidiToScoreRequest&)
{
    return HeadlessRefusal("IScoreDialogs::MidiToScore: the MIDI To ENF dialog", __LINE__);
}

void IScoreDialogs::MidiSelect(CWnd*, CMidi&)
{
    HeadlessRefusal("IScoreDialogs::MidiSelect: the MIDI Select dialog", __LINE__);
}

int IScoreDialogs::MidiTrackProperties(CWnd*, CMidiTrack&)
{
    HeadlessRefusal("IScoreDialogs::MidiTrackProperties: the Track Properties dialog", __LINE__);
    // Returned explicitly because the helper's false would convert to 0, which is neither IDOK (1)
    // nor IDCANCEL (2).
    return IDCANCEL;
}

int IScoreDialogs::MidiEvent(CWnd*, CMidiTrackEvent&, COperationRecorder*, bool)
{
    // As with the track dialog, the bool is discarded and a button id returned; kDeleteEventResult
    // is never answered here, so no event is deleted on its account.
    HeadlessRefusal("IScoreDialogs::MidiEvent: the MIDI event dialog", __LINE__);
    return IDCANCEL;
}

bool IScoreDialogs::MidiFileSettings(CWnd*, CMidiPart&, SMidiFileSettingsRequest&)
{
    return HeadlessRefusal("IScoreDialogs::MidiFileSettings: the MIDI File Settings dialog", __LINE__);
}

bool IScoreDialogs::MidiPasteSpecial(CWnd*, CMidiPart&, SMidiPasteRequest&)
{
    return HeadlessRefusal("IScoreDialogs::MidiPasteSpecial: the MIDI Paste Special dialog", __LINE__);
}

bool IScoreDialogs::MidiNewEvent(CWnd*, SMidiNewEventRequest&)
{
    return HeadlessRefusal("IScoreDialogs::MidiNewEvent: the Create New Event dialog", __LINE__);
}

bool IScoreDialogs::MidiVelocityDuration(CWnd*, SMidiVelocityDurationRequest&)
{
    return HeadlessRefusal("IScoreDialogs::MidiVelocityDuration: the Velocity and Duration dialog", __LINE__);
}

bool IScoreDialogs::MidiMeasureProperties(CWnd*, CMidiSystem&, SMidiMeasureRequest&)
{
    return HeadlessRefusal("IScoreDialogs::MidiMeasureProperties: the MIDI Measure Properties dialog", __LINE__);
}

int IScoreDialogs::Ask(CWnd* parent, const CString& title, const CString& text, const CString& checkText,
                       UINT style, bool* checked)
{
    // A check box needs both a label and somewhere to store its state. If either is missing the
    // plain box runs, parent and title go unused, and a flag that was passed keeps its value.
    if (checked == nullptr || checkText.IsEmpty())
        return AfxMessageBox(text, style);
    CCheckedMessageBox box(parent);
    // The button is held in a local because the check state has to be read from the box after it
    // closes and before returning. The flag is written back whichever button was pressed, so a
    // caller that must ignore it on Cancel has to test the result itself.
    const auto result = static_cast<int>(box.DoModalWithText(title, text, checkText, style, *checked ? 1 : 0));
    *checked = box.GetCheckState() != 0;
    return result;
}

bool IScoreDialogs::RunByTemplate(UINT templateId, CWnd* parent)
{
    CDialog dialog(templateId, parent);
    // Any answer but IDOK, an error code included, counts as Cancel. The dialog is a plain CDialog
    // that never sees the request, so even true would bring back no edited values.
    return dialog.DoModal() == IDOK;
}

} // namespace ov
