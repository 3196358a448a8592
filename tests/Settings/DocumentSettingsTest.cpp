// The document settings schema through the score document of the started
// program: defaults, the profile as the default of new documents, the two
// ways a document comes into being, and the settings travelling in the ENF
// file.

#include "Settings/DocumentSettings.h"

#include "ApplicationProperties.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/App/MacPreferences.h"
#include "Mac/MacMFC/Document/DocManager.h"
#include "Mac/MacMFC/Document/DocTemplate.h"
#include "Orvella4.h"
#include "Document/Orvella4Doc.h"
#include "QtKit/GlobalEventFilter.h"
#include "Resources/Properties/PropertyProfile.h"
#include "Resources/Properties/PropertySet.h"
#include "UI/Frames/MainFrame.h"

#include "StartupOffers.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace ov {
namespace {

// The cast is unchecked and relies on the test program having created its application object as a
// COrvella4App.
COrvella4App& SettingsApp()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

// The marker text for a file that cannot be opened keeps a missing file apart from an empty one.
QByteArray ReadSavedFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// The started program with an empty profile; every case ends with the
// documents closed and the profile emptied again.
class DocumentSettingsTest : public testing::Test {
protected:
    // The order matters. The profile is emptied before the program starts, so that no stored
    // setting reaches it. The application object outlives the single case, so a document manager
    // still attached is deleted before InitApplication sets the program up again. The startup
    // offers must be off before InitInstance runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ClearProfile();
        QCoreApplication::instance()->installEventFilter(&m_tasks);
        delete SettingsApp().m_pDocManager;
        SettingsApp().m_pDocManager = nullptr;
        ASSERT_TRUE(SettingsApp().InitApplication());
        test::SwitchOffStartupOffers(SettingsApp());
        ASSERT_TRUE(SettingsApp().InitInstance());
    }
    // Documents are closed while their window and templates still exist; the frame and the
    // document manager go after them. The event filter is removed before m_tasks is destroyed with
    // the fixture. The profile is cleared last, so that settings stored during the shutdown go as
    // well.
    void TearDown() override
    {
        SettingsApp().CloseAllDocuments(TRUE);
        delete dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        delete SettingsApp().m_pDocManager;
        SettingsApp().m_pDocManager = nullptr;
        QCoreApplication::instance()->removeEventFilter(&m_tasks);
        ClearProfile();
    }

    static void ClearProfile()
    {
        CMacPreferences(SettingsApp().m_pszRegistryKey, SettingsApp().m_pszProfileName).Clear();
    }

    CDocTemplate* ScoreTemplate() { return SettingsApp().GetTemplate(1); }
    QString PathOf(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // A new score through the program's New command.
    COrvella4Doc* NewScore()
    {
        SettingsApp().OnFileNew();
        CDocument* document = nullptr;
        // The walk ends on the last document of the template's list, which is taken as the new
        // one. With no document, or one of another type, the result is null, so callers check it
        // first.
        for (POSITION position = ScoreTemplate()->GetFirstDocPosition(); position != nullptr;)
            document = ScoreTemplate()->GetNextDoc(position);
        return dynamic_cast<COrvella4Doc*>(document);
    }

    GlobalEventFilter m_tasks;
    QTemporaryDir m_dir;
};

TEST_F(DocumentSettingsTest, AFreshProfileGivesTheSchemaDefaultsAndChangesStayInTheDocument)
{
    COrvella4Doc* document = NewScore();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetOptionInt(8240), 5) << "Don't show";
    EXPECT_EQ(document->GetOptionInt(8243), 2) << "Every measure";
    EXPECT_EQ(document->GetOptionString(8256), CString("Times New Roman"));
    EXPECT_EQ(document->GetOptionString(8293), CString("Arial"));
    EXPECT_EQ(document->GetOptionInt(8326), 15);
    EXPECT_EQ(document->GetInt(COrvella4Doc::kValueLastMeasureNumbers), 2);
    EXPECT_EQ(document->GetOptionSet()->GetTitle(), CString("Document Preferences"));
    EXPECT_FALSE(document->GetOptionSet()->GetPersistOnChange());
    EXPECT_FALSE(document->GetValueSet()->GetPersistOnChange());

