/*
 * Connects the page's buttons to two list models, the library and the plug-ins in use, which the
 * widget owns and hands to its base in AttachModels. A chosen file goes through the library model,
 * which decides whether it is accepted; the widget itself reports a refusal. Restoring defaults
 * replaces both lists from their text forms.
 */
#include "MIDI/NativeSounds/Vst/VstPluginsManageWidget.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>

namespace ov {

CVstPluginsManageWidget::CVstPluginsManageWidget(QWidget* parent)
    : CNativePluginsManagerWidget(parent), m_library(kVstPluginsLibraryId), m_inUse(kVstPluginsInUseId)
{
}

CVstPluginsManageWidget::~CVstPluginsManageWidget() = default;

void CVstPluginsManageWidget::AttachModels()
{
    SetLibraryModel(&m_library);
    SetActiveModel(&m_inUse);
}

void CVstPluginsManageWidget::AddPlugin()
{
    const QString path = OVQtFileDialog::GetOpenFileName(kFilterVstPlugins, kFilterVstPlugins, QString());
    if (!path.isEmpty())
        AddPluginPath(CString(path));
}

void CVstPluginsManageWidget::AddPluginPath(const CString& path)
{
    // Adding waits for the probe process on this thread, so the window doesn't respond meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool added = m_library.AddPluginFile(path);
    // Restored before the message box, which would otherwise show under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!added)
        ReportRefusedPlugin();
}

void CVstPluginsManageWidget::ReportRefusedPlugin()
{
    const QString message = QCoreApplication::translate(
        "CVstPluginsManageWidget", "Your selection wasn\u2019t added. Only valid VST instrument plug-ins are accepted.");
    AfxMessageBox(CString(message), MB_ICONEXCLAMATION);
}

void CVstPluginsManageWidget::RestoreDefaults()
{
    const std::pair<CString, CString> defaults = GetDefaultVstPlugins();
    m_library.Deserialize(defaults.first);
    m_inUse.Deserialize(defaults.second);
}

} // namespace ov
