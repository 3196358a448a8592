/*
 * Prints warnings to stderr, asking the environment at each call whether they are wanted; the
 * once-only form filters by call site, then hands over to the plain form.
 */
#include "Mac/MacMFC/NotImplemented.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ov {

bool NotImplementedWarningsEnabled()
{
    const char* mode = std::getenv("OV_NOT_IMPLEMENTED");
    if (mode == nullptr)
        return true;
    // The match is exact and case-sensitive, so "Ignore" leaves warnings on.
    return std::strcmp(mode, "ignore") != 0 && std::strcmp(mode, "ignore_assert") != 0;
}

void NotImplementedWarn(const char* subject, const char* file, int line)
{
    if (NotImplementedWarningsEnabled())
        std::fprintf(stderr, "NOT_IMPLEMENTED_WARN: %s at %s:%d\n", subject, file, line);
}

void NotImplementedWarn(const char* file, int line)
{
    if (NotImplementedWarningsEnabled())
        std::fprintf(stderr, "NOT_IMPLEMENTED_WARN: %s:%d\n", file, line);
}

void NotImplementedWarnOnce(const char* subject, const char* file, int line)
{
    static QMutex mutex;
    static QSet<QString> reported;
    {
        QMutexLocker lock(&mutex);
        const QString site = QString::fromUtf8(file) + QLatin1Char(':') + QString::number(line);
        if (reported.contains(site))
            return;
        // The site is recorded even while warnings are silenced, so turning them on later does not
        // bring its report back.
        reported.insert(site);
    }
    // Printing happens after the lock is released, so other threads do not wait on stderr.
    NotImplementedWarn(subject, file, line);
}

} // namespace ov
