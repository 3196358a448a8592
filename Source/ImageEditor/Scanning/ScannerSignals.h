#pragma once

// CScannerSignals: what a scanner back end reports, as Qt signals that the
// scan dialogs connect to. The back end owns it. status, progress, ready and
// unready come from the back end (progress and the scan's status on the
// scan worker thread, the rest on the GUI thread); deviceChanged and
// deviceListRefreshed from the scanner service on the GUI thread;
// deviceRequested and deviceAnswered are connected to but never emitted.

#include "Mac/MacMFC/Collections/String.h"

#include <QtCore/QMetaType>
#include <QtCore/QObject>

namespace ov {

class CScannerSignals : public QObject {
    Q_OBJECT

public:
    enum Request {
        kRequestNone = 0,
        kRequestDevice = 1,
    };
    Q_ENUM(Request)

    CScannerSignals();

signals:
    void status(ov::CString statusMessage);
    // Emitted on the scan worker thread; connect directly: a receiver may
    // set `cancelled` to stop the transfer.
    void progress(bool done, float percentProgress, bool& cancelled);
    void ready();
    void unready();
    void deviceChanged(ov::CString id);
    void deviceRequested(ov::CScannerSignals::Request request);
    void deviceAnswered(ov::CScannerSignals::Request request);
    void deviceListRefreshed();
};

} // namespace ov

Q_DECLARE_METATYPE(ov::CString)
