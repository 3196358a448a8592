// The settings pages the program's and the documents' Properties dialogs
// list, each under its page id.

#include "Dialogs/PropertiesPages.h"

#include "Dialogs/OVQtPropertiesAutosavePage.h"
#include "Dialogs/OVQtPropertiesColorPage.h"
#include "Dialogs/OVQtPropertiesDisplayPage.h"
#include "Dialogs/OVQtPropertiesDynamicsPage.h"
#include "Dialogs/OVQtPropertiesMP3ExportPage.h"
#include "Dialogs/OVQtPropertiesMidiPage.h"
#include "Dialogs/OVQtPropertiesNotificationsPage.h"
#include "Dialogs/OVQtPropertiesPageNumPage.h"
#include "Dialogs/OVQtPropertiesPageTypePage.h"
#include "Dialogs/OVQtPropertiesPlaybackPage.h"
#include "Dialogs/OVQtPropertiesScanningPage.h"
#include "Dialogs/OVQtPropertiesScorePage.h"
#include "Dialogs/OVQtPropertiesSystemPage.h"
#include "Dialogs/OVQtPropertiesTextSymbolsPage.h"
#include "Dialogs/OVQtPropertiesUIPage.h"

namespace ov {

// Connects page ids with the code that creates the pages. What is passed on is a function rather
// than a widget, so the call is cheap and needs no open dialog; a page's constructor runs when its
// factory is called with the dialog concerned.
void RegisterSettingsPages()
{
    // The key comes from the page class itself, so the id is written in one place and a change
    // there is followed here without an edit.
    RegisterPropertiesPage(OVQtPropertiesUIPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesUIPage;
    });
    // This page's constructor needs the dialog, which is why the argument is forwarded instead of
    // being ignored. It is passed by reference, so a factory cannot be run without a dialog.
    RegisterPropertiesPage(OVQtPropertiesDisplayPage::kPageId, [](CDialogPropertiesManager& dialog) -> QWidget* {
        return new OVQtPropertiesDisplayPage(dialog);
    });
    RegisterPropertiesPage(OVQtPropertiesPageTypePage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesPageTypePage;
    });
    // The second of the two pages that receive the dialog.
    RegisterPropertiesPage(OVQtPropertiesAutosavePage::kPageId, [](CDialogPropertiesManager& dialog) -> QWidget* {
        return new OVQtPropertiesAutosavePage(dialog);
    });
    RegisterPropertiesPage(OVQtPropertiesColorPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesColorPage;
    });
    RegisterPropertiesPage(OVQtPropertiesDynamicsPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesDynamicsPage;
    });
    RegisterPropertiesPage(OVQtPropertiesMP3ExportPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesMP3ExportPage;
    });
    RegisterPropertiesPage(OVQtPropertiesMidiPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesMidiPage;
    });
    RegisterPropertiesPage(OVQtPropertiesPlaybackPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesPlaybackPage;
    });
    // Each call gives a fresh, parentless widget that now belongs to the caller; nothing here
    // keeps a pointer to it, so two open dialogs do not share a page.
    RegisterPropertiesPage(OVQtPropertiesNotificationsPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesNotificationsPage;
    });
    RegisterPropertiesPage(OVQtPropertiesPageNumPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesPageNumPage;
    });
    RegisterPropertiesPage(OVQtPropertiesScorePage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesScorePage;
    });
    RegisterPropertiesPage(OVQtPropertiesSystemPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesSystemPage;
    });
    RegisterPropertiesPage(OVQtPropertiesTextSymbolsPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesTextSymbolsPage;
    });
    // The lambda's result is converted to QWidget*, so code that uses the registry needs no page
    // header.
    RegisterPropertiesPage(OVQtPropertiesScanningPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesScanningPage;
    });
}

} // namespace ov
