/*
 * Plays a scanner for tests without hardware. ConnectDevice looks an id up in the device list and
 * signals the outcome, and Scan signals progress and then hands out the oldest queued page. Queued
 * copies belong to the back end until Scan returns them; from then on the caller owns them.
 */
#include "ImageEditor/Scanning/FakeScannerBackEnd.h"

#include "ImageEditor/Records/ImageRecord.h"

#include <cstring>

namespace ov::test {

FakeScannerBackEnd::FakeScannerBackEnd()
{
    devices = {{"fake:0", "First Scanner", "flatbed"}, {"fake:1", "Second Scanner", "sheetfed"}};
}

FakeScannerBackEnd::~FakeScannerBackEnd()
{
    for (ImageRecord* page : m_pages)
        FreeImageRecord(page);
}

std::vector<TScannerDeviceInfo> FakeScannerBackEnd::GetDeviceList()
{
    ++listCount;
    return devices;
}

bool FakeScannerBackEnd::ConnectDevice(const CString& id)
{
    for (const TScannerDeviceInfo& device : devices) {
        if (std::strcmp(device.id, id) == 0) {
            // The state is set before the signal, so a directly connected slot already finds the
            // device connected.
            m_bConnected = true;
            m_current = device;
            emit GetSignals()->ready();
            return true;
        }
    }
    emit GetSignals()->unready();
    return false;
}

TScannerDeviceInfo FakeScannerBackEnd::GetCurrentDevice()
{
    // ReleaseDevice clears only the flag and leaves m_current filled, so the flag decides.
    return m_bConnected ? m_current : TScannerDeviceInfo();
}

ImageRecord* FakeScannerBackEnd::Scan()
{
    ++scanCount;
    m_bCancelled = false;
    answeredCancel = false;
    // The answer does not stop the scan: a queued page is still handed out.
    emit GetSignals()->progress(false, reportedPercent, answeredCancel);
    if (m_pages.empty()) {
        m_bCancelled = cancelNextEmptyScan;
        return nullptr;
    }
    ImageRecord* page = m_pages.front();
    m_pages.pop_front();
    return page;
}

void FakeScannerBackEnd::QueuePage(const ImageRecord* page)
{
    // A copy that fails is not queued, so a later Scan finds one page fewer.
    ImageRecord* copy = NewImageRecord();
    if (copy != nullptr && CopyImage(copy, page) == kImageOk)
        m_pages.push_back(copy);
    else
        FreeImageRecord(copy);
}

} // namespace ov::test
