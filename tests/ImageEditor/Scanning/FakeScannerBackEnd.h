#pragma once

// A scanner back end of the scanning suites: a fixed device list, devices
// that connect when listed, and scans that hand out copies of the pages the
// test queued (null once the queue is empty), counting what was asked.

#include "ImageEditor/Scanning/ScannerDeviceManagerPimpl.h"

#include <deque>
#include <functional>

namespace ov::test {

class FakeScannerBackEnd : public CScannerDeviceManagerPimpl {
public:
    FakeScannerBackEnd();
    // Frees the queued pages.
    ~FakeScannerBackEnd() override;

    std::vector<TScannerDeviceInfo> GetDeviceList() override;
    bool ConnectDevice(const CString& id) override;
    void ReleaseDevice() override { m_bConnected = false; }
    TScannerDeviceInfo GetCurrentDevice() override;
    ImageRecord* Scan() override;
    bool IsAvailable() const override { return true; }
    bool IsDeviceConnected() const override { return m_bConnected; }
    bool IsDeviceReady() const override { return m_bConnected; }
    bool WasCancelled() const override { return m_bCancelled; }
    void PrepareScan() override { ++prepareCount; }
    void ApplyScanSettings(const TScanSettings& settings) override { applied.push_back(settings); }

    // Takes a copy of the page for a later scan.
    void QueuePage(const ImageRecord* page);

    std::vector<TScannerDeviceInfo> devices;
    std::vector<TScanSettings> applied;
    int listCount = 0;
    int prepareCount = 0;
    int scanCount = 0;
    // Set by a scan that finds the queue empty and this set.
    bool cancelNextEmptyScan = false;
    // Each scan reports this progress first and keeps the answer.
    float reportedPercent = 42.7f;
    bool answeredCancel = false;

private:
    bool m_bConnected = false;
    bool m_bCancelled = false;
    TScannerDeviceInfo m_current;
    std::deque<ImageRecord*> m_pages;
};

} // namespace ov::test
