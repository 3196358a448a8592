// The Help menu's manuals as the build installs them: this program runs from
// the program's own folder, where the build puts the "Manuals" folder, and
// each command opens its file there through the program's manual finding.
// The desktop's opening of a file is recorded instead of carried out.

#include "Orvella4.h"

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
    void (COrvella4App::*command)();
    const char* file;  // the file it opens, or null when there is none
    const char* title; // the text on the file's first page
};

TEST(Orvella4AppManualsTest, TheHelpCommandsOpenTheManualsTheBuildInstalled)
{
    ASSERT_EQ(QDir(QCoreApplication::applicationDirPath()), QDir(test::ProgramFolder()))
        << "the cases run from the program's folder";
    const QString manuals = test::ProgramFolder() + QStringLiteral("/Manuals/");
    const TManualCase cases[] = {
        {&COrvella4App::OnHelpUsingOrvellaOffline, "Orvella4_Pro_UserGuide.pdf", "Orvella 4 User Guide"},
        {&COrvella4App::OnQuickKeysMap, "Orvella4_Pro_QuickKeysMap.pdf", "Orvella 4: Quick-keys Map"},
    };
    for (const TManualCase& c : cases) {
        SCOPED_TRACE(c.file);
        OpenedFiles opened;
        QString message;
        test::ModalDriver driver({test::AnswerMessageBox(&message)});
        (App().*c.command)();
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        ASSERT_EQ(opened.paths, QStringList(manuals + QLatin1String(c.file)));
        EXPECT_TRUE(FirstPageText(opened.paths.front()).contains(QLatin1String(c.title)))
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
