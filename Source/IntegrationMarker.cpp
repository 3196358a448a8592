/*
 * Builds the marker's line in memory and replaces the file in one step at the commit, so a reader
 * finds either the old marker or the complete new one.
 */
#include "IntegrationMarker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QSaveFile>

namespace ov {

bool WriteIntegrationMarker(bool withProgramPath)
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return false;
    const QString folder = home + QStringLiteral("/.kandrel");
    // The result is ignored because it is also false when the folder exists; a missing folder
    // shows when the marker is opened.
    QDir().mkdir(folder);
    QSaveFile marker(folder + QStringLiteral("/.pelmorun"));
    if (!marker.open(QIODevice::WriteOnly))
        return false;
    QByteArray line;
    if (withProgramPath)
        line = QCoreApplication::applicationFilePath().toUtf8();
    line += '\n';
    marker.write(line);
    return marker.commit();
}

} // namespace ov
