// The menu tables translate their texts once, when they are first used.
// The tables live for the whole process, so the check runs in a fresh
// process of its own (a death test re-running this program), where no menu
// has been built yet.

#include "Resources/MenuTemplates.h"

#include "Mac/MacMFC/Input/FakeCommandActions.h"
#include "Mac/MacMFC/Input/MenuTemplate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtCore/QTranslator>
#include <QtWidgets/QAction>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ov {
namespace {

// German for a few menu texts of the "QObject" context.
class CGermanMenuTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (std::strcmp(context, "QObject") != 0)
            return QString();
        if (std::strcmp(sourceText, "&File") == 0)
            return QStringLiteral("&Datei");
        if (std::strcmp(sourceText, "&About ") == 0)
            return QStringLiteral("&Info zu ");
        if (std::strcmp(sourceText, "Fit page width") == 0)
            return QStringLiteral("Seitenbreite");
        return QString();
    }
};

[[noreturn]] void Fail(int code, const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::_Exit(code);
}

// The titles of the main menu bar's menus, built now.
QStringList MainMenuTitles()
{
    QStringList titles;
    for (QMenu* menu : CreateMenuBar(kMenuBarMain)) {
        titles << menu->title();
        delete menu;
    }
    return titles;
}

// Runs in the child; its exit code tells which check failed.
void CheckTextsAreTranslatedOnce()
{
    FakeCommandActions actions;
    QAction* about = actions.Add(kAboutCommand);
    CGermanMenuTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const QStringList titles = MainMenuTitles();
    if (titles.value(0) != QStringLiteral("&Datei"))
        Fail(2, "the File menu is not translated");
    if (titles.value(1) != QStringLiteral("&Edit"))
        Fail(3, "a text without translation must stay English");
    if (about->text() != QStringLiteral("&Info zu Orvella 64 ..."))
        Fail(4, "the About text is not translated");
    if (GetMenuTemplate(kMenuZoom)->children.at(14).text != QStringLiteral("Seitenbreite"))
        Fail(5, "the template texts are not translated");

    // Another language later changes nothing already built.
    QCoreApplication::removeTranslator(&translator);
    if (MainMenuTitles().value(0) != QStringLiteral("&Datei"))
        Fail(6, "the menu-bar texts were translated again");
    if (about->text() != QStringLiteral("&Info zu Orvella 64 ..."))
        Fail(7, "the About text was translated again");
    if (GetMenuTemplate(kMenuZoom)->children.at(14).text != QStringLiteral("Seitenbreite"))
        Fail(8, "the template texts were translated again");
    std::_Exit(0);
}

TEST(MenuTranslationDeathTest, TextsAreTranslatedOnceWhenTheTablesAreFirstBuilt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckTextsAreTranslatedOnce(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace ov
