#pragma once

// OVQtPropertiesPageTypePage: the "Page Type & Printing" page of the
// program's Properties dialog (page 50028): the paper kind (50) and the
// orientation (51) new page layouts start from, and whether printed and
// exported music is centred on its page (52). GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesPageTypePage;
}

namespace ov {

class OVQtPropertiesPageTypePage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Page Type & Printing".
    static constexpr UINT kPageId = 50028;

    explicit OVQtPropertiesPageTypePage(QWidget* parent = nullptr);
    ~OVQtPropertiesPageTypePage() override;

private:
    std::unique_ptr<Ui::PropertiesPageTypePage> m_ui;
};

} // namespace ov
