// COrvella4Doc: its MIDI model, writing it as a MIDI file, and the steps
// that later subsystems provide (recognition, reading MIDI files, the MIDI
// views, drum patterns, the page-image question). Each of those reports
// that it is not built yet; a way of making a document that is missing
// tells the user so and makes none.

#include "Orvella4Doc.h"

#include "MIDI/InstrumentOutput.h"
#include "MIDI/Midi.h"
#include "MIDI/MidiFileWriter.h"
#include "MIDI/MidiInstrumentList.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/NotImplementedBox.h"
#include "Mac/MacMFC/NotImplemented.h"
#include "Score/MidiSyncObject.h"
#include "Score/Score.h"

namespace ov {

namespace {

BOOL NotBuiltYet(const char* subject, int line)
{
    NotImplementedWarn(subject, __FILE__, line);
    AfxNotImplementedBox();
    return FALSE;
}

} // namespace

BOOL COrvella4Doc::RecogniseIntoDocument()
{
    return NotBuiltYet("COrvella4Doc: recognition into a new document", __LINE__);
}

BOOL COrvella4Doc::ConvertMidiIntoDocument()
{
    return NotBuiltYet("COrvella4Doc: MIDI-to-score conversion", __LINE__);
}

BOOL COrvella4Doc::NewMidiDocument()
{
    return NotBuiltYet("COrvella4Doc::NewMidiDocument: the MIDI model", __LINE__);
}

BOOL COrvella4Doc::NewDrumPatternDocument()
{
    return NotBuiltYet("COrvella4Doc: drum pattern documents", __LINE__);
}

BOOL COrvella4Doc::OpenMidiFile(LPCSTR)
{
    return NotBuiltYet("COrvella4Doc: the Standard MIDI File reader", __LINE__);
}

bool COrvella4Doc::WriteMidiFile(LPCSTR path, int format, bool notation)
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return false;
    // The format chosen for this file does not become the model's own.
    const int remembered = model->GetFileFormat();
    model->SetFileFormat(format);
    CMidiFileWriter writer(*model);
    const bool written = writer.Write(notation ? CMidiFileWriter::kModeNotation : CMidiFileWriter::kModePerformance,
        CString(path));
    model->SetFileFormat(remembered);
    if (!written)
        AfxMessageBox(writer.GetErrorText(), MB_ICONERROR);
    return written;
}

std::unique_ptr<CMidiSyncObject> COrvella4Doc::CreateMidiModel()
{
    return std::make_unique<CMidi>(this);
}

void COrvella4Doc::UpdateMidiViews(CView* /*sender*/, LPARAM /*hint*/, CObject* /*hintObject*/)
{
    // The transport reports the play position here on every clock tick.
    NotImplementedWarnOnce("COrvella4Doc::UpdateMidiViews: the MIDI views and the MIDI console", __FILE__, __LINE__);
}

int COrvella4Doc::MidiSaveType() const
{
    const auto* model = dynamic_cast<const CMidi*>(GetMidi());
    return model != nullptr && model->GetFileFormat() == 1 ? kSaveMidiFormat1 : kSaveMidiFormat0;
}

bool COrvella4Doc::AskRemoveArticulations(bool)
{
    NotImplementedWarn("COrvella4Doc: the MIDI writing question", __FILE__, __LINE__);
    return false;
}

void COrvella4Doc::AskForMissingImages()
{
    NotImplementedWarn("COrvella4Doc: the associated page image question", __FILE__, __LINE__);
}

void COrvella4Doc::OnOutputDevicesChanged()
{
    if (m_pInstruments != nullptr)
        m_pInstruments->MarkAllForAllocation();
    CMidi* model = GetMidiModel();
    const IInstrumentOutput* output = GetInstrumentOutput();
    if (model != nullptr && output != nullptr)
        model->SetAllInstrumentsLocked(output->IsSoftwareInstrumentLoaded());
}

} // namespace ov
