// COrvella4Doc: the performance styles of the document's model, swing and
// random variation, switched by the document options 8322 and 8323 (the
// random spreads in 8324 and 8326).

#include "Document/Orvella4Doc.h"

#include "MIDI/Model/Midi.h"

namespace ov {

namespace {

constexpr UINT kOptionRandomTime = 8324;
constexpr UINT kOptionRandomVelocity = 8326;

} // namespace

void COrvella4Doc::ApplyStyles()
{
    if (CMidi* model = GetMidiModel())
        model->UpdateStyles(GetOptionBool(kOptionSwing), GetOptionBool(kOptionRandomizer),
                            GetOptionInt(kOptionRandomTime), GetOptionInt(kOptionRandomVelocity));
}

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
