#pragma once

// A modal-driver step for the program's save dialogs.

#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>

namespace ov {
namespace test {

// Answers the save dialog with the path, or cancels it when the path is
// empty; the file the dialog proposed (its folder and name) goes to
// *proposal.
inline ModalDriver::Step AnswerSaveDialog(const QString& path, QString* proposal = nullptr)
{
    return [path, proposal](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        if (proposal != nullptr)
            *proposal = QDir(dialog->directory()).filePath(name->text());
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept();
    };
}

} // namespace test
} // namespace ov
