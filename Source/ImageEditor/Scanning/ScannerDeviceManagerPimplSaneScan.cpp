// CScannerDeviceManagerPimplSane: scanning one frame on the scan worker
// thread.

#include "ImageEditor/Scanning/ScannerDeviceManagerPimplSane.h"

#include "ImageEditor/ImageEditorLogging.h"
#include "ImageEditor/Records/ImageImport.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Scanning/SaneFrame.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <cstring>

namespace ov {

namespace {

// Upper bound for one read call (65536 bytes), and also the limit that the length the device
// reports back is checked against.
constexpr SANE_Int kReadChunkBytes = 64 * 1024;

// Looks the text up under the context "CScannerSignals"; a text without a translation comes back
// unchanged.
CString ScanStatus(const char* text)
{
    return CString(QCoreApplication::translate("CScannerSignals", text));
}

// Where each scan leaves a copy of its page, overwriting the last one.
QString ScanCopyPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // An empty path tells Scan to leave out the copy; the scan itself goes on.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder + QStringLiteral("/ScanImage.tif");
}

} // namespace

// Returns null when no handle is pending, when the frame fails and when it is cancelled. Once a
// handle has been taken, the closing progress signal goes out on each of these outcomes, so a
// listener can rely on it to end its display.
ImageRecord* CScannerDeviceManagerPimplSane::Scan()
{
    // Taking the handle and clearing the member is one atomic step, so two calls can't both scan
    // with the same handle.
    SANE_Handle handle = m_hPending.exchange(nullptr);
    if (handle == nullptr)
        return nullptr;
    // A flag left set by an earlier scan would end this one after its first chunk.
    m_bCancel.store(false);
    CScannerSignals* signalObject = GetSignals();
    emit signalObject->status(ScanStatus("Scanning..."));
    ImageRecord* record = nullptr;
    if (std::optional<QImage> image = ReadFrame(handle)) {
        const QString copyPath = ScanCopyPath();
        // The result of the save is not looked at: a copy that can't be written doesn't cost the
        // user the scanned record.
        if (!copyPath.isEmpty())
            image->save(copyPath);
        qCInfo(lcImage).nospace() << "Scanning: Image(" << image->width() << "x" << image->height() << ")";
        // Qt keeps 24-bit pixels red first, the records blue first.
        record = ImageFromQImage(image->format() == QImage::Format_RGB888 ? image->rgbSwapped() : *image);
        emit signalObject->status(ScanStatus("Scanning completed"));
    }
    // The signal takes a reference, so it needs a variable even here, where the transfer is over
    // and the answer is ignored.
    bool notCancelled = false;
    emit signalObject->progress(true, 100.0f, notCancelled);
    return record;
}

// Runs one frame from start to image: start, check the parameters, read to the end, cancel,
// convert. Each path calls cancel once, whether the start failed, the parameters were refused or
// the bytes were read, so a new exit added before the read ends must do the same.
std::optional<QImage> CScannerDeviceManagerPimplSane::ReadFrame(SANE_Handle handle)
{
    SANE_Status status = m_sane.start(handle);
    if (status != SANE_STATUS_GOOD) {
        ReportFailure("sane_start", status);
        m_sane.cancel(handle);
        return std::nullopt;
    }
    SANE_Parameters parameters{};
    status = m_sane.getParameters(handle, &parameters);
    // The status is tested first because the parameters mean something only after a successful
    // call. A frame that isn't the last one is refused, since a single pass is read here.
    if (status != SANE_STATUS_GOOD || !IsSupportedSaneFrame(parameters) || !parameters.last_frame) {
        // Separate colour planes and other frame kinds are not read.
        ReportFailure("sane_get_parameters", status == SANE_STATUS_GOOD ? SANE_STATUS_UNSUPPORTED : status);
        m_sane.cancel(handle);
        return std::nullopt;
    }
    QByteArray bytes;
    const bool read = ReadBytes(handle, parameters, bytes);
    // Comes before the test of the result so that a failed read ends the scan too, and before
    // ReadResolution queries the device's options.
    m_sane.cancel(handle);
    if (!read)
        return std::nullopt;
    qCInfo(lcImage).nospace() << "Scanning: " << bytes.size() << " bytes read";
    // Counted from the bytes received, as the announced number may be unknown (negative) or larger
    // than what arrived. The division drops an unfinished last line: 1000 bytes at 300 per line
    // give 3 lines.
    const int lines = parameters.bytes_per_line > 0 ? static_cast<int>(bytes.size() / parameters.bytes_per_line) : 0;
    QImage image = SaneFrameToImage(parameters, lines, bytes, ReadResolution(handle));
    if (image.isNull()) {
        ReportFailure("sane_read", SANE_STATUS_INVAL);
        return std::nullopt;
    }
    return image;
}

