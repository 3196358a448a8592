/*
 * Connects the Properties dialog to the running program by filling a table of callbacks and
 * installing it at start-up. The language callbacks work on the language manager, the marker
 * callback reads the program's options, and the refresh callback brings one view's document up to
 * date. The callbacks that need the language manager or the options hold them by reference and
 * read them when called, so a later change of language or option is seen.
 */
#include "PreferencesDialogServices.h"

#include "ApplicationProperties.h"
#include "Dialogs/Properties/PropertiesPages.h"
#include "Document/Orvella4Doc.h"
#include "IntegrationMarker.h"
#include "LanguageManager.h"
#include "Orvella4.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/Score.h"
#include "UI/ScoreView/Orvella4View.h"

namespace ov {

namespace {

// The document of the view after its settings changed: bars renumbered,
// the systems' locks and the timing, the playback styles, the layout and
// every view.
void RefreshDocumentOf(CView& view)
{
    auto* document = dynamic_cast<COrvella4Doc*>(view.GetDocument());
    if (document == nullptr)
        return;
    auto* scoreView = dynamic_cast<COrvella4View*>(&view);
    ScoreContext* context = scoreView != nullptr ? scoreView->GetContext() : nullptr;
    // A view that has its controller leaves the score work to it. Otherwise the score is brought
    // up to date directly, and without a score only the styles and the views are refreshed.
    if (context != nullptr) {
        context->ReapplyDocumentSettings();
    } else if (CScore* score = document->GetScore()) {
        score->RenumberAllBars();
        score->UpdateMidiSystemLocks();
        score->UpdateAllTiming();
    }
    document->ApplyStyles();
    document->UpdateAllViews(nullptr);
}

} // namespace

SPropertiesDialogServices MakePreferencesDialogServices(LanguageManager& languages, const IPropertiesOwner& options)
{
    SPropertiesDialogServices services;
    services.languageNames = [] {
        std::vector<CString> names;
        for (const int language : LanguageManager::GetLanguages())
            names.push_back(LanguageManager::GetLanguageName(language));
        return names;
    };
    services.languageName = [&languages] { return LanguageManager::GetLanguageName(languages.GetLanguage()); };
    services.setLanguageByName = [&languages](const CString& name) { languages.SetLanguageByName(name); };
    services.refreshDocument = &RefreshDocumentOf;
    // The option is read at each call, so the marker follows the value just committed.
    services.refreshIntegrationMarker = [&options] {
        WriteIntegrationMarker(options.GetOptionBool(kOptionIntegrationMarker));
    };
    return services;
}

void InstallPreferencesDialog(COrvella4App& app)
{
    RegisterSettingsPages();
    RegisterPropertiesDialog();
    SetPropertiesDialogServices(MakePreferencesDialogServices(app.GetLanguageManager(), app));
}

} // namespace ov
