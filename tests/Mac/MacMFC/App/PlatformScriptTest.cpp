/*
 * Checks that a platform script keeps its text but cannot run: Run fails and shows one message box
 * in each warning mode, while the number of printed warnings depends on the mode. A timer closes
 * the box from inside its modal loop, since Run does not return before that.
 */
#include "Mac/MacMFC/App/PlatformScript.h"

#include "NotImplementedMode.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <string>

namespace ov {
namespace {

using test::NotImplementedMode;

// Closes every "Not implemented yet. " box as it shows and counts them.
class BoxCloser {
public:
    BoxCloser()
    {
        // With interval 0 the timer fires on each turn of the event loop, including the loop the
        // modal box runs.
        m_poll.setInterval(0);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            if (box->text() == QStringLiteral("Not implemented yet. ") && box->icon() == QMessageBox::Warning)
                ++boxes;
            // Other message boxes are closed too, uncounted, so an unexpected one fails the count
            // and does not hang the test.
            box->close();
        });
        m_poll.start();
    }

    int boxes = 0;

private:
    QTimer m_poll;
};

TEST(PlatformScriptTest, EveryStepWarnsAndRunningTellsTheUserOnceAndFails)
{
    struct Case {
        const char* mode;
        int warnings;
    };
    for (const Case& c : {Case{"warn", 3}, Case{"ignore", 0}, Case{"ignore_assert", 0}}) {
        NotImplementedMode mode(c.mode);
        BoxCloser closer;
        testing::internal::CaptureStderr();
        {
            CPlatformScript script("tell application \"Setup\" to activate");
            EXPECT_EQ(closer.boxes, 0) << c.mode;
            EXPECT_STREQ(script.GetText(), "tell application \"Setup\" to activate");
            EXPECT_EQ(script.Run(), FALSE) << c.mode;
            EXPECT_EQ(closer.boxes, 1) << c.mode;
        }
        // The script is already destroyed here, so warnings printed by its destructor are counted
        // as well.
        const std::string output = testing::internal::GetCapturedStderr();
        EXPECT_EQ(closer.boxes, 1) << "one box for the one failed request, whatever the warnings setting: " << c.mode;
        int warnings = 0;
        for (std::size_t at = output.find("NOT_IMPLEMENTED_WARN: CPlatformScript"); at != std::string::npos;
             at = output.find("NOT_IMPLEMENTED_WARN: CPlatformScript", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warnings) << output;
    }
}

} // namespace
} // namespace ov
