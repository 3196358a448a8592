// COrvella4Doc: the performance styles of the document's model, swing and
// random variation, switched by the document options 8322 and 8323 (the
// random spreads in 8324 and 8326).

#include "Orvella4Doc.h"

#include "MIDI/Midi.h"
#include "MIDI/MidiRandomStyle.h"
#include "MIDI/StyleSwing.h"

#include <memory>

namespace ov {

namespace {

constexpr UINT kOptionSwing = 8322;
constexpr UINT kOptionRandomizer = 8323;
constexpr UINT kOptionRandomTime = 8324;
constexpr UINT kOptionRandomVelocity = 8326;

} // namespace

// Brings the model's styles into line with the document options. It can be called repeatedly, as
// each style is added only when the model lacks it.
void COrvella4Doc::ApplyStyles()
{
    CMidi* model = GetMidiModel();
    if (model == nullptr)
        return;
    if (GetOptionBool(kOptionSwing)) {
        if (model->GetStyles().Find(CStyleSwing::kKind) == nullptr)
            model->AddStyle(std::make_shared<CStyleSwing>());
    } else {
        model->RemoveStyle(CStyleSwing::kKind);
    }
    if (GetOptionBool(kOptionRandomizer)) {
        const int time = GetOptionInt(kOptionRandomTime);
        const int velocity = GetOptionInt(kOptionRandomVelocity);
        if (auto* random = dynamic_cast<CMidiRandomStyle*>(model->GetStyles().Find(CMidiRandomStyle::kKind))) {
            // The existing style object is changed in place, without AddStyle or RemoveStyle, so
            // the model is told to apply its styles again with the new spreads.
            random->SetSpreads(time, velocity);
            model->ReapplyStyles();
        } else {
            model->AddStyle(std::make_shared<CMidiRandomStyle>(time, velocity));
        }
    } else {
        model->RemoveStyle(CMidiRandomStyle::kKind);
    }
}

// Without a model the option keeps its value. Otherwise it is flipped first, because ApplyStyles
// reads it: off becomes on, and the swing style is then added.
void COrvella4Doc::OnSwing()
{
    if (GetMidiModel() == nullptr)
        return;
    SetOptionBool(kOptionSwing, !GetOptionBool(kOptionSwing));
    ApplyStyles();
    UpdateAllViews(nullptr);
}

void COrvella4Doc::OnRandomizer()
{
    if (GetMidiModel() == nullptr)
        return;
    SetOptionBool(kOptionRandomizer, !GetOptionBool(kOptionRandomizer));
    ApplyStyles();
    UpdateAllViews(nullptr);
}

} // namespace ov
