#pragma once

// CVstPlaybackSetupDialog: "VST Playback Setup", the older editor of the
// plug-ins in use (setting 1824): one row per stored record. Add and Change
// examine the chosen plug-in file and write its whole record, so the VST
// device's loader finds what the list shows; "Default Plugins" brings back
// the default in-use list. The setting is written only by OK. GUI thread
// only.

#include "Mac/MacMFC/Dialogs/Dialog.h"

#include <QtCore/QString>

class QListWidget;

namespace ov {

class CVstPlaybackSetupDialog : public CDialog {
public:
    explicit CVstPlaybackSetupDialog(CWnd* pParentWnd = nullptr);
    ~CVstPlaybackSetupDialog() override;

    BOOL OnInitDialog() override;
    // SaveList, then the dialog ends with OK.
    void OnOK() override;

    // The records of setting 1824, one row each.
    void LoadList();
    // The rows joined by ";" into setting 1824.
    void SaveList();

    void OnAdd();
    void OnChange();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnDefaultPlugins();

    // The record of a valid instrument file, as Add and Change write it;
    // empty (after telling the user) for any other file.
    static QString MakeRecord(const QString& path);

private:
    QListWidget* GetList() const;
    // The chosen plug-in file; empty when cancelled.
    static QString ChoosePluginFile();
    void MoveCurrent(int step);
};

} // namespace ov