    document->SetOptionInt(8240, 1);
    // The profile names an entry by the option number in hexadecimal: 8240 is 0x2030. Getting the
    // fallback -777 back shows that no entry was written. The result is unsigned, hence the
    // comparison with -777u.
    EXPECT_EQ(SettingsApp().GetProfileInt(kSettingsSection, "2030", -777), -777u) << "the profile is untouched";
}

TEST_F(DocumentSettingsTest, TheProgramsSettingIsTheDefaultOfNewDocuments)
{
    SettingsApp().SetOptionInt(8240, 1);
    EXPECT_EQ(SettingsApp().GetProfileInt(kSettingsSection, "2030", -777), 1u) << "the program's option persists";

    // This document belongs to no template; the test owns it and frees it before TearDown runs. It
    // shows that the constructor alone already picks up the stored number.
    const std::unique_ptr<COrvella4Doc> constructed(new COrvella4Doc);
    EXPECT_EQ(constructed->GetOptionInt(8240), 1) << "Names only, read when defined";
    COrvella4Doc* document = NewScore();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetOptionInt(8240), 1);
}

// Entry "2040" is option 8256 in hexadecimal, the font that defaults to Times New Roman.
// Constructing a document leaves that default in place, while the New command loads the stored
// value. Code that makes documents directly therefore cannot count on the user's fonts.
TEST_F(DocumentSettingsTest, AStoredFontReachesOnlyScoresMadeThroughTheNewScorePath)
{
    SettingsApp().WriteProfileString(kSettingsSection, "2040", "Arial");
    const std::unique_ptr<COrvella4Doc> constructed(new COrvella4Doc);
    EXPECT_EQ(constructed->GetOptionString(8256), CString("Times New Roman")) << "not read when defined";
    COrvella4Doc* document = NewScore();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetOptionString(8256), CString("Arial")) << "a new score reads every item";
}

TEST_F(DocumentSettingsTest, ChangedSettingsTravelInTheScoreFile)
{
    COrvella4Doc* document = NewScore();
    ASSERT_NE(document, nullptr);
    // Numbers, switches and a value from the separate value set are changed, so that both sets of
    // the document have to pass through the file.
    document->SetOptionInt(8240, 3);
    document->SetOptionInt(8324, 20);
    document->SetOptionBool(8322, true);
    document->SetOptionBool(8257, false);
    document->SetInt(COrvella4Doc::kValueLastMeasureNumbers, 1);
    const QString path = PathOf("settings.enf");
    ASSERT_TRUE(document->SaveAs(path.toUtf8().constData(), COrvella4Doc::kSaveEnf, false));
    const QByteArray saved = ReadSavedFile(path);
    // Closing ends the document's life, so the pointer must not be used after this; the saved
    // bytes were read beforehand for the comparison at the end.
    document->OnCloseDocument();

    auto* opened = dynamic_cast<COrvella4Doc*>(ScoreTemplate()->OpenDocumentFile(path.toUtf8().constData()));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetOptionInt(8240), 3);
    EXPECT_EQ(opened->GetOptionInt(8324), 20);
    EXPECT_TRUE(opened->GetOptionBool(8322));
    EXPECT_FALSE(opened->GetOptionBool(8257));
    EXPECT_EQ(opened->GetOptionInt(8243), 2) << "unchanged items keep their values";
    EXPECT_EQ(opened->GetInt(COrvella4Doc::kValueLastMeasureNumbers), 1);
    // Removing the file first makes the last check meaningful: if OnFileSave wrote nothing, the
    // old file could not pass for a new one, and ReadSavedFile would return its marker.
    QFile::remove(path);
    opened->OnFileSave();
    EXPECT_EQ(ReadSavedFile(path), saved) << "read and written again, byte for byte";
}

} // namespace
} // namespace ov
