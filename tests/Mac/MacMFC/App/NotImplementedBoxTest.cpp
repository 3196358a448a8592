#include "Mac/MacMFC/App/NotImplementedBox.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace ov {
namespace {

TEST(NotImplementedBoxTest, TellsTheUserWhateverTheWarningsSetting)
{
    // With the warnings silenced the box shows all the same.
    const QByteArray setting = qgetenv("OV_NOT_IMPLEMENTED");
    const bool wasSet = qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED");
    qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool hadParent = true;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll.stop();
        text = box->text();
        icon = box->icon();
        hadParent = box->parentWidget() != nullptr;
        box->close();
    });
    poll.start();
    AfxNotImplementedBox();
    if (wasSet)
        qputenv("OV_NOT_IMPLEMENTED", setting);
    else
        qunsetenv("OV_NOT_IMPLEMENTED");
    EXPECT_EQ(text, QStringLiteral("Not implemented yet. "));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_FALSE(hadParent);
}

} // namespace
} // namespace ov
