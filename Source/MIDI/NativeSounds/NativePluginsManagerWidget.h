#pragma once

// CNativePluginsManagerWidget: the set-up page for plug-in instruments: the
// library of known plug-ins with Add, Remove and Reset, and an in-use list
// whose first entry, when marked, is the instrument the device plays. The
// page shows the library; Apply makes the library's current entry the
// instrument in use and stores both lists. Add, Remove and Reset change only
// what is shown until Apply. A derived page supplies the two models (not
// owned here), Add and Reset. GUI thread only.

#include "MIDI/NativeSounds/PlaybackSetupWidget.h"
#include "QtKit/Dialogs/OVQtFormWidget.h"

class QListView;

namespace ov {

class CNativePluginsModel;

class CNativePluginsManagerWidget : public OVQtFormWidget, public IPlaybackSetupWidget {
    Q_OBJECT

public:
    explicit CNativePluginsManagerWidget(QWidget* parent = nullptr);
    ~CNativePluginsManagerWidget() override;

    void SetLibraryModel(CNativePluginsModel* model);
    void SetActiveModel(CNativePluginsModel* model) { m_pActiveModel = model; }
    CNativePluginsModel* GetLibraryModel() const { return m_pLibraryModel; }
    CNativePluginsModel* GetActiveModel() const { return m_pActiveModel; }
    QListView* GetLibraryView();

    // AttachModels, then both models read their settings.
    void Load() override;
    // The library's current entry becomes the instrument in use (an effect
    // is added not in use, with a warning in the log); both lists are
    // stored.
    void Apply() override;
    // The library entry named as the instrument in use becomes current (no
    // current entry when the library lacks it).
    void SelectActivePlugin();

    virtual void AttachModels() = 0;
    virtual void AddPlugin() = 0;
    virtual void RestoreDefaults() = 0;

private:
    CNativePluginsModel* m_pLibraryModel = nullptr;
    CNativePluginsModel* m_pActiveModel = nullptr;
};

} // namespace ov
