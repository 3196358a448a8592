#pragma once

// Shared pieces of the text-style dialog tests: a private user-data folder
// for the library file, style tables with user styles, and the widgets of
// the running dialogs found by their form names.

#include "Dialogs/ScopedDataFolder.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "Score/PageLayout/Texts/ETextStyleLib.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ov {
namespace test {

// The text-style library of a test is its own.
class ScopedLibraryFolder : public ScopedDataFolder {
public:
    static QByteArray Bytes()
    {
        QFile file(CETextStyleLib::GetLibraryPath().ToQString());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    // The names of the library's styles, in order.
    static std::vector<std::string> Names()
    {
        CETextStyleLib library;
        library.Discard();
        std::vector<std::string> names;
        for (int index = 0; index < library.GetSize(); ++index)
            names.emplace_back(library.GetAt(index).name);
        return names;
    }

};

// Drives nested modal dialogs by what each step expects: a step runs once
// the modal widget on top is of the expected class or window title, is not
// the widget the step before handled, and no step runs on it still. So a
// dialog briefly on top between two dialogs its handler opens, or a dialog
// whose handler is still running after a message box, waits for its own
// next step. A driver that stalls closes what is modal so the test fails
// instead of hanging.
class ExpectingModalDriver {
public:
    struct Step {
        const char* expected; // a class name (QMessageBox) or a window title
        std::function<void(QWidget*)> action;
    };

    explicit ExpectingModalDriver(std::vector<Step> steps)
        : m_steps(std::move(steps)), m_watch([this](QWidget* top) { Look(top); },
                                             [](QWidget* top) {
                                                 ADD_FAILURE() << "no step for the modal widget "
                                                               << top->metaObject()->className() << " \""
                                                               << top->windowTitle().toStdString() << "\"";
                                                 CloseModal(top);
                                             })
    {
    }

    bool Finished() const { return m_next == m_steps.size() && m_running.empty(); }

private:
    static bool Matches(QWidget* modal, const char* expected)
    {
        return modal->inherits(expected) || modal->windowTitle() == QLatin1String(expected);
    }

    void Look(QWidget* modal)
    {
        if (m_running.count(modal) != 0)
            return;
        if (m_next >= m_steps.size() || modal == m_last || !Matches(modal, m_steps[m_next].expected))
            return;
        m_last = modal;
        m_running.insert(modal);
        // The step may open nested modal loops, in which the driver goes on;
        // once it returns, the window on top may be the next step's.
        QTimer::singleShot(0, modal, [this, step = m_steps[m_next++].action, target = QPointer<QWidget>(modal),
                                      key = static_cast<QWidget*>(modal)] {
            if (target != nullptr)
                step(target);
            m_running.erase(key);
            m_watch.LookLater();
        });
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_last;
    std::set<QWidget*> m_running;
    ModalStackWatch m_watch;
};

constexpr char kTextStyleTitle[] = "Text style";
constexpr char kNameTitle[] = "Dialog";
constexpr char kLibraryTitle[] = "Text Style Library";
constexpr char kMessageBox[] = "QMessageBox";
constexpr char kFontDialog[] = "QFontDialog";

// A copy of style 0 under the name, in the colour.
inline tagETextStyle UserStyle(const char* name, COLORREF color = 0)
{
    CETextStyleMgr styles;
    tagETextStyle style = styles.GetAt(0);
    CETextStyleMgr::CopyStyleText(style.name, sizeof(style.name), name);
    style.color = color;
    return style;
}

// The built-in styles followed by user styles of the names.
inline CETextStyleMgr TableWith(const std::vector<const char*>& names)
{
    CETextStyleMgr styles;
    for (const char* name : names)
        styles.AddStyle(UserStyle(name));
    return styles;
}

template <typename Widget>
Widget* Named(QWidget* modal, const char* name)
{
    auto* widget = modal->findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

inline void ClickNamed(QWidget* modal, const char* name)
{
    if (auto* button = Named<QPushButton>(modal, name))
        button->click();
}

inline void ClickBox(QWidget* modal, QDialogButtonBox::StandardButton which)
{
    if (auto* box = Named<QDialogButtonBox>(modal, "buttonBox"))
        box->button(which)->click();
}

inline std::vector<std::string> Rows(QWidget* modal)
{
    std::vector<std::string> rows;
    if (auto* list = Named<QListWidget>(modal, "listWidget")) {
        for (int row = 0; row < list->count(); ++row)
            rows.push_back(list->item(row)->text().toStdString());
    }
    return rows;
}

inline std::string CurrentRow(QWidget* modal)
{
    auto* list = Named<QListWidget>(modal, "listWidget");
    return list != nullptr && list->currentItem() != nullptr ? list->currentItem()->text().toStdString() : "<none>";
}

// Makes the row of the text current, as a click does.
inline void ChooseRow(QWidget* modal, const char* text)
{
    auto* list = Named<QListWidget>(modal, "listWidget");
    const QList<QListWidgetItem*> found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    list->setCurrentItem(found.first());
}

// A step that answers a message box with the button, recording its text.
inline ExpectingModalDriver::Step Answer(QMessageBox::StandardButton button, QString* text = nullptr)
{
    return { kMessageBox, [button, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        if (text != nullptr)
            *text = box->text();
        box->button(button)->click();
    } };
}

} // namespace test
} // namespace ov
