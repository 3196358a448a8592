#pragma once

// OVQtPropertiesPageNumPage: the "Page numbers" page of the Properties dialogs (page
// 54019), in the program's settings and every score document's: which pages show a number (8244), its horizontal (8245) and vertical
// (8246) place and the first page's number (8300).
// Its controls carry the settings' ids (a spin box's hidden edit the id,
// the spin box the id + 1); the dialog fills and commits them. GUI thread
// only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesPageNumPage;
}

namespace ov {

class OVQtPropertiesPageNumPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Page numbers".
    static constexpr UINT kPageId = 54019;

    explicit OVQtPropertiesPageNumPage(QWidget* parent = nullptr);
    ~OVQtPropertiesPageNumPage() override;

private:
    std::unique_ptr<Ui::PropertiesPageNumPage> m_ui;
};

} // namespace ov
