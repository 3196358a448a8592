#include "IO/MusicXML_Import/MusicXmlPositionStep.h"

#include <algorithm>

namespace ov {

void CMusicXmlPositionStep::Set(qint64 divisions, qint64 beats, qint64 beatType, qint64 reach)
{
    if (beatType <= 0) {
        if (reach * kStepWithoutTime <= kMeasureUnits) {
            m_num = kStepWithoutTime;
            m_den = 1;
        } else {
            m_num = kMeasureUnits;
            m_den = reach;
        }
        return;
    }
    const qint64 perMeasure = std::max(divisions * beats * 4 / beatType, reach);
    if (perMeasure >= 1 && perMeasure <= kMeasureUnits) {
        m_num = kMeasureUnits / perMeasure;
        m_den = 1;
        return;
    }
    if (reach > 0 && perMeasure == reach) {
        m_num = kMeasureUnits;
        m_den = reach;
        return;
    }
    m_num = kMeasureUnits * beatType;
    m_den = divisions * beats * 4;
}

int CMusicXmlPositionStep::Scaled(qint64 d, qint64 offset) const
{
    return static_cast<int>(std::clamp<qint64>(d * m_num / m_den + offset, 0, kMeasureUnits));
}

} // namespace ov
