#pragma once

// CVstPluginsManageWidget: the VST page of the playback set-up: the
// library of VST instruments (setting 8374) and the instrument in use
// (1824). Add examines a chosen Linux plug-in (.so) and adds it when it is
// a valid instrument, else tells the user; Reset brings back the default
// lists. GUI thread only.

#include "MIDI/NativeSounds/NativePluginsManagerWidget.h"
#include "MIDI/NativeSounds/Vst/VstPluginsModel.h"

namespace ov {

class CVstPluginsManageWidget : public CNativePluginsManagerWidget {
    Q_OBJECT

public:
    explicit CVstPluginsManageWidget(QWidget* parent = nullptr);
    ~CVstPluginsManageWidget() override;

    void AttachModels() override;
    // The open dialog for a plug-in file; a file that is no valid
    // instrument, or one already listed, gets a message box.
    void AddPlugin() override;
    void RestoreDefaults() override;

    // Adds the file as Add does, without the open dialog.
    void AddPluginPath(const CString& path);
    // The message box that tells a plug-in file was refused.
    static void ReportRefusedPlugin();

    CVstPluginsModel& GetLibrary() { return m_library; }
    CVstPluginsModel& GetInUse() { return m_inUse; }

private:
    CVstPluginsModel m_library;
    CVstPluginsModel m_inUse;
};

} // namespace ov