// Collects chunks until the device reports the end of the frame. On false the failure or
// cancellation has already been logged and signalled, and the bytes may hold part of a frame, so
// the caller must not use them.
bool CScannerDeviceManagerPimplSane::ReadBytes(SANE_Handle handle, const SANE_Parameters& parameters,
                                               QByteArray& bytes)
{
    // The frame may hold at most the image library's caps: a known length
    // is checked before anything is allocated, an unknown one grows only up
    // to them.
    const std::int64_t lineBytes = parameters.bytes_per_line;
    if (lineBytes <= 0 || parameters.pixels_per_line <= 0 || parameters.pixels_per_line > kImageMaxSide) {
        ReportFailure("sane_get_parameters", SANE_STATUS_INVAL);
        return false;
    }
    const bool knownLength = parameters.lines >= 0;
    // The check above makes the divisor positive. A single line longer than the byte cap gives 0
    // here and is refused just below.
    const std::int64_t capLines = std::min<std::int64_t>(kImageMaxSide, kImageMaxPixelBytes / lineBytes);
    if (capLines <= 0 || (knownLength && parameters.lines > capLines)) {
        ReportFailure("sane_get_parameters", SANE_STATUS_NO_MEM);
        return false;
    }
    // For a known length this is the exact frame size, for example 3300 lines of 2550 bytes make
    // 8415000; otherwise it is the largest size allowed.
    const std::int64_t limit = (knownLength ? parameters.lines : capLines) * lineBytes;
    if (knownLength)
        bytes.reserve(static_cast<int>(limit));
    CScannerSignals* signalObject = GetSignals();
    QByteArray chunk(kReadChunkBytes, '\0');
    for (;;) {
        SANE_Int length = 0;
        const SANE_Status status =
            m_sane.read(handle, reinterpret_cast<SANE_Byte*>(chunk.data()), kReadChunkBytes, &length);
        if (status == SANE_STATUS_EOF)
            break;
        // A cancellation by the device sets the same flag as one by a receiver, so both leave
        // through the one exit at the end of the loop.
        if (status == SANE_STATUS_CANCELLED) {
            m_bCancel.store(true);
        } else if (status != SANE_STATUS_GOOD) {
            ReportFailure("sane_read", status);
            return false;
        }
        if (!m_bCancel.load()) {
            // Tested before the append, so the buffer can't pass the limit even if the device
            // sends more than it announced. The sum is made in 64 bits so that it can't overflow.
            if (length < 0 || length > kReadChunkBytes || bytes.size() + std::int64_t{length} > limit) {
                ReportFailure("sane_read", SANE_STATUS_NO_MEM);
                return false;
            }
            bytes.append(chunk.constData(), length);
            // Stays at 0 for an unknown length. With a known one, 65536 of 655360 bytes give 10.
            const float percent =
                knownLength && limit > 0 ? static_cast<float>(100.0 * bytes.size() / static_cast<double>(limit)) : 0.0f;
            // Receivers get a local copy, and only a true is written back. A receiver that leaves
            // or sets it false therefore can't undo a cancellation made elsewhere meanwhile.
            bool cancelled = m_bCancel.load();
            emit signalObject->progress(false, percent, cancelled);
            if (cancelled)
                m_bCancel.store(true);
        }
        if (m_bCancel.load()) {
            qCCritical(lcImage).nospace() << "sane_read() failed. [0] - "
                                          << m_sane.strstatus(SANE_STATUS_CANCELLED);
            emit signalObject->status(ScanStatus("Scanning cancelled"));
            return false;
        }
    }
    return true;
}

// Logs the failed call with its status number and text for the maintainer, and signals only a
// short translated message to the user.
void CScannerDeviceManagerPimplSane::ReportFailure(const char* call, SANE_Status status)
{
    qCCritical(lcImage).nospace() << call << "() failed. [" << static_cast<int>(status) << "] - "
                                  << m_sane.strstatus(status);
    emit GetSignals()->status(ScanStatus(status == SANE_STATUS_CANCELLED ? "Scanning cancelled"
                                                                         : "Scanning failed"));
}

// Searches the options by name and gives 0.0 when none fits or a query fails. It must run while
// the handle is still open.
double CScannerDeviceManagerPimplSane::ReadResolution(SANE_Handle handle) const
{
    // The device's own value: a requested one may have been rounded.
    SANE_Int count = 0;
    // In SANE, option 0 holds the number of options, itself included, which is why the search
    // starts at 1.
    if (m_sane.controlOption(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return 0.0;
    for (SANE_Int option = 1; option < count; ++option) {
        const SANE_Option_Descriptor* descriptor = m_sane.getOptionDescriptor(handle, option);
        // The size test makes sure the value is a single word; a longer one would be written past
        // the variable below.
        if (descriptor == nullptr || descriptor->name == nullptr || std::strcmp(descriptor->name, "resolution") != 0
            || descriptor->size != static_cast<SANE_Int>(sizeof(SANE_Word)))
            continue;
        SANE_Word word = 0;
        if (m_sane.controlOption(handle, option, SANE_ACTION_GET_VALUE, &word, nullptr) != SANE_STATUS_GOOD)
            return 0.0;
        // Fixed-point words carry 16 fraction bits: 19660800 is 300.0, while an integer option
        // holds 300 as it stands.
        return descriptor->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : static_cast<double>(word);
    }
    return 0.0;
}

} // namespace ov
