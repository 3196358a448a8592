// The Help menu's manuals as the build installs them: this program runs from
// the program's own folder, where the build puts the "Manuals" folder, and
// each command opens its file there through the program's manual finding.
// The desktop's opening of a file is recorded instead of carried out.

#include "Orvella4.h"

#include "LanguageManager.h"
#include "ManualFiles.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "ProgramBuild.h"
#include "RunAllTests.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <poppler-qt5.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <memory>

namespace ov {
namespace {

// Takes the desktop's "file" addresses while it lives.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    Q_INVOKABLE void Open(const QUrl& url) { paths.append(url.toLocalFile()); }

    QStringList paths;
};

COrvella4App& App()
{
    return *static_cast<COrvella4App*>(AfxGetApp());
}

// The text of a PDF file's first page; empty when it cannot be read.
QString FirstPageText(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(path));
    if (document == nullptr || document->isLocked() || document->numPages() < 1)
        return QString();
    const std::unique_ptr<Poppler::Page> page(document->page(0));
    return page != nullptr ? page->text(QRectF()) : QString();
}

struct TManualCase {
    int language;                      // the language chosen in the profile
    void (COrvella4App::*command)();
    const char* file;                  // the file it opens
    const char* title;                 // the text on the file's first page
};

// Chooses a language for the cases and puts the profile's choice back.
class ChosenLanguage {
public:
    explicit ChosenLanguage(int language) : m_before(App().GetLanguageManager().GetLanguage())
    {
        App().GetLanguageManager().SetLanguage(language);
    }
    ~ChosenLanguage() { App().GetLanguageManager().SetLanguage(m_before); }

private:
    int m_before;
};

// Every manual the Help menu offers, in each language the program offers,
// is written by the build: a German user would otherwise be told the
// manual is missing.
TEST(Orvella4AppManualsTest, TheHelpCommandsOpenTheManualsTheBuildInstalledInEachLanguage)
{
    ASSERT_EQ(QDir(QCoreApplication::applicationDirPath()), QDir(test::ProgramFolder()))
        << "the cases run from the program's folder";
    const QString manuals = test::ProgramFolder() + QStringLiteral("/Manuals/");
    const TManualCase cases[] = {
        {LanguageManager::kEnglish, &COrvella4App::OnHelpUsingOrvellaOffline, kUserGuideFile, "Orvella 4 User Guide"},
        {LanguageManager::kEnglish, &COrvella4App::OnQuickKeysMap, kQuickKeysMapFile, "Orvella 4: Quick-keys Map"},
        {LanguageManager::kGerman, &COrvella4App::OnHelpUsingOrvellaOffline, kUserGuideGermanFile,
         "Orvella 4 Benutzerhandbuch"},
        {LanguageManager::kGerman, &COrvella4App::OnQuickKeysMap, kQuickKeysMapGermanFile,
         "Orvella 4: Tastenübersicht"},
    };
    for (const TManualCase& c : cases) {
        SCOPED_TRACE(c.file);
        const ChosenLanguage language(c.language);
        OpenedFiles opened;
        QString message;
        test::ModalDriver driver({test::AnswerMessageBox(&message)});
        (App().*c.command)();
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        ASSERT_EQ(opened.paths, QStringList(manuals + QLatin1String(c.file)));
        EXPECT_TRUE(FirstPageText(opened.paths.front()).contains(QString::fromUtf8(c.title)))
            << FirstPageText(opened.paths.front()).left(200).toStdString();
    }
}

// The quick reference guide has no file of its own: the user guide and the
// Quick-keys Map hold what it would.
TEST(Orvella4AppManualsTest, TheQuickReferenceGuideStaysMissingAndSaysSo)
{
    OpenedFiles opened;
    QString message;
    test::ModalDriver driver({test::AnswerMessageBox(&message)});
    App().OnHelpQuickReferenceGuideOffline();
    EXPECT_EQ(message, QStringLiteral("Quick Reference Manual not found"));
    EXPECT_TRUE(opened.paths.isEmpty());
}

} // namespace
} // namespace ov

int main(int argc, char** argv)
{
    TestEnvironment environment("OrvellaTest");
    if (!environment.IsValid())
        return 1;
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    ov::COrvella4App application("OrvellaTest", appArgc, appArgv);
    testing::InitGoogleTest(&argc, argv);
    return RunAllTestsAndSettle();
}

#include "Orvella4HelpTest.moc"
