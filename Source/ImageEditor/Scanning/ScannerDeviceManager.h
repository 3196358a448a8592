#pragma once

// CScannerDeviceManager: the program's one access point to scanners, made on
// first use and kept until process exit. It owns the scanner back end, the
// last refreshed device list, the settings of the next scan and whether the
// last acquisition was cancelled. It refreshes the device list in the
// background (a job thread only waits; the enumeration runs on the GUI
// thread), connects a chosen scanner, hands scan settings on and acquires
// one page as a progress task (RunImageTask) while the back end scans on
// the task's worker thread.
//
// Threads: every member runs on the GUI thread; no lock guards the service.
// After Release every query answers false or empty and nothing is emitted.

#include "ImageEditor/Scanning/ScanSettings.h"

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace ov {

class CImage;
class CScannerDeviceManagerPimpl;
class CScannerSignals;

class CScannerDeviceManager {
public:
    // The steady-clock time in nanoseconds.
    using Clock = std::function<std::int64_t()>;
    // What the refresh job does on its own thread before it hands the
    // enumeration to the GUI thread: 500 ms of sleep.
    using RefreshWait = std::function<void()>;

    // The program's service, with the SANE back end made on the first call
    // (thread-safe).
    static CScannerDeviceManager& Instance();

    // A service over the back end (null: none), with the steady clock and
    // the 500 ms wait unless given others.
    explicit CScannerDeviceManager(std::unique_ptr<CScannerDeviceManagerPimpl> backEnd, Clock clock = {},
                                   RefreshWait wait = {});
    // Waits for a running refresh job.
    ~CScannerDeviceManager();

    CScannerDeviceManager(const CScannerDeviceManager&) = delete;
    CScannerDeviceManager& operator=(const CScannerDeviceManager&) = delete;

    bool IsAvailable() const;
    bool IsDeviceConnected() const;
    bool IsDeviceReady() const;
    // The back end's signal object; null without a back end.
    CScannerSignals* GetSignals() const;
    // The list of the last completed refresh.
    std::vector<TScannerDeviceInfo> GetDeviceList() const { return m_devices; }
    TScannerDeviceInfo GetCurrentDevice() const;
    // True with an empty list or more than 120 seconds after the last
    // refresh started.
    bool IsDeviceListStale() const;
    // Starts a background refresh unless one is still running; its end
    // replaces the list and emits deviceListRefreshed.
    void RefreshDeviceList();
    // Connects the device; deviceChanged(id) when that succeeded.
    bool SelectDevice(const CString& id);
    void ReleaseDevice();
    void SetScanSettings(const TScanSettings& settings) { m_settings = settings; }
    const TScanSettings& GetScanSettings() const { return m_settings; }
    void ApplyScanSettings();
    // Scans one page under the progress dialog; an empty image without a
    // back end, on failure and on cancel.
    CImage Acquire();
    bool WasCancelled() const;
    // At program exit: waits for a running refresh job, then destroys the
    // back end.
    void Release();

    // Replaces the back end (tests put a fake or a SANE back end of their
    // own in the program's service); the device list is emptied.
    void SetBackEnd(std::unique_ptr<CScannerDeviceManagerPimpl> backEnd);

private:
    // GUI thread: the refresh job's second half.
    void FinishRefresh();
    void WaitForRefreshJob();

    std::unique_ptr<CScannerDeviceManagerPimpl> m_pBackEnd;
    TScanSettings m_settings;
    bool m_bCancelled = false;
    std::int64_t m_nRefreshStart = 0;
    std::future<void> m_refreshJob;
    std::vector<TScannerDeviceInfo> m_devices;
    Clock m_clock;
    RefreshWait m_wait;
    // Posted refresh steps hold it weakly, so that a step that outlives the
    // service does nothing.
    std::shared_ptr<CScannerDeviceManager*> m_self;
};

// CScannerDeviceManager::Instance().IsAvailable(): the application's
// start-up asks it.
bool IsScannerAvailable();

} // namespace ov
