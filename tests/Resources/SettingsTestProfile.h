#pragma once

// A fixture base for the settings store's tests: every test starts and ends
// with an empty profile of the test program (which lives in a folder of the
// run, see SettingsStoreTestMain.cpp), and can look at it directly.

#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Resources/Properties/PropertyProfile.h"

#include <gtest/gtest.h>

#include <QtCore/QSettings>

#include <string>
#include <vector>

namespace ov {

class SettingsProfileTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear()
    {
        CWinApp* app = AfxGetApp();
        ASSERT_NE(app, nullptr);
        CMacPreferences(app->m_pszRegistryKey, app->m_pszProfileName).Clear();
    }

    static CWinApp& App() { return *AfxGetApp(); }

    static bool HasEntry(const char* entry)
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QString::fromUtf8(App().m_pszRegistryKey),
                        QString::fromUtf8(App().m_pszProfileName));
        return store.contains(QStringLiteral("Settings/") + QString::fromUtf8(entry));
    }
    static int StoredInt(const char* entry) { return static_cast<int>(App().GetProfileInt("Settings", entry, -777)); }
    static std::string StoredString(const char* entry)
    {
        return App().GetProfileString("Settings", entry, "<missing>").ToStdString();
    }
    static std::vector<BYTE> StoredBytes(const char* entry)
    {
        BYTE* data = nullptr;
        UINT size = 0;
        if (!App().GetProfileBinary("Settings", entry, &data, &size))
            return {};
        std::vector<BYTE> bytes(data, data + size);
        delete[] data;
        return bytes;
    }
};

} // namespace ov
