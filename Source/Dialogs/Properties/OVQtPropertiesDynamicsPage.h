#pragma once

// OVQtPropertiesDynamicsPage: the "Dynamics" page of the program's
// Properties dialog (page 54008): the playback value each kind of dynamics
// mark takes when it is created (settings 1034 to 1046) and the start and
// end levels of new crescendo (1028, 1029) and decrescendo (1024, 1023)
// hairpins. The hairpin boxes are coupled so that a change by the user never
// leaves a crescendo's end below its start nor a decrescendo's start below
// its end; values the dialog loads (signals blocked) show as stored.
//
// The rows of the kinds without a mark ("hidden", "cresc", "decresc",
// settings 1031 to 1033) are hidden and carry no setting id, so the dialog
// never exchanges them: their stored values (0 by default, below the boxes'
// range) are kept. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesDynamicsPage;
}

namespace ov {

class OVQtPropertiesDynamicsPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Dynamics".
    static constexpr UINT kPageId = 54008;

    explicit OVQtPropertiesDynamicsPage(QWidget* parent = nullptr);
    ~OVQtPropertiesDynamicsPage() override;

private:
    std::unique_ptr<Ui::PropertiesDynamicsPage> m_ui;
};

} // namespace ov
