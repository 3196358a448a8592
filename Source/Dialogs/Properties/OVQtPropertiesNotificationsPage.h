#pragma once

// OVQtPropertiesNotificationsPage: the "Notifications" page of the program's
// Properties dialog (page 50004): the optional questions and warnings
// switched on and off, and the remembered answers of the navigation
// question (769) and of the MIDI writing format (1442). Its controls carry
// the settings' ids; it connects nothing. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesNotificationsPage;
}

namespace ov {

class OVQtPropertiesNotificationsPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Notifications".
    static constexpr UINT kPageId = 50004;

    explicit OVQtPropertiesNotificationsPage(QWidget* parent = nullptr);
    ~OVQtPropertiesNotificationsPage() override;

private:
    std::unique_ptr<Ui::PropertiesNotificationsPage> m_ui;
};

} // namespace ov
