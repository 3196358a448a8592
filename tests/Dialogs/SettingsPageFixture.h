#pragma once

// A fixture for the settings pages: the program's real option set on an
// owner of the test (its items read from the test program's profile when
// the owner is first used, so a test writes the profile first), the
// registered pages and dialog, the program's services over a language
// manager of the test application, and helpers to reach the dialog's
// controls by id.

#include "ApplicationProperties.h"
#include "Dialogs/Properties/PropertiesDialogServices.h"
#include "Dialogs/Properties/PropertiesPages.h"
#include "LanguageManager.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/WinApi/WinApiWindows.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "PreferencesDialogServices.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Resources/Properties/PropertyDialog.h"
#include "Resources/Properties/PropertySet.h"
#include "Resources/SettingsTestProfile.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <functional>
#include <memory>
#include <vector>

namespace ov {
namespace test {

class SettingsPageTest : public SettingsProfileTest {
protected:
    void SetUp() override
    {
        SettingsProfileTest::SetUp();
        // With no language stored, OK would store the one shown and
        // announce the change: the tests start in English.
        App().WriteProfileString("Language", "Language", "English");
        RegisterSettingsPages();
        RegisterPropertiesDialog();
        m_languages = std::make_unique<LanguageManager>(App());
    }
    void TearDown() override
    {
        SetPropertiesDialogServices({});
        SetPropertiesDialogRunner(nullptr);
        m_owner.reset();
        m_languages.reset();
        SettingsProfileTest::TearDown();
    }

    // The owner of the program's option set, defined on first use.
    IPropertiesOwner& Owner()
    {
        if (m_owner == nullptr) {
            m_owner = std::make_unique<IPropertiesOwner>();
            RegisterApplicationProperties(*m_owner);
            SPropertiesDialogServices services = MakePreferencesDialogServices(*m_languages, *m_owner);
            // The marker file is the program's; the tests leave it alone.
            services.refreshIntegrationMarker = nullptr;
            SetPropertiesDialogServices(std::move(services));
        }
        return *m_owner;
    }
    CPropertySet& Options() { return *Owner().GetOptionSet(); }

    // Runs Program Preferences with the steps (the dialog's, then any
    // message boxes); the dialog's result.
    int RunProgramPreferences(std::vector<ModalDriver::Step> steps, int startPage = -1)
    {
        IPropertiesOwner& owner = Owner();
        ModalDriver driver(std::move(steps));
        const int result = owner.DoPropertiesDialog(nullptr, false, startPage);
        EXPECT_FALSE(driver.Stalled());
        return result;
    }

    // The profile entry of a setting: its id in lower-case hexadecimal.
    static CString Entry(UINT id)
    {
        CString entry;
        entry.Format("%x", id);
        return entry;
    }
    static void StoreInt(UINT id, int value) { App().WriteProfileInt("Settings", Entry(id), value); }

    template <typename Widget>
    static Widget* Control(QWidget* dialog, UINT id)
    {
        for (auto* widget : dialog->findChildren<Widget*>()) {
            ControlID value;
            if (GetControlIDProperty(widget, &value) == FALSE && value.id == static_cast<int>(id))
                return widget;
        }
        return nullptr;
    }
    static QPushButton* BoxButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
    {
        return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(which);
    }
    static QString SelectedPage(QWidget* dialog)
    {
        const QListWidgetItem* item = dialog->findChild<QListWidget*>("listWidget")->currentItem();
        return item != nullptr ? item->text() : QString();
    }

    std::unique_ptr<LanguageManager> m_languages;
    std::unique_ptr<IPropertiesOwner> m_owner;
};

} // namespace test
} // namespace ov
