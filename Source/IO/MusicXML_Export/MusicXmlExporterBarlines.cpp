// CMusicXmlExporter: the barline elements at either side of a column: bar
// style, ending and repeat.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/Xml/OVXmlWriter.h"
#include "Score/Chunks/BarlineChunk.h"

namespace ov {

namespace {

// Turns one barline chunk into at most one MusicXML barline element for the requested side of a
// column. The barline type selects a style and repeat direction for each side from a table, and
// the ending information is read from the chunk separately. WriteBarline gathers all of this
// before it opens an element, so a side with nothing to show leaves no trace in the output.
struct TBarlineSide
{
    const char* style;     // none: no bar style
    const char* direction; // none: no repeat
};

// One barline type can mark both sides: type 6 closes a repeat on the right and opens the next on
// the left.
struct TBarlineStyle
{
    TBarlineSide right;
    TBarlineSide left;
};

// By barline type 2 to 8; a plain barline and other types write nothing.
constexpr TBarlineStyle kBarlineStyles[] = {
    { { "light-light", nullptr }, { nullptr, nullptr } },
    { { "light-heavy", nullptr }, { nullptr, nullptr } },
    { { nullptr, nullptr }, { "heavy-light", "forward" } },
    { { "light-heavy", "backward" }, { nullptr, nullptr } },
    { { "light-heavy", "backward" }, { "heavy-light", "forward" } },
    { { "light-light", nullptr }, { "heavy-light", "forward" } },
    { { "light-heavy", nullptr }, { "heavy-light", "forward" } },
};
constexpr int kFirstStyledType = CBarlineChunk::kDouble;
// The table needs an entry for each type from the first to this one, because the type minus the
// first serves as index.
constexpr int kLastStyledType = CBarlineChunk::kStartRepeatAfterFinal;

// "1, 2" for the mask 3: the set bits, bit 0 giving 1.
CString EndingNumbers(DWORD mask)
{
    CString numbers;
    for (int bit = 0; bit < 32; ++bit) {
        // The shift binds tighter than the mask, so this tests a single bit. Mask 5 has bits 0 and
        // 2 set and gives "1, 3".
        if ((mask >> bit & 1U) == 0)
            continue;
        CString number;
        number.Format(numbers.IsEmpty() ? "%i" : ", %i", bit + 1);
        numbers += number;
    }
    return numbers;
}

} // namespace

void CMusicXmlExporter::WriteBarline(const CBarlineChunk* barline, ESide side)
{
    if (barline == nullptr)
        return;
    const int type = barline->GetType();
    // Types without a table entry keep both pointers null but can still carry an ending.
    TBarlineSide style{ nullptr, nullptr };
    if (type >= kFirstStyledType && type <= kLastStyledType) {
        const TBarlineStyle& styles = kBarlineStyles[type - kFirstStyledType];
        style = side == ESide::kRight ? styles.right : styles.left;
    }
    const bool right = side == ESide::kRight;
    DWORD ending = 0;
    if (right && barline->IsEndingEnd()) {
        CBarlineChunk* start = nullptr;
        // The closing barline takes its pass numbers from the search for the ending's start, so
        // start and stop can carry the same numbers. The start found is not used further.
        ending = barline->FindEndingStart(start);
    } else if (!right) {
        ending = barline->GetEndingPasses();
    }
    const bool endingStop = right && barline->IsEndingEnd();
    if (style.style == nullptr && style.direction == nullptr && !endingStop && ending == 0)
        return;

    m_pWriter->StartElement("barline", false, true);
    m_pWriter->AddAttribute("location", CString(right ? "right" : "left"));
    m_pWriter->CloseStartTag();
    if (style.style != nullptr)
        m_pWriter->WriteTextElement("bar-style", CString(style.style));
    // MusicXML wants bar-style, ending and repeat in this order.
    if (ending != 0) {
        m_pWriter->StartElement("ending", false, true);
        m_pWriter->AddAttribute("number", EndingNumbers(ending));
        m_pWriter->AddAttribute("type", CString(right ? "stop" : "start"));
        m_pWriter->CloseStartTag();
        m_pWriter->EndElement();
    }
    if (style.direction != nullptr) {
        // The repeat is opened as an empty element, so no EndElement follows; the last one closes
        // the barline.
        m_pWriter->StartElement("repeat", true, true);
        m_pWriter->AddAttribute("direction", CString(style.direction));
        m_pWriter->CloseStartTag();
    }
    m_pWriter->EndElement();
}

} // namespace ov
