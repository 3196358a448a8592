#include "ImageEditor/Files/TiffPageFile.h"

#include "ImageEditor/Files/TiffHandle.h"
#include "ImageEditor/ImageMessages.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>

#include <tiffio.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ov {

namespace {

constexpr int kTemporaryNameTries = 16;

// libtiff's errors and warnings for one handle: counted, and handed to the
// image library's messages at levels 1 and 2. Returning 1 keeps libtiff's
// process-wide handlers out.
int ForwardTiffMessage(STiffHandle* handle, int level, const char* module, const char* format, va_list arguments)
{
    const QByteArray text = QString::vasprintf(format, arguments).toUtf8();
    if (level == kImageLevelError && handle != nullptr)
        ++handle->errors;
    ImageMessage(module, level, "%s", text.constData());
    return 1;
}

int TiffError(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    return ForwardTiffMessage(static_cast<STiffHandle*>(user), kImageLevelError, module, format, arguments);
}

int TiffWarning(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    return ForwardTiffMessage(static_cast<STiffHandle*>(user), kImageLevelWarning, module, format, arguments);
}

// Options of a handle's own: its handlers and libtiff's largest single
// allocation, the image caps' largest pixel block.
TIFFOpenOptions* NewTiffOptions(STiffHandle* handle)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffError, handle);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffWarning, handle);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kImageMaxPixelBytes));
    return options;
}

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:"))
                return static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

// A new file beside the target, with the permissions the target has (or a
// new file would get); its descriptor, or -1.
int CreateTemporaryBeside(const std::string& target, std::string& temporary)
{
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~CurrentUmask());
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        temporary = target + '.' + QString::number(QRandomGenerator::global()->generate(), 36).toStdString() + ".tmp";
        const int descriptor = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::fchmod(descriptor, mode);
            return descriptor;
        }
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return -1;
}

} // namespace

STiffHandle* OpenTiffRead(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto* handle = new STiffHandle;
    handle->fileSize = QFileInfo(QString::fromUtf8(name)).size();
    TIFFOpenOptions* options = NewTiffOptions(handle);
    // "m": no memory mapping, so a file cut short while it is read gives
    // read errors instead of a bus error.
    handle->tiff = options != nullptr ? TIFFOpenExt(name, "rm", options) : nullptr;
    TIFFOpenOptionsFree(options);
    if (handle->tiff == nullptr) {
        delete handle;
        return nullptr;
    }
    return handle;
}

STiffHandle* OpenTiffWrite(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto* handle = new STiffHandle;
    handle->writing = true;
    handle->target = name;
    handle->descriptor = CreateTemporaryBeside(handle->target, handle->temporary);
    if (handle->descriptor < 0) {
        delete handle;
        return nullptr;
    }
    TIFFOpenOptions* options = NewTiffOptions(handle);
    handle->tiff = options != nullptr ? TIFFFdOpenExt(handle->descriptor, name, "w", options) : nullptr;
    TIFFOpenOptionsFree(options);
    if (handle->tiff == nullptr) {
        ::close(handle->descriptor);
        ::unlink(handle->temporary.c_str());
        delete handle;
        return nullptr;
    }
    return handle;
}

int CloseTiff(STiffHandle* handle)
{
    if (handle == nullptr)
        return kImageBadArgument;
    if (!handle->writing) {
        TIFFClose(handle->tiff);
        delete handle;
        return kImageOk;
    }
    // The last directory, then the bytes on disk, before the old file goes.
    bool written = !handle->failed && handle->errors == 0 && TIFFFlush(handle->tiff) == 1 && handle->errors == 0;
    written = written && ::fsync(handle->descriptor) == 0;
    TIFFClose(handle->tiff); // closes the descriptor
    written = written && handle->errors == 0 && std::rename(handle->temporary.c_str(), handle->target.c_str()) == 0;
    if (!written)
        ::unlink(handle->temporary.c_str());
    delete handle;
    return written ? kImageOk : kTiffWriteFailed;
}

TIFF* GetTiffFile(const STiffHandle* handle)
{
    return handle != nullptr ? handle->tiff : nullptr;
}

void GetTiffCompression(const STiffHandle* handle, std::uint16_t* compression)
{
    std::uint16_t value = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(handle->tiff, TIFFTAG_COMPRESSION, &value);
    if (compression != nullptr)
        *compression = value;
}

int NextTIFFImage(STiffHandle* handle)
{
    if (handle->writing) {
        ImageMessage("NextTIFFImage", kImageLevelError, "fichier TIFF pas en lecture");
        return kImageBadArgument;
    }
    return TIFFReadDirectory(handle->tiff);
}

} // namespace ov
