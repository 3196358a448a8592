/*
 * Shows the "not implemented" box with warnings silenced and checks its text, icon and missing
 * parent. The box is modal, so a watch set up beforehand reads and closes it while the call is
 * still running.
 */
#include "Mac/MacMFC/App/NotImplementedBox.h"

#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace ov {
namespace {

TEST(NotImplementedBoxTest, TellsTheUserWhateverTheWarningsSetting)
{
    // With the warnings silenced the box shows all the same.
    const QByteArray setting = qgetenv("OV_NOT_IMPLEMENTED");
    // An unset variable and an empty one both read as empty bytes, so this flag is needed to
    // restore the right state.
    const bool wasSet = qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED");
    qputenv("OV_NOT_IMPLEMENTED", "ignore");
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The starting values are all wrong answers, so the checks fail if no box appears.
    bool hadParent = true;
    bool seen = false;
    test::ModalStackWatch watch(
        [&](QWidget* top) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box == nullptr || seen)
                return;
            seen = true;
            text = box->text();
            icon = box->icon();
            hadParent = box->parentWidget() != nullptr;
            box->close();
        },
        &test::CloseModal);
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
