#pragma once

// OVQtPropertiesMP3ExportPage: the "MP3 Export" page of the program's
// Properties dialog (page 64778): the channel mode (8368), bit rate (8369)
// and quality (8370) the MP3 writer takes at each rendering, and the volume
// value (8371, one decimal, 0 to 10 in steps of 0.2), which is stored and
// shown only. Its controls carry the settings' ids; it connects nothing.
// GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesMP3ExportPage;
}

namespace ov {

class OVQtPropertiesMP3ExportPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "MP3 Export".
    static constexpr UINT kPageId = 64778;

    explicit OVQtPropertiesMP3ExportPage(QWidget* parent = nullptr);
    ~OVQtPropertiesMP3ExportPage() override;

private:
    std::unique_ptr<Ui::PropertiesMP3ExportPage> m_ui;
};

} // namespace ov
