#pragma once

// OVQtStepSpinFilter: lets another widget step a spin box. Installed on the
// widget beside a spin box, it turns that widget's wheel turns and Up and
// Down keys into single steps of the spin box. Owned by its parent object;
// the spin box is not owned, and once it is gone the filter lets every event
// pass. GUI thread only.

#include "QtKit/LambdaEventFilter.h"

#include <QtCore/QPointer>

class QAbstractSpinBox;

namespace ov {

class OVQtStepSpinFilter : public LambdaEventFilter {
    Q_OBJECT

public:
    // Wheel: one step up for a turn with a positive vertical delta, one step
    // down for any other (a purely horizontal turn included), whatever its
    // size. Keys: Up steps up, Down steps down, other keys pass on. Stepping
    // events are accepted and consumed.
    OVQtStepSpinFilter(QAbstractSpinBox* spinBox, QObject* parent);

private:
    QPointer<QAbstractSpinBox> m_spinBox;
};

} // namespace ov
