#pragma once

// CScannerDeviceManagerPimpl: the interface of a scanner back end behind
// the scanner service. The service calls everything on the GUI thread
// except Scan, which runs on the scan worker thread right after
// PrepareScan handed the connected device over. The back end owns its
// signal object and reports through it.

#include "ImageEditor/Scanning/ScanSettings.h"
#include "ImageEditor/Scanning/ScannerSignals.h"

#include <vector>

namespace ov {

struct ImageRecord;

class CScannerDeviceManagerPimpl {
public:
    CScannerDeviceManagerPimpl() = default;
    // Releases what the back end holds.
    virtual ~CScannerDeviceManagerPimpl() = default;

    CScannerDeviceManagerPimpl(const CScannerDeviceManagerPimpl&) = delete;
    CScannerDeviceManagerPimpl& operator=(const CScannerDeviceManagerPimpl&) = delete;

    // The devices present now.
    virtual std::vector<TScannerDeviceInfo> GetDeviceList() = 0;
    // Connects the device with this id; emits status and ready or unready.
    virtual bool ConnectDevice(const CString& id) = 0;
    virtual void ReleaseDevice() = 0;
    // The connected device; an empty record when none.
    virtual TScannerDeviceInfo GetCurrentDevice() = 0;
    // Scan worker thread: one page as a new record (the caller owns it), or
    // null on failure or cancel.
    virtual ImageRecord* Scan() = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool IsDeviceConnected() const = 0;
    virtual bool IsDeviceReady() const = 0;
    // The back end's own cancel flag of the last scan.
    virtual bool WasCancelled() const = 0;
    // GUI thread, right before Scan runs on another thread.
    virtual void PrepareScan() = 0;
    virtual void ApplyScanSettings(const TScanSettings& settings) = 0;

    CScannerSignals* GetSignals() { return &m_signals; }

private:
    CScannerSignals m_signals;
};

} // namespace ov
