/*
 * Exercises the scanner service against a fake back end: how the device list ages, what happens to
 * overlapping refreshes, what still answers after release, and how selecting and scanning behave.
 * A refresh announces itself through the Qt event loop, so those cases start one and then pump
 * events, usually with DeliverUntil, before they look at the counters kept by ServiceWithFake.
 * Scanning goes through the image task runner, a setting shared by the whole process, which
 * InlineRunner replaces for the length of a case so that the scan runs at once on the calling
 * thread and reports to a RecordingProgress.
 */
#include "ImageEditor/Scanning/ScannerDeviceManager.h"

#include "ImageEditor/ImageTaskRunner.h"
#include "ImageEditor/Records/Image.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Scanning/FakeScannerBackEnd.h"
#include "ImageEditor/Scanning/ScannerSignals.h"
#include "Mac/MacMFC/Collections/String.h"
#include "TaskEventScope.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <future>

namespace ov {
namespace {

using test::FakeScannerBackEnd;

// The service's clock counts in nanoseconds here, so 120 * kSecond is two minutes.
constexpr std::int64_t kSecond = 1000000000;

// A bound on waiting for a refresh, which the fake back end ends at once.
constexpr int kRefreshBoundMilliseconds = 30000;

// Runs the event loop until the condition holds, looking at it each time
// the service announces a refreshed list (bounded, so a fault fails the
// case instead of hanging it).
template <typename Condition>
bool DeliverUntil(CScannerSignals* signalObject, Condition condition)
{
    // The signal may have come before this call. Without this look the loop would wait for a
    // further one and end at the bound.
    if (condition())
        return true;
    QEventLoop refreshed;
    // Slots run in the order they were connected, and ServiceWithFake connected its counter first,
    // so the count is already raised when the condition is looked at here.
    const QMetaObject::Connection connection
        = QObject::connect(signalObject, &CScannerSignals::deviceListRefreshed, &refreshed, [&] {
              if (condition())
                  refreshed.quit();
          });
    QTimer::singleShot(kRefreshBoundMilliseconds, &refreshed, &QEventLoop::quit);
    refreshed.exec();
    QObject::disconnect(connection);
    // The loop also ends on the timeout, so the result is the condition itself and not the fact
    // that the loop ended.
    return condition();
}

// A progress that records what the scan reported and answers a cancel
// when told to.
class RecordingProgress : public IProgress {
public:
    void PushRange(int steps) override { ranges.push_back(steps); }
    double Step(int) override { return 0.0; }
    // The -1 marks a closed range in the same list as the opened ones, which lets a case check
    // order and nesting with one comparison.
    void PopRange() override { ranges.push_back(-1); }
    bool IsCancelled() const override { return cancelled; }
    void SetPos(int step) override { positions.push_back(step); }

