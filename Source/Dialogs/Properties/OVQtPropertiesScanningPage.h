#pragma once

// OVQtPropertiesScanningPage: the "Scanning" page of the program's
// Properties dialog (page 50037): one button (217), the command item whose
// click the dialog turns into the scanner selection (command 32868) while
// it stays open. The dialog connects the buttons of its command items
// itself. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesScanningPage;
}

namespace ov {

class OVQtPropertiesScanningPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Scanning".
    static constexpr UINT kPageId = 50037;

    explicit OVQtPropertiesScanningPage(QWidget* parent = nullptr);
    ~OVQtPropertiesScanningPage() override;

private:
    std::unique_ptr<Ui::PropertiesScanningPage> m_ui;
};

} // namespace ov
