#pragma once

// OVQtPropertiesColorPage: the "Color settings" page of the program's
// Properties dialog (page 50001): a "Change" button (the setting's id) and
// a swatch (the id + 0x4000) for each of the nineteen score colours
// (0x00BBGGRR), and "Print colors" (1539). The dialog connects the buttons
// of its colour items itself, runs the colour dialog and keeps the swatches
// showing the edited colours. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesColorPage;
}

namespace ov {

class OVQtPropertiesColorPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Color settings".
    static constexpr UINT kPageId = 50001;

    explicit OVQtPropertiesColorPage(QWidget* parent = nullptr);
    ~OVQtPropertiesColorPage() override;

private:
    std::unique_ptr<Ui::PropertiesColorPage> m_ui;
};

} // namespace ov