    bool cancelled = false;
    std::vector<int> ranges;
    std::vector<int> positions;
};

// Runs image tasks on the calling thread with the progress given.
class InlineRunner {
public:
    explicit InlineRunner(RecordingProgress& progress)
    {
        // The stored function refers to this object and to the progress, so both must outlive its
        // use. Declaring the progress before the runner gives that, as locals are destroyed in
        // reverse order.
        SetImageTaskRunner([&progress, this](const CString&, const ImageTask& task) {
            ++runs;
            const bool succeeded = task(progress);
            // A cancel outranks the task's own answer: a task that returns true is still reported
            // as cancelled.
            if (progress.IsCancelled())
                return ETaskResult::Cancelled;
            return succeeded ? ETaskResult::Succeeded : ETaskResult::Failed;
        });
    }
    ~InlineRunner() { SetImageTaskRunner({}); }
    int runs = 0;
};

struct ServiceWithFake {
    explicit ServiceWithFake(CScannerDeviceManager::Clock clock = {}, CScannerDeviceManager::RefreshWait wait = [] {})
        : fake(new FakeScannerBackEnd)
        , service(std::unique_ptr<CScannerDeviceManagerPimpl>(fake), std::move(clock), std::move(wait))
    {
        QObject::connect(fake->GetSignals(), &CScannerSignals::deviceListRefreshed, fake->GetSignals(),
                         [this] { ++refreshed; });
    }
    // Declared before the service because members are initialised in this order: the service takes
    // ownership of the object this pointer was just set to. The pointer is only borrowed
    // afterwards and must not be deleted.
    FakeScannerBackEnd* fake;
    CScannerDeviceManager service;
    int refreshed = 0;
};

TEST(ScannerDeviceManagerTest, TheListTurnsStaleAfterTwoMinutes)
{
    test::TaskEventScope tasks;
    // The clock reads this variable by reference, so assigning to it moves the service's time.
    std::int64_t now = 1000 * kSecond;
    ServiceWithFake s([&now] { return now; });
    EXPECT_TRUE(s.service.IsDeviceListStale());
    s.service.RefreshDeviceList();
    ASSERT_TRUE(DeliverUntil(s.fake->GetSignals(), [&s] { return s.refreshed == 1; }));
    ASSERT_EQ(s.service.GetDeviceList().size(), 2u);
    // The limit itself still counts as fresh: 120 seconds is not stale, one nanosecond more is.
    // Ages run from the refresh, made when the clock stood at 1000 seconds.
    const struct {
        std::int64_t elapsed;
        bool stale;
    } cases[] = {{0, false}, {120 * kSecond, false}, {120 * kSecond + 1, true}, {3600 * kSecond, true}};
    for (const auto& c : cases) {
        now = 1000 * kSecond + c.elapsed;
        EXPECT_EQ(s.service.IsDeviceListStale(), c.stale) << c.elapsed;
    }
    // A refresh that finds no device leaves the list stale at once.
    s.fake->devices.clear();
    s.service.RefreshDeviceList();
    ASSERT_TRUE(DeliverUntil(s.fake->GetSignals(), [&s] { return s.refreshed == 2; }));
    // The clock has not moved since this refresh, so the age is zero and only the empty list can
    // make it stale.
    EXPECT_TRUE(s.service.IsDeviceListStale());
}

TEST(ScannerDeviceManagerTest, ARefreshWhileOneWaitsIsDropped)
{
    test::TaskEventScope tasks;
    std::promise<void> release;
    // A shared future can be copied into the wait function and waited on repeatedly. Once released
    // it stays ready, so the last refresh of this case passes straight through.
    std::shared_future<void> released = release.get_future().share();
    ServiceWithFake s({}, [released] { released.wait(); });
    s.service.RefreshDeviceList();
    s.service.RefreshDeviceList();
    QCoreApplication::processEvents();
    EXPECT_EQ(s.refreshed, 0);
    release.set_value();
    // Accepts more than one, so that a surplus refresh shows up in the exact counts below and not
    // as a timeout.
    ASSERT_TRUE(DeliverUntil(s.fake->GetSignals(), [&s] { return s.refreshed >= 1; }));
    // Nothing else was queued.
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
    EXPECT_EQ(s.refreshed, 1);
    EXPECT_EQ(s.fake->listCount, 1);
    // Once the job ended a new refresh starts.
    s.service.RefreshDeviceList();
    ASSERT_TRUE(DeliverUntil(s.fake->GetSignals(), [&s] { return s.refreshed == 2; }));
}

TEST(ScannerDeviceManagerTest, AfterReleaseNothingAnswersAndAQueuedRefreshDoesNothing)
{
    test::TaskEventScope tasks;
    ServiceWithFake s;
    s.service.RefreshDeviceList();
    // Release waits for the job, whose step is then queued.
    s.service.Release();
    // Gives the queued step every chance to run after the release; the empty list below shows that
    // it stored nothing.
    for (int round = 0; round < 20; ++round)
        QCoreApplication::processEvents();
    EXPECT_TRUE(s.service.GetDeviceList().empty());
    EXPECT_EQ(s.service.GetSignals(), nullptr);
    EXPECT_FALSE(s.service.IsAvailable());
    EXPECT_FALSE(s.service.SelectDevice("fake:0"));
    EXPECT_FALSE(s.service.WasCancelled());
    RecordingProgress progress;
    InlineRunner runner(progress);
    EXPECT_TRUE(s.service.Acquire().IsEmpty());
    EXPECT_EQ(runner.runs, 0);
    // These two calls return nothing to check; the case needs them to come back without a back end
    // to serve them.
    s.service.RefreshDeviceList();
    s.service.ApplyScanSettings();
    EXPECT_STREQ(s.service.GetCurrentDevice().id, "");
}

TEST(ScannerDeviceManagerTest, SelectingADeviceAnnouncesIt)
{
    ServiceWithFake s;
    QStringList changed;
    QObject::connect(s.fake->GetSignals(), &CScannerSignals::deviceChanged, s.fake->GetSignals(),
                     [&changed](const CString& id) { changed.push_back(id.ToQString()); });
    EXPECT_FALSE(s.service.SelectDevice("nowhere"));
    EXPECT_TRUE(s.service.SelectDevice("fake:1"));
    // One entry also proves that the refused selection of "nowhere" announced nothing.
    EXPECT_EQ(changed, QStringList{"fake:1"});
    EXPECT_STREQ(s.service.GetCurrentDevice().name, "Second Scanner");
    TScanSettings settings;
    settings.xResolution = 300.0f;
    s.service.SetScanSettings(settings);
    s.service.ApplyScanSettings();
    // Exactly one entry means that storing the settings did not send them as well; applying them
    // did.
    ASSERT_EQ(s.fake->applied.size(), 1u);
    EXPECT_EQ(s.fake->applied[0].xResolution, 300.0f);
    s.service.ReleaseDevice();
    EXPECT_FALSE(s.service.IsDeviceConnected());
}

TEST(ScannerDeviceManagerTest, AcquireScansOnePageUnderTheProgress)
{
    ServiceWithFake s;
    // The height comes first: 40 rows of 30 pixels, hence the width of 30 expected below.
    ImageRecord* page = NewBilevelImage(40, 30);
    ASSERT_NE(page, nullptr);
    s.fake->QueuePage(page);
    // The case still owns its record after queueing it and frees it before the scan starts.
    FreeImageRecord(page);
    RecordingProgress progress;
    InlineRunner runner(progress);
    CImage image = s.service.Acquire();
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(GetImageWidth(image.GetRecord()), 30);
    EXPECT_EQ(s.fake->prepareCount, 1);
    EXPECT_EQ(progress.ranges, (std::vector<int>{100, -1}));
    EXPECT_EQ(progress.positions, std::vector<int>{42});
    EXPECT_FALSE(s.fake->answeredCancel);
    EXPECT_FALSE(s.service.WasCancelled());

    // No page: an empty image, not cancelled.
    EXPECT_TRUE(s.service.Acquire().IsEmpty());
    EXPECT_FALSE(s.service.WasCancelled());

    // Cancel pressed: the scan hears it and the service remembers it.
    progress.cancelled = true;
    // The progress stays cancelled, so both the scan and the runner's result see the cancel.
    EXPECT_TRUE(s.service.Acquire().IsEmpty());
    EXPECT_TRUE(s.fake->answeredCancel);
    EXPECT_TRUE(s.service.WasCancelled());

    // The back end's own cancel flag counts too.
    progress.cancelled = false;
    s.fake->cancelNextEmptyScan = true;
    // The runner does not report a cancel this time, so the service can have learned of it only
    // from the back end.
    EXPECT_TRUE(s.service.Acquire().IsEmpty());
    EXPECT_TRUE(s.service.WasCancelled());
    EXPECT_EQ(runner.runs, 4);
}

} // namespace
} // namespace ov
