#pragma once

// OVQtPropertiesScorePage: the "Score symbols" page of the Properties dialogs (page
// 53001), in the program's settings and every score document's: the tuplet bracket's shape (8208) and the number inside it (8209), the
// octave lines' font (8213) and size in percent (8214), and shared heads of
// notes of different voices (8225).
// Its controls carry the settings' ids (a spin box's hidden edit the id,
// the spin box the id + 1); the dialog fills and commits them. GUI thread
// only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesScorePage;
}

namespace ov {

class OVQtPropertiesScorePage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Score symbols".
    static constexpr UINT kPageId = 53001;

    explicit OVQtPropertiesScorePage(QWidget* parent = nullptr);
    ~OVQtPropertiesScorePage() override;

private:
    std::unique_ptr<Ui::PropertiesScorePage> m_ui;
};

} // namespace ov
