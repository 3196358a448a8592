#include "IO/MusicXML_Import/MusicXmlPositionStep.h"

#include <algorithm>

namespace ov {

void CMusicXmlPositionStep::Set(qint64 divisions, qint64 beats, qint64 beatType)
{
    if (beatType <= 0) {
        m_num = kStepWithoutTime;
        m_den = 1;
        return;
    }
    const qint64 perMeasure = divisions * beats * 4 / beatType;
    if (perMeasure >= 1 && perMeasure <= kMeasureUnits) {
        m_num = kMeasureUnits / perMeasure;
        m_den = 1;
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
