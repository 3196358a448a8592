#pragma once

// OVQtPropertiesAutosavePage: the "Autosave" page of the program's
// Properties dialog (page 50020): the save rule's radio buttons "every N
// minutes" (112) and "every N actions" (113), and the two number boxes
// (buddy edits 116 and 118, spin boxes 117 and 119). Toggling a rule tells
// the dialog, which enables the box the rule uses. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesAutosavePage;
}

namespace ov {

class CDialogPropertiesManager;

class OVQtPropertiesAutosavePage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Autosave".
    static constexpr UINT kPageId = 50020;

    explicit OVQtPropertiesAutosavePage(CDialogPropertiesManager& dialog, QWidget* parent = nullptr);
    ~OVQtPropertiesAutosavePage() override;

private:
    std::unique_ptr<Ui::PropertiesAutosavePage> m_ui;
};

} // namespace ov
