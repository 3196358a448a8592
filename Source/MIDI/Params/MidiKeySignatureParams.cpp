/*
 * Presents the key and the mode of one key-signature event as two separate bounded numbers. Both
 * params read the event through KeySignatureOf, in the constructor and again in Refresh. Each
 * turns its number into text by a static function that serves the cell text and the list entries
 * alike, so the two cannot differ.
 */
#include "MIDI/Params/MidiKeySignatureParams.h"

#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/Params/MidiParamEditors.h"

namespace ov {

namespace {

constexpr int kMostFlats = -7;
constexpr int kMostSharps = 7;
constexpr UINT kMajorName = 44141;
constexpr UINT kMinorName = 44142;

const CMidiMetaKeySignature* KeySignatureOf(const CMidiTrackEvent* event)
{
    // The cast gives null for a null event as well as for another event type, so callers need only
    // one test.
    return dynamic_cast<const CMidiMetaKeySignature*>(event);
}

} // namespace

CString CMidiTonalityParam::ModeText(int mode)
{
    CString name;
    name.LoadString(mode == 0 ? kMajorName : kMinorName);
    return name;
}

CMidiKeySignatureParam::CMidiKeySignatureParam(CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(KeySignatureOf(event) != nullptr ? KeySignatureOf(event)->GetKey() : 0, kMostFlats,
                             kMostSharps, event, column, title)
{
}

CString CMidiKeySignatureParam::KeyText(int key)
{
    CString text;
    // The text counts accidentals and ignores the mode, so a key of 0 reads "C" in minor too.
    // Negating the key keeps the minus sign out of the text: -3 reads "3 b".
    if (key < 0)
        text.Format("%d b", -key);
    else if (key == 0)
        text = "C";
    else
        text.Format("%d #", key);
    return text;
}

CString CMidiKeySignatureParam::GetText() const
{
    return KeyText(GetValue());
}

void CMidiKeySignatureParam::Refresh()
{
    const CMidiMetaKeySignature* key = KeySignatureOf(GetEvent());
    Reset(key != nullptr ? key->GetKey() : GetSavedValue());
}

std::unique_ptr<CWnd> CMidiKeySignatureParam::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    std::unique_ptr<CComboBox> list = CreateParamList(*this, rect, parent, id, false);
    if (list == nullptr)
        return nullptr;
    // The keys are added from -7 upwards, so key 0 comes eighth, after the seven flat keys.
    for (int key = GetMinimum(); key <= GetMaximum(); ++key)
        list->AddString(KeyText(key));
    list->SetCurSel(SelectionOfValue(GetValue()));
    return list;
}

CMidiTonalityParam::CMidiTonalityParam(CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(KeySignatureOf(event) != nullptr ? KeySignatureOf(event)->GetMode() : 0, 0, 1, event,
                             column, title)
{
}

CString CMidiTonalityParam::GetText() const
{
    return ModeText(GetValue());
}

void CMidiTonalityParam::Refresh()
{
    const CMidiMetaKeySignature* key = KeySignatureOf(GetEvent());
    // Without a key signature to read, the saved mode is kept.
    Reset(key != nullptr ? key->GetMode() : GetSavedValue());
}

std::unique_ptr<CWnd> CMidiTonalityParam::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    std::unique_ptr<CComboBox> list = CreateParamList(*this, rect, parent, id, false);
    if (list == nullptr)
        return nullptr;
    // Mode 0 is added before mode 1, so the entries follow the order of the mode values.
    list->AddString(ModeText(0));
    list->AddString(ModeText(1));
    list->SetCurSel(SelectionOfValue(GetValue()));
    return list;
}

} // namespace ov
