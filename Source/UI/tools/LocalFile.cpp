/*
 * Turns the path into a file URL for the desktop to open; a refusal is logged, not returned.
 */
#include "UI/tools/LocalFile.h"

#include "UI/tools/ToolsLogging.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace ov {

void OpenLocalFile(const CString& path)
{
    const QUrl url = QUrl::fromLocalFile(path.ToQString());
    if (!QDesktopServices::openUrl(url))
        qCWarning(lcTools).noquote() << "Failed to open url " + url.toString();
}

} // namespace ov
