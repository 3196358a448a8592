/*
 * Forwards scanner requests to a replaceable back end and keeps the device list between refreshes.
 * A refresh runs in two halves: a job thread only waits, then posts FinishRefresh, which
 * enumerates, stores the list and announces it. The posted step reaches the service through a weak
 * pointer, so it does nothing once the service is gone or its back end was replaced. Queries first
 * test for a back end, because Release leaves the service without one.
 */
#include "ImageEditor/Scanning/ScannerDeviceManager.h"

#include "ImageEditor/ImageEditorLogging.h"
#include "ImageEditor/Records/Image.h"
#include "ImageEditor/Scanning/ScannerDeviceManagerPimpl.h"
#include "ImageEditor/Scanning/ScannerDeviceManagerPimplSane.h"
#include "QtKit/TaskEvent.h"

#include <chrono>
#include <thread>
#include <utility>

namespace ov {

namespace {

constexpr double kStaleAfterSeconds = 120.0;

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepBeforeEnumerating()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

} // namespace

CScannerDeviceManager& CScannerDeviceManager::Instance()
{
    static CScannerDeviceManager service(std::make_unique<CScannerDeviceManagerPimplSane>());
    return service;
}

CScannerDeviceManager::CScannerDeviceManager(std::unique_ptr<CScannerDeviceManagerPimpl> backEnd, Clock clock,
                                             RefreshWait wait)
    : m_pBackEnd(std::move(backEnd))
    , m_clock(clock ? std::move(clock) : Clock(&SteadyNanoseconds))
    , m_wait(wait ? std::move(wait) : RefreshWait(&SleepBeforeEnumerating))
    , m_self(std::make_shared<CScannerDeviceManager*>(this))
{
}

// The job is waited for, but its posted step may still be queued; that step finds its weak pointer
// expired when it runs.
CScannerDeviceManager::~CScannerDeviceManager()
{
    WaitForRefreshJob();
}

bool CScannerDeviceManager::IsAvailable() const
{
    return m_pBackEnd != nullptr && m_pBackEnd->IsAvailable();
}

bool CScannerDeviceManager::IsDeviceConnected() const
{
    return m_pBackEnd != nullptr && m_pBackEnd->IsDeviceConnected();
}

bool CScannerDeviceManager::IsDeviceReady() const
{
    return m_pBackEnd != nullptr && m_pBackEnd->IsDeviceReady();
}

CScannerSignals* CScannerDeviceManager::GetSignals() const
{
    return m_pBackEnd != nullptr ? m_pBackEnd->GetSignals() : nullptr;
}

TScannerDeviceInfo CScannerDeviceManager::GetCurrentDevice() const
{
    return m_pBackEnd != nullptr ? m_pBackEnd->GetCurrentDevice() : TScannerDeviceInfo();
}

bool CScannerDeviceManager::IsDeviceListStale() const
{
    if (m_devices.empty())
        return true;
    // Age counts from the start of the refresh, not its end. A refresh started at 10 s is still
    // fresh at 130 s (exactly 120) and stale at 131 s. An empty list counts as stale at any age.
    const double elapsedSeconds = static_cast<double>(m_clock() - m_nRefreshStart) / 1e9;
    return elapsedSeconds > kStaleAfterSeconds;
}

void CScannerDeviceManager::RefreshDeviceList()
{
    if (m_pBackEnd == nullptr)
        return;
    // A zero wait only polls, so the GUI thread does not block. Before the first refresh the
    // future is not valid, and wait_for must not be called on it.
    if (m_refreshJob.valid() && m_refreshJob.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        qCInfo(lcImage) << "Refreshing device list still in progress";
        return;
    }
    m_nRefreshStart = m_clock();
    std::weak_ptr<CScannerDeviceManager*> self = m_self;
    // The job works on its own copy of the wait function and a weak pointer, so its thread touches
    // no member of the service.
    m_refreshJob = std::async(std::launch::async, [wait = m_wait, self] {
        wait();
        PostTask([self] {
            if (std::shared_ptr<CScannerDeviceManager*> service = self.lock())
                (*service)->FinishRefresh();
        });
    });
}

void CScannerDeviceManager::FinishRefresh()
{
    // The job posted this step as its last act: once it has returned, a
    // refresh asked for as soon as the list is announced starts instead of
    // being dropped as still in progress.
    WaitForRefreshJob();
    if (m_pBackEnd == nullptr)
        return;
    // Stored before the signal, because receivers read the list through GetDeviceList as soon as
    // they are told.
    m_devices = m_pBackEnd->GetDeviceList();
    emit m_pBackEnd->GetSignals()->deviceListRefreshed();
}

bool CScannerDeviceManager::SelectDevice(const CString& id)
{
    if (m_pBackEnd == nullptr)
        return false;
    // The back end reports status and readiness itself while connecting; deviceChanged is added
    // here only on success.
    const bool connected = m_pBackEnd->ConnectDevice(id);
    if (connected)
        emit m_pBackEnd->GetSignals()->deviceChanged(id);
    return connected;
}

void CScannerDeviceManager::ReleaseDevice()
{
    if (m_pBackEnd != nullptr)
        m_pBackEnd->ReleaseDevice();
}

void CScannerDeviceManager::ApplyScanSettings()
{
    if (m_pBackEnd != nullptr)
        m_pBackEnd->ApplyScanSettings(m_settings);
}

bool CScannerDeviceManager::WasCancelled() const
{
    if (m_pBackEnd == nullptr)
        return false;
    // Two sources count: the result of the last Acquire task and the back end's own flag, which
    // can be set without the task ending as cancelled.
    return m_bCancelled || m_pBackEnd->WasCancelled();
}

// A refresh step still queued runs later, finds no back end and returns without a signal.
void CScannerDeviceManager::Release()
{
    WaitForRefreshJob();
    m_pBackEnd.reset();
}

// Emptying the list makes it stale, so devices of the old back end are not offered and the next
// staleness check asks for a refresh.
void CScannerDeviceManager::SetBackEnd(std::unique_ptr<CScannerDeviceManagerPimpl> backEnd)
{
    WaitForRefreshJob();
    // A refresh step still queued belongs to the old back end.
    m_self = std::make_shared<CScannerDeviceManager*>(this);
    m_pBackEnd.reset();
    m_pBackEnd = std::move(backEnd);
    m_devices.clear();
    m_bCancelled = false;
}

void CScannerDeviceManager::WaitForRefreshJob()
{
    if (m_refreshJob.valid())
        m_refreshJob.wait();
}

bool IsScannerAvailable()
{
    return CScannerDeviceManager::Instance().IsAvailable();
}

} // namespace ov
