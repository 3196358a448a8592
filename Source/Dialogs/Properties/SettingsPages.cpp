// The settings pages the program's and the documents' Properties dialogs
// list, each under its page id.

#include "Dialogs/Properties/PropertiesPages.h"

#include "Dialogs/Properties/OVQtPropertiesAutosavePage.h"
#include "Dialogs/Properties/OVQtPropertiesColorPage.h"
#include "Dialogs/Properties/OVQtPropertiesDisplayPage.h"
#include "Dialogs/Properties/OVQtPropertiesDynamicsPage.h"
#include "Dialogs/Properties/OVQtPropertiesMP3ExportPage.h"
#include "Dialogs/Properties/OVQtPropertiesMidiPage.h"
#include "Dialogs/Properties/OVQtPropertiesNotificationsPage.h"
#include "Dialogs/Properties/OVQtPropertiesPageNumPage.h"
#include "Dialogs/Properties/OVQtPropertiesPageTypePage.h"
#include "Dialogs/Properties/OVQtPropertiesPlaybackPage.h"
#include "Dialogs/Properties/OVQtPropertiesScanningPage.h"
#include "Dialogs/Properties/OVQtPropertiesScorePage.h"
#include "Dialogs/Properties/OVQtPropertiesSystemPage.h"
#include "Dialogs/Properties/OVQtPropertiesTextSymbolsPage.h"
#include "Dialogs/Properties/OVQtPropertiesUIPage.h"

namespace ov {

// Hands over one factory for each settings page, keyed by the page class's own kPageId.
// Registering builds no widget: the lambdas run when a page is asked for, and each run makes a new
// page. They capture nothing, so they can be kept for any length of time.
void RegisterSettingsPages()
{
    // The pattern for a page that needs nothing from the dialog: the parameter stays unnamed and
    // the page is default constructed. The return type is written out as QWidget*, so that the
    // factories share one signature although each makes a different class.
    RegisterPropertiesPage(OVQtPropertiesUIPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesUIPage;
    });
    // The display page is built with the dialog that asks for it, so its factory names the
    // parameter and passes it on.
    RegisterPropertiesPage(OVQtPropertiesDisplayPage::kPageId, [](CDialogPropertiesManager& dialog) -> QWidget* {
        return new OVQtPropertiesDisplayPage(dialog);
    });
    RegisterPropertiesPage(OVQtPropertiesPageTypePage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesPageTypePage;
    });
    // Like the display page, the autosave page takes the dialog in its constructor; the remaining
    // factories ignore the argument.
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
    // The page is created without a parent, as in the other factories, so whoever calls the
    // factory has to put it into a widget tree or delete it.
    RegisterPropertiesPage(OVQtPropertiesPlaybackPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesPlaybackPage;
    });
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
    // A new page needs its header included above and a registration of this form, with an id that
    // no other page uses.
    RegisterPropertiesPage(OVQtPropertiesScanningPage::kPageId, [](CDialogPropertiesManager&) -> QWidget* {
        return new OVQtPropertiesScanningPage;
    });
}

} // namespace ov
