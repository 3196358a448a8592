#pragma once

// OVQtPropertiesMidiPage: the "Midi" page of the program's Properties dialog
// (page 50005): the instrument template a recognised score's staff takes by
// the number of staves per system and its position (combos 1872 to 1881,
// by index into the built-in template list), and the colours of the
// sixteen MIDI channels ("Change" buttons 1284 to 1299, swatches 0x4000
// above). Its controls carry the settings' ids; the dialog fills, connects
// and commits them. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesMidiPage;
}

namespace ov {

class OVQtPropertiesMidiPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Midi".
    static constexpr UINT kPageId = 50005;

    explicit OVQtPropertiesMidiPage(QWidget* parent = nullptr);
    ~OVQtPropertiesMidiPage() override;

private:
    std::unique_ptr<Ui::PropertiesMidiPage> m_ui;
};

} // namespace ov
