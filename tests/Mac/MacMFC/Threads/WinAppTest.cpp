#include "Mac/MacMFC/Threads/WinApp.h"

#include "Mac/MacMFC/AfxMessageBox.h"
#include "Mac/MacMFC/AfxState.h"
#include "QtKit/TaskEvent.h"
#include "TestApp.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QFileOpenEvent>
#include <QtGui/QIcon>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>

#include <functional>

namespace ov {
namespace {

// What a message box showed, recorded while it was open.
struct SeenBox {
    bool shown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString title;
    QString text;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
};

// Answers the next message box by pressing the given standard button (the
// escape button when the box has no such button), after recording it.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton press) : m_press(press)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    SeenBox m_seen;

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        m_timer.stop();
        m_seen = {true,          box->icon(),         box->standardButtons(),
                  box->windowTitle(), box->text(),    box->parentWidget(),
                  box->windowModality()};
        QAbstractButton* button = box->button(m_press);
        if (button == nullptr)
            button = box->escapeButton();
        if (button != nullptr)
            button->click();
        else
            box->done(QMessageBox::Cancel);
    }

    QMessageBox::StandardButton m_press;
    QTimer m_timer;
};

// The main window record, set to a stand-in for one test: the framework
// only asks whether a main window exists.
class MainWindowStandIn {
public:
    MainWindowStandIn() { AfxGetModuleState()->m_pMainWnd = reinterpret_cast<CWnd*>(&m_storage); }
    ~MainWindowStandIn() { AfxGetModuleState()->m_pMainWnd = nullptr; }

private:
    alignas(std::max_align_t) unsigned char m_storage[64] = {};
};

class WinAppTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_app.m_openedFiles.clear();
        m_app.m_messageBoxCalls.clear();
    }

    CTestApp& m_app = CTestApp::Get();
};

TEST_F(WinAppTest, ApplicationIsRecordedWithItsNames)
{
    EXPECT_EQ(AfxGetApp(), &m_app);
    EXPECT_EQ(QCoreApplication::instance(), static_cast<QApplication*>(&m_app));
    EXPECT_STREQ(m_app.m_pszAppName, "OrvellaTest");
    EXPECT_STREQ(m_app.m_pszRegistryKey, "KandrelTest");
    EXPECT_STREQ(m_app.m_pszProfileName, "OrvellaTest");
    EXPECT_NE(m_app.m_pszProfileName, m_app.m_pszAppName) << "each name is a copy of its own";
    EXPECT_TRUE(m_app.IsKindOf(RUNTIME_CLASS(CWinThread)));
    EXPECT_STREQ(m_app.GetRuntimeClass()->m_lpszClassName, "CWinApp");
    EXPECT_TRUE(m_app.InitApplication());
}

TEST_F(WinAppTest, RunWithoutMainWindowReturnsAtOnce)
{
    bool ran = false;
    PostTask([&ran] { ran = true; });
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_FALSE(ran) << "no event loop ran";
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(WinAppTest, RunWithMainWindowRunsTheEventLoopUntilItEnds)
{
    MainWindowStandIn mainWindow;
    bool ran = false;
    PostTask([&ran] {
        ran = true;
        QCoreApplication::exit(5);
    });
    EXPECT_EQ(m_app.Run(), 1) << "1 whatever the loop returned";
    EXPECT_TRUE(ran);
}

struct BoxCase {
    UINT type;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;
    int result;
};

class WinAppMessageBoxTest : public WinAppTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(WinAppMessageBoxTest, IconIsAddedToPlainBoxesAndTheAnswerIsTheWin32Id)
{
    const BoxCase& c = GetParam();
    BoxAnswerer answerer(c.press);
    EXPECT_EQ(m_app.CWinApp::DoMessageBox("Proceed?", c.type, 0), c.result);
    ASSERT_TRUE(answerer.m_seen.shown);
    EXPECT_EQ(answerer.m_seen.icon, c.icon);
    EXPECT_EQ(answerer.m_seen.buttons, c.buttons);
    EXPECT_EQ(answerer.m_seen.text, QStringLiteral("Proceed?"));
    EXPECT_EQ(answerer.m_seen.title, QStringLiteral("OrvellaTest")) << "the application's name as caption";
    EXPECT_EQ(answerer.m_seen.modality, Qt::ApplicationModal);
}

INSTANTIATE_TEST_SUITE_P(
    Types, WinAppMessageBoxTest,
    testing::Values(
        BoxCase{0x00, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        BoxCase{0x01, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, IDCANCEL},
        BoxCase{0x03, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                QMessageBox::No, IDNO},
        BoxCase{0x04, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, IDYES},
        // Buttons that are no plain question get no icon.
        BoxCase{0x02, QMessageBox::NoIcon, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                QMessageBox::Ignore, IDIGNORE},
        BoxCase{0x05, QMessageBox::NoIcon, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, IDRETRY},
        // A box with an icon keeps it.
        BoxCase{0x24, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, IDNO},
        BoxCase{0x10, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        BoxCase{0x42, QMessageBox::Information, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
                QMessageBox::Abort, IDABORT},
        // A default-button bit is ignored.
        BoxCase{0x130, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, IDOK}),
    [](const testing::TestParamInfo<BoxCase>& info) {
        return "Type" + QString::number(info.param.type, 16).toStdString();
    });

TEST_F(WinAppTest, MessageBoxHasNoParentWithoutActiveWindowAndTheActiveWindowOtherwise)
{
    {
        BoxAnswerer answerer(QMessageBox::Ok);
        m_app.CWinApp::DoMessageBox("no parent", MB_OK, 0);
        ASSERT_TRUE(answerer.m_seen.shown);
        EXPECT_EQ(answerer.m_seen.parent, nullptr);
    }
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::activeWindow(), &window);
    BoxAnswerer answerer(QMessageBox::Ok);
    m_app.CWinApp::DoMessageBox("over the window", MB_OK, 0);
    ASSERT_TRUE(answerer.m_seen.shown);
    EXPECT_EQ(answerer.m_seen.parent, &window);
}

TEST_F(WinAppTest, FrameworkMessageBoxesGoThroughTheApplication)
{
    BoxAnswerer answerer(QMessageBox::Yes);
    EXPECT_EQ(AfxMessageBox("Save?", MB_YESNO, 12), IDYES);
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].prompt, "Save?");
    EXPECT_EQ(m_app.m_messageBoxCalls[0].type, MB_YESNO);
    EXPECT_EQ(m_app.m_messageBoxCalls[0].helpId, 12u);
    EXPECT_EQ(answerer.m_seen.icon, QMessageBox::Warning);

    BoxAnswerer byId(QMessageBox::Ok);
    EXPECT_EQ(AfxMessageBox(61858u), IDOK);
    ASSERT_EQ(m_app.m_messageBoxCalls.size(), 2u);
    EXPECT_EQ(m_app.m_messageBoxCalls[1].prompt, "File was not found");
    EXPECT_EQ(m_app.m_messageBoxCalls[1].helpId, 61858u) << "help id -1 becomes the prompt id";
}

