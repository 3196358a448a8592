#include "IO/MusicXML_Import/MusicXmlPositionStep.h"

namespace ov {

namespace {

// The largest measure of whole steps: two units a division.
constexpr qint64 kMostStepDivisions = CMusicXmlPositionStep::kMeasureUnits / 2;

} // namespace

void CMusicXmlPositionStep::SetFraction(qint64 num, qint64 den)
{
    // Units 1 to 0x7FFF: one free unit at either end.
    m_num = (kMeasureUnits - 2) * num;
    m_den = den;
    m_eventOffset = 1;
    m_clefBack = 0;
}

void CMusicXmlPositionStep::Set(qint64 divisions, qint64 beats, qint64 beatType, qint64 reach)
{
    const auto setStep = [this](qint64 step) {
        m_num = step;
        m_den = 1;
        m_eventOffset = step - 1;
        m_clefBack = step / 2;
    };
    if (beatType <= 0) {
        if (reach * kStepWithoutTime <= kMeasureUnits)
            setStep(kStepWithoutTime);
        else
            SetFraction(1, reach);
        return;
    }
    const qint64 perMeasure = std::max(divisions * beats * 4 / beatType, reach);
    if (perMeasure >= 1 && perMeasure <= kMostStepDivisions) {
        setStep(kMeasureUnits / perMeasure);
        return;
    }
    if (perMeasure >= 1) {
        SetFraction(1, perMeasure);
        return;
    }
    // Less than one division a measure: the signature's own fraction.
    SetFraction(beatType, divisions * beats * 4);
}

int CMusicXmlPositionStep::Scaled(qint64 d, qint64 offset) const
{
    return static_cast<int>(std::clamp<qint64>(d * m_num / m_den + offset, 0, kMeasureUnits));
}

} // namespace ov
