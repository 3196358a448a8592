/*
 * Adds the embedded notation font to Qt's font database and remembers the id it was given.
 */
#include "Resources/NotationFont.h"

#include "Resources/ResourcesLogging.h"

#include <QtGui/QFontDatabase>

namespace ov {

namespace {

const QString kNotationFontResource = QStringLiteral(":/fonts/Belmor12.ttf");

} // namespace

bool RegisterNotationFont()
{
    static int s_fontId = -1;
    // Qt reports failure as -1, so a failed registration is tried again on the next call, while a
    // successful one is not repeated.
    if (s_fontId >= 0)
        return true;
    s_fontId = QFontDatabase::addApplicationFont(kNotationFontResource);
    if (s_fontId < 0) {
        qCWarning(lcResources) << "The notation font" << kNotationFontResource << "could not be registered";
        return false;
    }
    return true;
}

} // namespace ov
