/*
 * Formats printf-style reports, puts the routine's name in front and sends them to the image
 * logging category. Both entry points share one formatter, which takes the started va_list;
 * starting and ending it stays with them.
 */
#include "ImageEditor/ImageMessages.h"

#include "ImageEditor/ImageEditorLogging.h"

#include <QString>

#include <cstdarg>

namespace ov {

namespace {

QString ImageMessageText(const char* routine, const char* format, va_list arguments)
{
    const QString message = QString::vasprintf(format, arguments);
    // A null or empty routine gives the bare message, without a leading colon.
    if (routine == nullptr || *routine == '\0')
        return message;
    return QString::fromUtf8(routine) + QLatin1String(": ") + message;
}

} // namespace

int ReportImageError(const char* routine, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString text = ImageMessageText(routine, format, arguments);
    va_end(arguments);
    qCWarning(lcImage).noquote() << text + QLatin1Char('.');
    return 0;
}

void ImageMessage(const char* routine, int level, const char* format, ...)
{
    // Levels above 3 are dropped before any formatting; 3 goes out as debug, lower ones as
    // warnings.
    if (level > kImageLevelInfo)
        return;
    va_list arguments;
    va_start(arguments, format);
    const QString text = ImageMessageText(routine, format, arguments);
    va_end(arguments);
    if (level == kImageLevelInfo)
        qCDebug(lcImage).noquote() << text;
    else
        qCWarning(lcImage).noquote() << text;
}

} // namespace ov
