#pragma once

// CDrumPatternBanner: the strip a score view shows at the top of its page
// area when the score's current part is a single percussion staff. Its
// "Open Map" and "Save Pattern" buttons stand for the commands Percussion
// Map (22446) and Create Automatic Drum Track Pattern (22466): a click
// triggers the command's action, and the button is enabled exactly while
// the action is. "Cancel" hides the banner. The banner lives in the view's
// viewport until the view goes. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"
#include "QtKit/Dialogs/OVQtFormWidget.h"

class QAbstractButton;
class QPushButton;

namespace ov {

class CDrumPatternBanner : public OVQtFormWidget {
    Q_OBJECT

public:
    static constexpr UINT kCommandOpenMap = 22446;
    static constexpr UINT kCommandSavePattern = 22466;

    // The form on a new banner; its object name is "CDrumPatternBanner"
    // unless the widget had one.
    explicit CDrumPatternBanner(QWidget* parent = nullptr);
    ~CDrumPatternBanner() override;

    // The button triggers the action of the command and follows its
    // enabled state; nothing when the registry has no such action.
    static void BindButtonToAction(QAbstractButton& button, UINT nID);

    QPushButton* GetOpenMapButton();
    QPushButton* GetSavePatternButton();
    QPushButton* GetCancelButton();
};

} // namespace ov
