/*
 * Checks that MessageBoxA and AfxMessageBox show a Qt message box with the right icon, buttons and
 * texts and turn the pressed button into a Windows result code. These calls block until the box is
 * answered, so a PressButton has to exist before the call: its watch is called with the modal
 * widget, copies what the box shows and clicks a button. Calls from a worker thread need the GUI
 * thread to run its event loop, and a GUI thread that is waiting for that worker makes the call
 * return 0.
 */
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"

#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Mac/MacMFC/Threads/MacThread.h"
#include "Mac/MacMFC/Threads/TestApp.h"

#include <gtest/gtest.h>

#include <QtCore/QEventLoop>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <atomic>
#include <functional>
#include <thread>

namespace ov {
namespace {

// Presses a standard button of the next message box, after noting what the
// box showed.
class PressButton {
public:
    // The callback captures this, so m_watch is declared last: it is built after the fields it
    // uses and destroyed before them.
    explicit PressButton(QMessageBox::StandardButton button)
        : m_button(button), m_watch([this](QWidget* top) { Answer(top); }, &test::CloseModal)
    {
    }

    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons m_buttons;
    QString m_title;
    QString m_text;
    Qt::WindowModality m_modality = Qt::NonModal;

private:
    void Answer(QWidget* top)
    {
        auto* box = qobject_cast<QMessageBox*>(top);
        // Other modal widgets are left alone, and one PressButton answers one box.
        if (box == nullptr || m_answered)
            return;
        m_answered = true;
        m_icon = box->icon();
        m_buttons = box->standardButtons();
        m_title = box->windowTitle();
        m_text = box->text();
        m_modality = box->windowModality();
        // A box without the wanted button is rejected, so that the blocked call returns and the
        // test can fail instead of hanging.
        if (QAbstractButton* button = box->button(m_button))
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton m_button;
    bool m_answered = false;
    test::ModalStackWatch m_watch;
};

TEST(WinApiMessageBoxTest, QuestionWithYesAndNo)
{
    for (const auto& answer : {std::make_pair(QMessageBox::Yes, IDYES), std::make_pair(QMessageBox::No, IDNO)}) {
        PressButton press(answer.first);
        // 0x24 is the question icon 0x20 plus the Yes/No buttons 0x04.
        EXPECT_EQ(MessageBoxA(nullptr, "Speichern?", "Orvella", 0x24), answer.second);
        EXPECT_EQ(press.m_icon, QMessageBox::Question);
        EXPECT_EQ(press.m_buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(press.m_title, QStringLiteral("Orvella"));
        EXPECT_EQ(press.m_text, QStringLiteral("Speichern?"));
        EXPECT_EQ(press.m_modality, Qt::ApplicationModal);
    }
}

TEST(WinApiMessageBoxTest, StyleBitsMapToIconsAndButtons)
{
    // The low hex digit picks the buttons and the next one the icon: 0x41 is OK and Cancel with
    // the information icon. In 0x5F neither digit is known, which gives a plain OK box.
    const struct {
        UINT style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton press;
        int result;
    } rows[] = {
        {0x130, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, IDOK}, // default-button bit ignored
        {0x10, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        {0x41, QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, IDCANCEL},
        {0x02, QMessageBox::NoIcon, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
         QMessageBox::Ignore, IDIGNORE},
        {0x03, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, IDNO},
        {0x05, QMessageBox::NoIcon, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, IDRETRY},
        {0x5F, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        {0x02, QMessageBox::NoIcon, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
         QMessageBox::Abort, IDABORT},
    };
    for (const auto& row : rows) {
        PressButton press(row.press);
        EXPECT_EQ(MessageBoxA(nullptr, nullptr, nullptr, row.style), row.result) << std::hex << row.style;
        EXPECT_EQ(press.m_icon, row.icon) << std::hex << row.style;
        EXPECT_EQ(press.m_buttons, row.buttons) << std::hex << row.style;
        EXPECT_TRUE(press.m_text.isEmpty());
    }
}

TEST(WinApiMessageBoxTest, BeepAlwaysSucceeds)
{
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
}

TEST(WinApiMessageBoxTest, PromptWithoutTableTextShowsEnglishText)
{
    CTestApp& app = CTestApp::Get();
    // The application object is shared between tests, so calls recorded earlier are dropped first.
    app.m_messageBoxCalls.clear();
    PressButton press(QMessageBox::Ok);
    EXPECT_EQ(AfxMessageBox(61700u), IDOK);
    ASSERT_EQ(app.m_messageBoxCalls.size(), 1u);
    EXPECT_EQ(app.m_messageBoxCalls[0].prompt, "Failed to create an empty document.");
    EXPECT_EQ(press.m_text, QStringLiteral("Failed to create an empty document."));
}

// Runs the body on a worker while this thread runs its event loop, which
// the worker's end quits.
void RunOnWorkerWithEvents(const std::function<void()>& body)
{
    QEventLoop events;
    std::thread worker([&] {
        body();
        QMetaObject::invokeMethod(&events, [&events] { events.quit(); }, Qt::QueuedConnection);
    });
    // The quit is queued to this thread, so it is not lost if the worker finishes before exec()
    // starts. The join comes after the loop, since joining first would keep this thread from
    // showing the box.
    events.exec();
    worker.join();
}

TEST(WinApiMessageBoxTest, BoxesAskedForByAWorkerAreShownByTheGuiThread)
{
    CTestApp& app = CTestApp::Get();
    app.m_messageBoxCalls.clear();
    const struct {
        const char* name;
        std::function<int()> ask;
        const char* text;
        QMessageBox::StandardButton press;
        int result;
        std::size_t appCalls; // reached the application's DoMessageBox
    } cases[] = {
        {"MessageBoxA", [] { return MessageBoxA(nullptr, "From a worker?", "Orvella", MB_YESNO); }, "From a worker?",
         QMessageBox::No, IDNO, 0},
        {"AfxMessageBox", [] { return AfxMessageBox("Saved by a worker", MB_OKCANCEL); }, "Saved by a worker",
         QMessageBox::Cancel, IDCANCEL, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.m_messageBoxCalls.clear();
        PressButton press(c.press);
        // Written by the worker and read after its join; -1 is no button's code.
        int result = -1;
        RunOnWorkerWithEvents([&] { result = c.ask(); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(press.m_text, QString::fromUtf8(c.text)) << "the box was shown as the GUI thread's modal widget";
        EXPECT_EQ(app.m_messageBoxCalls.size(), c.appCalls);
    }
}

// A worker whose body asks for a message box.
class CAskingThread : public CMacThread {
public:
    // Stays -1 if Run never gets as far as an answer, which tells that apart from 0, the refusal.
    std::atomic<int> m_result{-1};

protected:
    void Run() override { m_result = MessageBoxA(nullptr, "Never shown", "Orvella", MB_OK); }
};

TEST(WinApiMessageBoxTest, AWorkerTheGuiThreadWaitsForIsRefusedItsBox)
{
    // No PressButton exists here, since no box may open.
    CAskingThread thread;
    ASSERT_TRUE(thread.Start());
    thread.Join();
    EXPECT_EQ(thread.m_result.load(), 0) << "refused, not waiting for a GUI thread that waits for it";
    // The request it posted is dropped when it comes up.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace ov
