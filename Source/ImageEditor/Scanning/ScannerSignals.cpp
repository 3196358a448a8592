#include "ImageEditor/Scanning/ScannerSignals.h"

namespace ov {

CScannerSignals::CScannerSignals()
{
    // status and deviceChanged also cross from the scan worker to the GUI
    // thread, which needs the text's type registered.
    qRegisterMetaType<CString>("ov::CString");
    qRegisterMetaType<Request>("ov::CScannerSignals::Request");
}

} // namespace ov
