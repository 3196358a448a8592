#pragma once

// OVQtPropertiesDisplayPage: the "Units & zoom" page of the program's
// Properties dialog (page 50000): the page units (48) and the zoom
// calibration length (49) measured on the 440-pixel line. A change of unit
// tells the dialog, which converts the length shown. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesDisplayPage;
}

namespace ov {

class CDialogPropertiesManager;

class OVQtPropertiesDisplayPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Units & zoom".
    static constexpr UINT kPageId = 50000;

    explicit OVQtPropertiesDisplayPage(CDialogPropertiesManager& dialog, QWidget* parent = nullptr);
    ~OVQtPropertiesDisplayPage() override;

private:
    std::unique_ptr<Ui::PropertiesDisplayPage> m_ui;
};

} // namespace ov
