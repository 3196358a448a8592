// CDocManager: the file-name prompt and its filters.

#include "Mac/MacMFC/Document/DocManager.h"

#include "Mac/MacMFC/App/GuiThread.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>
#include <QtWidgets/QFileDialog>

namespace ov {

namespace {

// One filter of the dialog for a template's name and extensions. Qt reads a
// filter's patterns from the parentheses at the end of its name, separated
// by spaces: a name without them gets the extensions' patterns, and
// patterns separated by ";" are separated by spaces.
QString DialogFilter(const CString& name, const CString& extensions)
{
    QString filter = name.ToQString();
    const int open = filter.lastIndexOf(QLatin1Char('('));
    if (open >= 0 && filter.endsWith(QLatin1Char(')'))) {
        QString patterns = filter.mid(open);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        return filter.left(open) + patterns;
    }
    QStringList patterns;
    for (const QString& extension : extensions.ToQString().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << QLatin1Char('*') + extension;
    if (!patterns.isEmpty())
        filter += QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    return filter;
}

void AppendFilter(QStringList& filters, const CDocTemplate* pTemplate)
{
    CString name;
    CString extensions;
    if (pTemplate->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty()
        && pTemplate->GetDocString(extensions, CDocTemplate::filterExt) && !extensions.IsEmpty())
        filters << DialogFilter(name, extensions);
}

} // namespace

QString CDocManager::GetFileDialogFilter(CDocTemplate* pTemplate) const
{
    QStringList filters;
    if (pTemplate != nullptr) {
        AppendFilter(filters, pTemplate);
    } else {
        POSITION position = GetFirstDocTemplatePosition();
        while (position != nullptr)
            AppendFilter(filters, GetNextDocTemplate(position));
    }
    return filters.join(QStringLiteral(";;"));
}

BOOL CDocManager::DoPromptFileName(CString& rFileName, UINT, DWORD, BOOL bOpenFileDialog, CDocTemplate* pTemplate)
{
    if (!AfxCheckGuiThread("A file dialog"))
        return FALSE;
    const QString name = rFileName.ToQString();
    // A whole path opens the dialog where it points.
    const QString startPath =
        QDir::isAbsolutePath(name)
            ? name
            : QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0) + QLatin1Char('/')
                  + name;
    const QString filter = GetFileDialogFilter(pTemplate);
    QWidget* parent = GetActiveWindow();
    // An open prompt must not ask to replace the file it opens.
    const QString chosen = bOpenFileDialog ? QFileDialog::getOpenFileName(parent, QString(), startPath, filter)
                                           : QFileDialog::getSaveFileName(parent, QString(), startPath, filter);
    rFileName = CString(chosen);
    return chosen.isNull() ? FALSE : TRUE;
}

} // namespace ov
