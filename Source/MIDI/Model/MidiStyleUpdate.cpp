// CMidi: the performance styles the document's playback settings switch.

#include "MIDI/Model/Midi.h"

#include "MIDI/Styles/MidiRandomStyle.h"
#include "MIDI/Styles/StyleSwing.h"

#include <memory>

namespace ov {

// Brings the model's swing and random styles in line with the settings by comparing what is wanted
// with what is held, so a repeated call with the same settings neither adds a second style nor
// removes an absent one.
void CMidi::UpdateStyles(bool swing, bool random, LONG timeSpread, LONG velocitySpread)
{
    const bool hasSwing = m_styles.FindStyle(CMidiNoteGroup::kSwing) != nullptr;
    if (swing && !hasSwing)
        AddStyle(std::make_shared<CStyleSwing>());
    else if (!swing && hasSwing)
        RemoveStyle(CMidiNoteGroup::kSwing);

    auto* held = dynamic_cast<CMidiRandomStyle*>(m_styles.FindStyle(CMidiNoteGroup::kRandom));
    // New spreads go into the held style in place, and the styles must then be applied again for
    // them to take effect.
    if (random && held != nullptr) {
        held->SetSpreads(timeSpread, velocitySpread);
        ReapplyStyles();
    } else if (random) {
        AddStyle(std::make_shared<CMidiRandomStyle>(timeSpread, velocitySpread));
    } else if (held != nullptr) {
        RemoveStyle(CMidiNoteGroup::kRandom);
    }
}

} // namespace ov
