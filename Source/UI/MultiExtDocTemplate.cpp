/*
 * Ranks a template for a path in two steps: the framework's test finds a document already open,
 * then the path's extension is compared with each piece of the template's filter string.
 */
#include "UI/MultiExtDocTemplate.h"

#include "Mac/MacMFC/Collections/PathParts.h"

#include <QtCore/QStringList>

namespace ov {

IMPLEMENT_DYNAMIC(CMultiExtDocTemplate, CMultiDocTemplate)
IMPLEMENT_DYNAMIC(COrvellaMultiDocTemplate, CMultiExtDocTemplate)

CDocTemplate::Confidence CMultiExtDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch)
{
    // Only the extension test differs from the framework's.
    if (CMultiDocTemplate::MatchDocType(lpszPathName, rpDocMatch) == yesAlreadyOpen)
        return yesAlreadyOpen;
    const QString extension = GetFileExtension(CString(lpszPathName)).ToQString();
    CString extensions;
    // Without an extension or a filter string there is nothing to compare, so the match stays
    // foreign.
    if (extension.isEmpty() || !GetDocString(extensions, filterExt))
        return yesAttemptForeign;
    // Whole pieces are compared: with ".mid;.midi", the extension ".MIDI" fails on the first and
    // matches the second.
    for (const QString& piece : extensions.ToQString().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (piece.compare(extension, Qt::CaseInsensitive) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

} // namespace ov
