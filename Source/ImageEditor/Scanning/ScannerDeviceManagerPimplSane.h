#pragma once

// CScannerDeviceManagerPimplSane: the scanner back end over SANE. It lists
// the local scanners (the id is the SANE device name), connects one, writes
// the scan settings into the device's options ("resolution" at the nearest
// value the device allows, "mode", "depth", "threshold", "brightness" and
// "contrast" where offered) and reads one frame into a page image record,
// reporting progress and stopping when a receiver of progress cancels.
//
// Threads: construction, the destructor and every operation but Scan run on
// the GUI thread; Scan runs on the scan worker thread with the handle that
// PrepareScan handed over. libsane is reached only through the function
// table.

#include "ImageEditor/Scanning/SaneFunctions.h"
#include "ImageEditor/Scanning/ScannerDeviceManagerPimpl.h"

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <atomic>
#include <cstdint>
#include <optional>

namespace ov {

class CScannerDeviceManagerPimplSane : public CScannerDeviceManagerPimpl {
public:
    // Initialises SANE; IsAvailable is false when that fails.
    explicit CScannerDeviceManagerPimplSane(TSaneFunctions functions = LibSaneFunctions());
    // Closes the device and ends SANE.
    ~CScannerDeviceManagerPimplSane() override;

    std::vector<TScannerDeviceInfo> GetDeviceList() override;
    bool ConnectDevice(const CString& id) override;
    void ReleaseDevice() override;
    TScannerDeviceInfo GetCurrentDevice() override { return m_current; }
    ImageRecord* Scan() override;
    bool IsAvailable() const override { return m_bInitialised; }
    bool IsDeviceConnected() const override { return m_hDevice != nullptr; }
    bool IsDeviceReady() const override { return m_hDevice != nullptr; }
    bool WasCancelled() const override { return m_bCancel.load(); }
    void PrepareScan() override;
    void ApplyScanSettings(const TScanSettings& settings) override;

private:
    // The index of the connected device's option of this name, or empty.
    std::optional<SANE_Int> FindOption(const char* name) const;
    // Sets the option to the allowed value nearest to `wanted` (truncated
    // to an integer); false when the option is missing or its constraint
    // gives no value.
    bool SetNearestNumber(const char* name, std::int32_t wanted);
    // Sets a number option (integer or fixed) that is active and settable;
    // a refused value is left to the device.
    void SetNumber(const char* name, double value);
    // Sets a string option to `value` when its list offers it; false else.
    bool SetString(const char* name, const char* value);
    // The scan of the handed-over handle: the bytes and the frame's
    // parameters, or empty after emitting why it failed.
    std::optional<QImage> ReadFrame(SANE_Handle handle);
    // Reads the frame's bytes with progress; false on failure or cancel.
    bool ReadBytes(SANE_Handle handle, const SANE_Parameters& parameters, QByteArray& bytes);
    // Emits "Scanning failed" and logs the SANE status text.
    void ReportFailure(const char* call, SANE_Status status);
    double ReadResolution(SANE_Handle handle) const;

    TSaneFunctions m_sane;
    bool m_bInitialised = false;
    SANE_Handle m_hDevice = nullptr;
    TScannerDeviceInfo m_current;
    // The handle PrepareScan hands to the next Scan; null when none waits.
    std::atomic<SANE_Handle> m_hPending{nullptr};
    std::atomic<bool> m_bCancel{false};
};

} // namespace ov
