#pragma once

// How the image library reports: both hooks write to the page images'
// logging category ("ov.image"), from any thread. An error never ends the
// process: the failing routine returns its error code after the report.

namespace ov {

// Message levels.
constexpr int kImageLevelError = 1;
constexpr int kImageLevelWarning = 2;
constexpr int kImageLevelInfo = 3;

// "<routine>: <message>." as a warning; returns 0. The routine may be null.
int ReportImageError(const char* routine, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// "<routine>: <message>": levels 1 (error) and 2 (warning) as warnings, 3
// (information) as a verbose line, shown when the logging switches ask.
void ImageMessage(const char* routine, int level, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

} // namespace ov
