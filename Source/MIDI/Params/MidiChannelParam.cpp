/*
 * Edits an event's channel, or its voice when the event's track has a staff, in a list of coloured
 * numbers. The staff is tested during construction only, which fixes both the value range and the
 * mode; CreateEditor then takes its entries from the range and their colour settings from the
 * mode.
 */
#include "MIDI/Params/MidiChannelParam.h"

#include "MIDI/Events/MidiTrackEvent.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Params/MidiParamEditors.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <cstdlib>

namespace ov {

namespace {

constexpr int kLastChannel = 15;
constexpr int kLastVoice = 3;
constexpr UINT kChannelColorSetting = 1284;
constexpr UINT kVoiceColorSetting = 1554;
constexpr int kChannelCount = 16;

// The entry height that suits the parent's font.
UINT ChannelEntryHeight(const CWnd* parent)
{
    const CFont* font = parent != nullptr ? parent->GetFont() : nullptr;
    const LONG height = font != nullptr ? std::labs(font->GetLogFontRecord().lfHeight) : 0;
    // A font height of 12 gives 15, 18 gives 17 and 24 gives 20; a missing parent or font counts
    // as 0 and gives 15.
    if (height >= 20)
        return 20;
    return height >= 17 ? 17 : 15;
}

bool OnStaffTrack(const CMidiTrackEvent* event)
{
    const CMidiTrack* track = event != nullptr ? event->GetTrack() : nullptr;
    return track != nullptr && track->GetStaff() != nullptr;
}

} // namespace

// The base class is built before m_bVoiceMode, so the upper bound repeats the staff test instead
// of reading the member.
CMidiChannelParam::CMidiChannelParam(int value, CMidiTrackEvent* event, int column, const CString& title)
    : CMidiNumericBoundParam(value, 0, OnStaffTrack(event) ? kLastVoice : kLastChannel, event, column, title),
      m_bVoiceMode(OnStaffTrack(event))
{
}

void CMidiChannelParam::Refresh()
{
    const CMidiTrackEvent* event = GetEvent();
    Reset(event != nullptr && event->IsChannelEvent() ? event->GetChannelOrVoice() : GetSavedValue());
}

std::unique_ptr<CWnd> CMidiChannelParam::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    std::unique_ptr<CComboBox> list = CreateParamList(*this, rect, parent, id, true);
    // A null list stays null through the cast, so one test covers both a failed creation and a
    // list of another type.
    auto* colours = dynamic_cast<CColorCombo*>(list.get());
    if (colours == nullptr)
        return nullptr;
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    for (int value = GetMinimum(); value <= GetMaximum(); ++value) {
        // Voice 2 reads setting 1556 and channel 9 reads 1293; their entries show 3 and 10.
        const UINT setting = m_bVoiceMode ? kVoiceColorSetting + static_cast<UINT>(value)
                                          : kChannelColorSetting + static_cast<UINT>(value % kChannelCount);
        CString text;
        text.Format(" %2u", static_cast<unsigned>(value + 1));
        colours->AddColor(settings != nullptr ? settings->GetOptionDword(setting) : 0, text);
    }
    // Index -1 addresses the selection field, not an entry.
    colours->SetItemHeight(-1, ChannelEntryHeight(parent));
    colours->SetCurSel(SelectionOfValue(GetValue()));
    return list;
}

} // namespace ov
