/*
 * Keeps a column of raw bytes and converts it to and from hexadecimal text. Typed text goes from
 * the edit box through ReadFromControl to SetFromText, which parses it into a separate vector and
 * replaces m_bytes only when the whole text is accepted. m_savedBytes holds the state that
 * IsChanged compares with.
 */
#include "MIDI/Params/MidiHexDataParam.h"

#include "MIDI/Events/MidiSysExEvent.h"
#include "MIDI/MetaEvents/MidiMetaData.h"
#include "MIDI/Params/MidiParamEditors.h"
#include "Mac/MacMFC/Controls/Edit.h"

#include <cstring>
#include <string>

namespace ov {

namespace {

constexpr char kHexChars[] = "0123456789ABCDEF ";
constexpr size_t kMaxDigitsPerByte = 2;

} // namespace

CMidiHexDataParam::CMidiHexDataParam(int count, const BYTE* bytes, CMidiTrackEvent* event, int column,
                                     const CString& title)
    : CMidiParam(event, column, title)
{
    if (count > 0 && bytes != nullptr)
        m_bytes.assign(bytes, bytes + count);
    m_savedBytes = m_bytes;
}

CString CMidiHexDataParam::GetValidChars() const
{
    return CString(kHexChars);
}

CString CMidiHexDataParam::GetText() const
{
    return FormatHexBytes(m_bytes);
}

bool CMidiHexDataParam::ParseBytes(const CString& text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    std::string token;
    // Turns the collected digits into one byte. An empty token is accepted, so leading, trailing
    // and repeated blanks add nothing; "F0 7" gives F0 and 07, while "F07" is refused.
    const auto flush = [&] {
        if (token.empty())
            return true;
        if (token.size() > kMaxDigitsPerByte)
            return false;
        // stoi cannot throw here: the token holds one or two characters already checked against
        // kHexChars.
        bytes.push_back(static_cast<BYTE>(std::stoi(token, nullptr, 16)));
        token.clear();
        return true;
    };
    for (const char* cursor = static_cast<LPCSTR>(text); *cursor != '\0'; ++cursor) {
        if (std::strchr(kHexChars, *cursor) == nullptr)
            return false;
        if (*cursor != ' ')
            token += *cursor;
        else if (!flush())
            return false;
    }
    // The last token may have no blank after it, so it is converted here.
    return flush();
}

bool CMidiHexDataParam::IsValid(const CString& text) const
{
    std::vector<BYTE> bytes;
    return ParseBytes(text, bytes);
}

bool CMidiHexDataParam::SetFromText(const CString& text)
{
    std::vector<BYTE> bytes;
    if (!ParseBytes(text, bytes))
        return false;
    // IsValid does not make this test, so a text it accepts can still be refused here for a
    // system-exclusive event.
    const auto* sysex = dynamic_cast<const CMidiSysExEvent*>(GetEvent());
    if (sysex != nullptr && !sysex->AcceptsBytes(bytes))
        return false;
    m_bytes = std::move(bytes);
    return true;
}

std::unique_ptr<CWnd> CMidiHexDataParam::CreateEditor(const CRect& rect, CWnd* parent, UINT id)
{
    return CreateParamEditBox(*this, rect, parent, id);
}

bool CMidiHexDataParam::ReadFromControl(CWnd& control)
{
    const auto* edit = dynamic_cast<const CEdit*>(&control);
    if (edit == nullptr)
        return false;
    CString text;
    edit->GetWindowText(text);
    return SetFromText(text);
}

void CMidiHexDataParam::Refresh()
{
    CMidiTrackEvent* event = GetEvent();
    if (event == nullptr)
        return;
    SetFromText(event->GetParamText(GetColumn(), GetTimeBase()));
    // From here on IsChanged is false until the bytes are edited.
    m_savedBytes = m_bytes;
}

} // namespace ov
