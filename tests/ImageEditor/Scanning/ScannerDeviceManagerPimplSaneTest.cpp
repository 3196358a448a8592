/*
 * Tests the SANE back end against SANE's own test device, without scanner hardware. SaneTestConfig
 * sets up that device and must stay alive while a back end uses it; a back end is then built from
 * a table of SANE functions, connected, prepared and asked for a page. Some cases replace entries
 * of the table to force failures the device does not offer. A SignalLog records the signals sent
 * meanwhile, so a test can check their order as well as the result.
 */
#include "ImageEditor/Scanning/ScannerDeviceManagerPimplSane.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Scanning/SaneTestConfig.h"
#include "ImageEditor/TestPages.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace ov {
namespace {

using test::SaneTestConfig;

// Records every status text and ready / unready in order, joined by '|'.
struct SignalLog {
    // The direct connections record a signal inside its emit, so the order of events is the order
    // of sending.
    explicit SignalLog(CScannerSignals* signalObject)
    {
        connections = {
            QObject::connect(signalObject, &CScannerSignals::status, signalObject,
                             [this](const CString& text) { events.push_back(text.ToQString()); },
                             Qt::DirectConnection),
            QObject::connect(signalObject, &CScannerSignals::ready, signalObject,
                             [this] { events.push_back(QStringLiteral("ready")); }, Qt::DirectConnection),
            QObject::connect(signalObject, &CScannerSignals::unready, signalObject,
                             [this] { events.push_back(QStringLiteral("unready")); }, Qt::DirectConnection),
        };
    }
    // The lambdas capture this log, while the signal object belongs to a back end that may go on
    // emitting. In the tests the log is declared after the back end and so is destroyed first.
    ~SignalLog()
    {
        for (const QMetaObject::Connection& connection : connections)
            QObject::disconnect(connection);
    }
    std::string Joined() const { return events.join(QLatin1Char('|')).toStdString(); }
    QStringList events;
    std::vector<QMetaObject::Connection> connections;
};

using test::RecordPtr;

// Whether every pixel of the record is black (a set bit, or bytes of 0).
bool AllInk(const ImageRecord* record)
{
    // A record without pixels would pass, so the caller checks the size as well.
    const int width = GetImageWidth(record);
    const int bits = GetImageBitCount(record);
    for (int y = 0; y < GetImageHeight(record); ++y) {
        const std::uint8_t* row = GetImageRow(record, y);
        for (int x = 0; x < width; ++x) {
            if (bits == 1) {
                // The leftmost pixel is the highest bit: x = 10 lies in byte 1 under the mask 0x80
                // >> 2 = 0x20.
                if ((row[x / 8] & (0x80 >> (x % 8))) == 0)
                    return false;
            } else {
                // Every channel has to be 0: at 24 bits, pixel 2 covers bytes 6 to 8.
                for (int b = 0; b < bits / 8; ++b)
                    if (row[x * (bits / 8) + b] != 0)
                        return false;
            }
        }
    }
    return true;
}

// A page that ends before it is read through must fit in the test device's
// pipe, 30 mm square, so that its reader thread has written it all and gone
// before the cancel. A reader still writing wakes on the closed pipe and is
// killed inside strerror, holding the C library's locale lock: the process
// then hangs at exit.
QStringList PipeSizedPage(QStringList lines = {})
{
    // Further options follow the size lines, so a caller adds just what its case needs.
    return QStringList{"br_x 30.0", "br_y 30.0"} + lines;
}

// Scans one page of the connected device as the service does.
RecordPtr ScanOnce(CScannerDeviceManagerPimplSane& backEnd)
{
    // Scan returns nothing unless PrepareScan was called before it.
    backEnd.PrepareScan();
    return RecordPtr(backEnd.Scan());
}

TEST(ScannerDeviceManagerPimplSaneTest, ListsAndConnectsTheTestDevices)
{
    SaneTestConfig config;
    ASSERT_TRUE(config.IsValid());
    CScannerDeviceManagerPimplSane backEnd(test::SaneTestFunctions());
    ASSERT_TRUE(backEnd.IsAvailable());
    const std::vector<TScannerDeviceInfo> devices = backEnd.GetDeviceList();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_STREQ(devices[0].id, "test:0");
    EXPECT_STREQ(devices[1].id, "test:1");
    EXPECT_STREQ(devices[0].name, "Noname frontend-tester");
    EXPECT_STREQ(devices[0].description, "virtual device");

    // Attached after the listing, so the log holds just what connecting sends.
    SignalLog log(backEnd.GetSignals());
    EXPECT_FALSE(backEnd.IsDeviceConnected());
    EXPECT_TRUE(backEnd.ConnectDevice("test:1"));
    EXPECT_TRUE(backEnd.IsDeviceReady());
    EXPECT_STREQ(backEnd.GetCurrentDevice().id, "test:1");
    // An unknown id keeps the device connected before.
    EXPECT_FALSE(backEnd.ConnectDevice("test:7"));
    EXPECT_TRUE(backEnd.IsDeviceConnected());
    EXPECT_STREQ(backEnd.GetCurrentDevice().id, "test:1");
    // The first pair comes from connecting test:1, the second from the unknown test:7. Note the
    // order: the text precedes ready, but follows unready.
    EXPECT_EQ(log.Joined(), "Device is ready|ready|unready|Device not found");
    backEnd.ReleaseDevice();
    EXPECT_FALSE(backEnd.IsDeviceConnected());
    EXPECT_STREQ(backEnd.GetCurrentDevice().id, "");
}

TEST(ScannerDeviceManagerPimplSaneTest, WithoutSaneNothingIsListedOrConnected)
{
    TSaneFunctions functions = LibSaneFunctions();
    // Makes SANE fail to start, whatever is installed on the machine.
    functions.init = [](SANE_Int*, SANE_Auth_Callback) { return SANE_STATUS_IO_ERROR; };
    bool exited = false;
    // The flag lives outside the inner block because the back end may call this function as late
    // as its destructor.
    functions.exit = [&exited] { exited = true; };
    {
        CScannerDeviceManagerPimplSane backEnd(functions);
        SignalLog log(backEnd.GetSignals());
        EXPECT_FALSE(backEnd.IsAvailable());
        EXPECT_TRUE(backEnd.GetDeviceList().empty());
        EXPECT_FALSE(backEnd.ConnectDevice("test:0"));
        EXPECT_EQ(log.Joined(), "unready|Device not found");
        // With no device connected, even a prepared scan gives no page.
        EXPECT_EQ(ScanOnce(backEnd), nullptr);
    }
    // Checked after the back end is destroyed: a start that failed must not be paired with an
    // exit.
    EXPECT_FALSE(exited);
}

TEST(ScannerDeviceManagerPimplSaneTest, ScansSolidBlackInEachMode)
{
    SaneTestConfig config;
    ASSERT_TRUE(config.IsValid());
    // The requested depth and the depth of the record can differ: black and white asks for 8 bits
    // but must yield a 1-bit page.
    struct Case {
        const char* what;
        int mode;
        int bitsPerPixel;
        int recordBits;
    } cases[] = {
        {"grey, 8 bits", 1, 8, 8},
        {"grey, 1 bit", 1, 1, 1},
        {"black and white (no line art: grey at 1 bit)", 0, 8, 1},
        {"colour", 2, 24, 24},
    };
    // One connection serves all the cases, so settings from one scan must not linger in the next.
    CScannerDeviceManagerPimplSane backEnd(test::SaneTestFunctions());
    ASSERT_TRUE(backEnd.ConnectDevice("test:0"));
    for (const Case& c : cases) {
        TScanSettings settings;
        settings.mode = c.mode;
        settings.bitsPerPixel = c.bitsPerPixel;
        backEnd.ApplyScanSettings(settings);
        // A new log for each case keeps the texts of earlier scans out of the comparison.
        SignalLog log(backEnd.GetSignals());
        const RecordPtr page = ScanOnce(backEnd);
        ASSERT_NE(page, nullptr) << c.what;
        EXPECT_EQ(GetImageBitCount(page.get()), c.recordBits) << c.what;
        EXPECT_EQ(GetImageWidth(page.get()), test::kTestPageWidth100) << c.what;
        EXPECT_EQ(GetImageHeight(page.get()), test::kTestPageHeight100) << c.what;
        EXPECT_EQ(GetImageXDpi(page.get()), 100) << c.what;
        EXPECT_EQ(GetImageYDpi(page.get()), 100) << c.what;
        EXPECT_TRUE(AllInk(page.get())) << c.what;
        EXPECT_EQ(log.Joined(), "Scanning...|Scanning completed") << c.what;
        EXPECT_FALSE(backEnd.WasCancelled());
    }
    // Scanning also writes an image file below the test's data folder.
    EXPECT_TRUE(QFileInfo::exists(SaneTestConfig::DataFolder() + "/KandrelTest/OrvellaTest/ScanImage.tif"));
}

TEST(ScannerDeviceManagerPimplSaneTest, ResolutionIsTheNearestAllowed)
{
    SaneTestConfig config;
    ASSERT_TRUE(config.IsValid());
    CScannerDeviceManagerPimplSane backEnd(test::SaneTestFunctions());
    ASSERT_TRUE(backEnd.ConnectDevice("test:0"));
    // The test device allows 1 to 1200 dpi in steps of 1.
    const struct {
        float wanted;
        int scanned;
    } cases[] = {{50.9f, 50}, {2400.0f, 1200}, {0.5f, 1}};
    for (const auto& c : cases) {
        TScanSettings settings;
        settings.xResolution = c.wanted;
        backEnd.ApplyScanSettings(settings);
        const RecordPtr page = ScanOnce(backEnd);
        ASSERT_NE(page, nullptr) << c.wanted;
        // Read from the record, so the page must carry the resolution really used, not the one
        // asked for.
        EXPECT_EQ(GetImageXDpi(page.get()), c.scanned) << c.wanted;
    }
}

TEST(ScannerDeviceManagerPimplSaneTest, ScanWithoutPrepareEmitsNothing)
{
    SaneTestConfig config;
    ASSERT_TRUE(config.IsValid());
    CScannerDeviceManagerPimplSane backEnd(test::SaneTestFunctions());
    ASSERT_TRUE(backEnd.ConnectDevice("test:0"));
    SignalLog log(backEnd.GetSignals());
    // The device is connected, so the missing PrepareScan is the one reason for the empty result.
    // Not even a failure text may be sent.
    EXPECT_EQ(backEnd.Scan(), nullptr);
    EXPECT_EQ(log.Joined(), "");
}

TEST(ScannerDeviceManagerPimplSaneTest, ACancelledSlowScanSaysSo)
{
    // Each read returns 100 bytes after 20 ms: the whole page would take
    // three seconds.
    SaneTestConfig config(
        PipeSizedPage({"read-limit true", "read-limit-size 100", "read-delay true", "read-delay-duration 20000"}));
    // The estimate: 30 mm at 100 dpi is about 118 pixels, so at one byte each the page has some
    // 13,900 bytes, or 139 reads of 20 ms.
    ASSERT_TRUE(config.IsValid());
    CScannerDeviceManagerPimplSane backEnd(test::SaneTestFunctions());
    ASSERT_TRUE(backEnd.ConnectDevice("test:0"));
    int progressCalls = 0;
    // The connection has to be direct: the handler answers through the cancelled reference, which
    // the back end reads once the emit returns.
    QObject::connect(
        backEnd.GetSignals(), &CScannerSignals::progress, backEnd.GetSignals(),
        [&progressCalls](bool done, float, bool& cancelled) {
            ++progressCalls;
            // Cancels at the third report, when the transfer is under way but far from complete.
            if (!done && progressCalls == 3)
                cancelled = true;
        },
        Qt::DirectConnection);
    SignalLog log(backEnd.GetSignals());
    // A cancelled scan gives no page, not a partial one.
    EXPECT_EQ(ScanOnce(backEnd), nullptr);
    EXPECT_TRUE(backEnd.WasCancelled());
    EXPECT_EQ(log.Joined(), "Scanning...|Scanning cancelled");
    EXPECT_EQ(progressCalls, 4); // three during the transfer, then done
}

TEST(ScannerDeviceManagerPimplSaneTest, ReadFailuresSayScanningFailed)
{
    // Here the device itself reports the error; the cases further down inject theirs through the
    // function table.
    SaneTestConfig jammedConfig(PipeSizedPage({"read-status-code \"SANE_STATUS_JAMMED\""}));
    ASSERT_TRUE(jammedConfig.IsValid());
    {
        CScannerDeviceManagerPimplSane backEnd(test::SaneTestFunctions());
        ASSERT_TRUE(backEnd.ConnectDevice("test:0"));
        SignalLog log(backEnd.GetSignals());
        EXPECT_EQ(ScanOnce(backEnd), nullptr);
        // A device error must not look like the user's cancelling, since callers treat the two
        // differently.
        EXPECT_FALSE(backEnd.WasCancelled());
        EXPECT_EQ(log.Joined(), "Scanning...|Scanning failed");
    }
    SaneTestConfig config(PipeSizedPage());
    ASSERT_TRUE(config.IsValid());
    // A failure half-way through the page, and a frame in three planes.
    struct Case {
        const char* what;
        // Changes the function table before the back end is built from it. The shared counter is
        // used by the case that counts reads.
        std::function<void(TSaneFunctions&, std::shared_ptr<int>)> inject;
    } cases[] = {
        {"an input error after some reads",
         [](TSaneFunctions& functions, std::shared_ptr<int> reads) {
             // The original function is captured before it is replaced, so the wrapper can still
             // pass calls on to it.
             functions.read = [reads, read = functions.read](SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength,
                                                             SANE_Int* length) {
                 // The first read goes through and the second fails, so the error arrives after
                 // the transfer has begun.
                 return ++*reads > 1 ? SANE_STATUS_IO_ERROR : read(handle, data, maxLength, length);
             };
         }},
        {"a red plane",
         [](TSaneFunctions& functions, std::shared_ptr<int>) {
             functions.getParameters = [get = functions.getParameters](SANE_Handle handle,
                                                                        SANE_Parameters* parameters) {
                 const SANE_Status status = get(handle, parameters);
                 // A red frame is one plane of a picture sent in three passes, which the back end
                 // must refuse. The real parameters are fetched first and just this field is
                 // changed.
                 parameters->format = SANE_FRAME_RED;
                 return status;
             };
         }},
        {"more lines than the image library takes",
         [](TSaneFunctions& functions, std::shared_ptr<int>) {
             functions.getParameters = [get = functions.getParameters](SANE_Handle handle,
                                                                        SANE_Parameters* parameters) {
                 const SANE_Status status = get(handle, parameters);
                 parameters->lines = 40000;
                 return status;
             };
         }},
        {"a line shorter than its pixels",
         [](TSaneFunctions& functions, std::shared_ptr<int>) {
             functions.getParameters = [get = functions.getParameters](SANE_Handle handle,
                                                                        SANE_Parameters* parameters) {
                 const SANE_Status status = get(handle, parameters);
                 // Doubles the pixels but leaves bytes_per_line alone, so a line brings half the
                 // bytes its width calls for. Accepting it would mean reading beyond the line's
                 // data.
                 parameters->pixels_per_line *= 2;
                 return status;
             };
         }},
    };
    for (const Case& c : cases) {
        TSaneFunctions functions = test::SaneTestFunctions();
        // A fresh counter for each case, shared with the wrapper, which outlives the call to
        // inject.
        auto reads = std::make_shared<int>(0);
        // Has to come before the back end is constructed, as the constructor is handed the
        // finished table.
        c.inject(functions, reads);
        CScannerDeviceManagerPimplSane backEnd(functions);
        ASSERT_TRUE(backEnd.ConnectDevice("test:0")) << c.what;
        SignalLog log(backEnd.GetSignals());
        EXPECT_EQ(ScanOnce(backEnd), nullptr) << c.what;
        // Scanning starts in every case, and the failure is reported once, with the same text
        // whatever its cause.
        EXPECT_EQ(log.Joined(), "Scanning...|Scanning failed") << c.what;
    }
}

} // namespace
} // namespace ov
