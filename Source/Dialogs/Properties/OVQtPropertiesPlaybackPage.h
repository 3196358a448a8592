#pragma once

// OVQtPropertiesPlaybackPage: the "Playback" page of a document's Properties
// dialog (page 53017): whether measures play to their time signature or as
// written (8321), swing of beamed pairs (8322), random variation of start
// times and velocities (8323, the spreads 8324 and 8326 on sliders whose
// labels 8325 and 8327 show the percentage), and whether a dynamics edit
// stays on the edited mark (8388). Its controls carry the settings' ids;
// the dialog fills, connects and commits them and brings the document's
// timing and playback styles up to date. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesPlaybackPage;
}

namespace ov {

class OVQtPropertiesPlaybackPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Playback".
    static constexpr UINT kPageId = 53017;

    explicit OVQtPropertiesPlaybackPage(QWidget* parent = nullptr);
    ~OVQtPropertiesPlaybackPage() override;

private:
    std::unique_ptr<Ui::PropertiesPlaybackPage> m_ui;
};

} // namespace ov
