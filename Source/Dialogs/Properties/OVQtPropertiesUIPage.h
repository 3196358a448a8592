#pragma once

// OVQtPropertiesUIPage: the "User Interface" page of the program's
// Properties dialog (page 50002): the language, the playback console, how
// scores open, a few editing display switches, start-up and what follows
// recognition. Its controls carry the settings' ids; the language combo box
// carries none: the dialog shows the stored language in it when it opens
// and stores the chosen one on OK and Apply. GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesUIPage;
}

namespace ov {

class OVQtPropertiesUIPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "User Interface".
    static constexpr UINT kPageId = 50002;

    explicit OVQtPropertiesUIPage(QWidget* parent = nullptr);
    ~OVQtPropertiesUIPage() override;
    // The language chosen in the combo box ("English", "Deutsch").
    CString GetSelectedLanguage() const;
    // Selects the language of the name; a name the list lacks leaves the
    // selection as it is.
    void SetSelectedLanguage(const CString& name);

private:
    std::unique_ptr<Ui::PropertiesUIPage> m_ui;
};

} // namespace ov
