#pragma once

// The application-wide event filter that runs task events (type 1000) on the
// GUI thread. The application object installs one on itself while it exists.

#include <QtCore/QObject>

namespace ov {

class GlobalEventFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Runs a task event and consumes it; every other event passes on.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ov