TEST_F(WinAppTest, FileOpenEventOpensTheFileLaterAndIsConsumed)
{
    EXPECT_TRUE(m_app.InitInstance());
    EXPECT_TRUE(m_app.InitInstance()) << "a second call installs no second handler";
    const QString path = QStringLiteral("/tmp/Sonate für Klavier.enf");
    QFileOpenEvent event(path);
    event.ignore();
    EXPECT_TRUE(QCoreApplication::sendEvent(&m_app, &event));
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(m_app.m_openedFiles.empty()) << "opened after the current event";
    QCoreApplication::processEvents();
    ASSERT_EQ(m_app.m_openedFiles.size(), 1u);
    EXPECT_EQ(m_app.m_openedFiles[0], path.toUtf8().toStdString());
}

TEST_F(WinAppTest, MessageBoxIconsFollowTheIconBits)
{
    const struct {
        UINT bits;
        QStyle::StandardPixmap pixmap;
    } cases[] = {
        {MB_ICONHAND, QStyle::SP_MessageBoxCritical},
        {MB_ICONQUESTION, QStyle::SP_MessageBoxQuestion},
        {MB_ICONEXCLAMATION, QStyle::SP_MessageBoxWarning},
        {MB_ICONASTERISK, QStyle::SP_MessageBoxInformation},
        {0, QStyle::SP_MessageBoxWarning},
        {0x50, QStyle::SP_MessageBoxWarning},
    };
    for (const auto& c : cases) {
        const QIcon icon = m_app.GetMessageBoxIcon(c.bits);
        ASSERT_FALSE(icon.isNull()) << c.bits;
        const QImage expected = QApplication::style()->standardIcon(c.pixmap).pixmap(32).toImage();
        EXPECT_EQ(icon.pixmap(32).toImage(), expected) << c.bits;
    }
}

TEST_F(WinAppTest, PreviewPagesAreWrittenAtExitAndReadWithTheStandardSettings)
{
    m_app.WriteProfileString("Settings", "PreviewPages", nullptr);
    m_app.m_nNumPreviewPages = 0;
    EXPECT_EQ(m_app.ExitInstance(), 0);
    EXPECT_EQ(m_app.GetProfileInt("Settings", "PreviewPages", -1), static_cast<UINT>(-1)) << "0 is not written";

    m_app.m_nNumPreviewPages = 7;
    EXPECT_EQ(m_app.ExitInstance(), 0);
    m_app.m_nNumPreviewPages = 0;
    m_app.LoadStdProfileSettings(4);
    EXPECT_EQ(m_app.m_nNumPreviewPages, 7);
    m_app.WriteProfileString("Settings", "PreviewPages", nullptr);
    m_app.m_nNumPreviewPages = 0;
}

} // namespace
} // namespace ov
