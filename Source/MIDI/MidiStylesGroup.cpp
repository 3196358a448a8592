/*
 * Keeps an ordered list of shared performance styles and runs a measure through it from front to
 * back. Adding replaces by kind, so a search by kind can stop at its first match. List order is
 * acting order, which is why the place a new style goes matters.
 */
#include "MIDI/MidiStylesGroup.h"

#include "MIDI/MidiStyle.h"
#include "MIDI/NoteGroups/MidiNoteGroup.h"

#include <algorithm>

namespace ov {

void CMidiStylesGroup::AddStyle(const std::shared_ptr<CMidiStyle>& style)
{
    if (style == nullptr)
        return;
    const auto held = std::find_if(m_styles.begin(), m_styles.end(),
                                   [&style](const std::shared_ptr<CMidiStyle>& own) {
                                       return own->GetKind() == style->GetKind();
                                   });
    // Assigning into the slot keeps its place in the order and gives up only this group's
    // reference; other groups sharing the old style keep it.
    if (held != m_styles.end())
        *held = style;
    else if (style->GetKind() == CMidiNoteGroup::kRandom)
        m_styles.push_back(style);
    else
        m_styles.insert(m_styles.begin(), style);
}

bool CMidiStylesGroup::RemoveStyle(int kind)
{
    const auto held = std::find_if(m_styles.begin(), m_styles.end(),
                                   [kind](const std::shared_ptr<CMidiStyle>& own) { return own->GetKind() == kind; });
    if (held == m_styles.end())
        return false;
    m_styles.erase(held);
    return true;
}

CMidiStyle* CMidiStylesGroup::FindStyle(int kind) const
{
    for (const std::shared_ptr<CMidiStyle>& style : m_styles) {
        if (style->GetKind() == kind)
            return style.get();
    }
    return nullptr;
}

void CMidiStylesGroup::MeasureChanged(CMidiMeasure& measure) const
{
    // This walk uses the live list, so a style must not add or remove styles here.
    for (const std::shared_ptr<CMidiStyle>& style : m_styles)
        style->MeasureChanged(measure);
}

void CMidiStylesGroup::ApplyBefore(CMidiMeasure& measure) const
{
    // A style's work may not change the list it runs from.
    const std::vector<std::shared_ptr<CMidiStyle>> styles = m_styles;
    for (const std::shared_ptr<CMidiStyle>& style : styles)
        style->ApplyBefore(measure);
}

void CMidiStylesGroup::ApplyAfter(CMidiMeasure& measure) const
{
    // The copied pointers also keep a style alive until the loop ends if it is removed meanwhile.
    const std::vector<std::shared_ptr<CMidiStyle>> styles = m_styles;
    for (const std::shared_ptr<CMidiStyle>& style : styles)
        style->ApplyAfter(measure);
}

} // namespace ov
