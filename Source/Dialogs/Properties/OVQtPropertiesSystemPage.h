#pragma once

// OVQtPropertiesSystemPage: the "Systems" page of the Properties dialogs (page
// 53002), in the program's settings and every score document's: the part names at the line starts (8240), the measure numbers (8241 whether
// the first measure has one, 8242 the starting number, 8243 where they
// show), the clefs at line starts (8254), lyrics shown (8247), the
// cross-staff line's style (8248), constrained measure widths (8352) and
// the editing aids (8251-8253).
// Its controls carry the settings' ids (a spin box's hidden edit the id,
// the spin box the id + 1); the dialog fills and commits them. GUI thread
// only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesSystemPage;
}

namespace ov {

class OVQtPropertiesSystemPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Systems".
    static constexpr UINT kPageId = 53002;

    explicit OVQtPropertiesSystemPage(QWidget* parent = nullptr);
    ~OVQtPropertiesSystemPage() override;

private:
    std::unique_ptr<Ui::PropertiesSystemPage> m_ui;
};

} // namespace ov
