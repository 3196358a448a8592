/*
 * Assigns the default keys to a registry owned by the test and presses them on a shown main frame
 * or on a dialog over it. SetUp registers every command of kShortcutCommands with a handler that
 * appends its number to m_commands, and only then lets the base fixture build the frame. Each test
 * calls AssignDefaultShortcuts itself, because one of them has to put a translator in place first.
 * Press sends a key to the active window and returns the commands that ran, so Activate must come
 * before it.
 */
#include "UI/DefaultShortcuts.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "UI/ActionRegistry.h"
#include "UI/Frames/MainFrameFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QTranslator>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QShortcut>

#include <vector>

namespace ov {
namespace {

// Commands of both tables that the test's registry answers. Part Linking
// (32939, "Ctrl+L") and Note 1/2 (16402, "2") have no action.
constexpr UINT kShortcutCommands[] = {57665, 57600, 57603, 57643, 57644, 57632, 32899, 375, 16401, 16400,
                                32776, 32855, 63545, 16416, 16428, 64766, 64761, 33207, 64780};
constexpr UINT kExitCommand = 57665;
constexpr UINT kUndoCommand = 57643;
constexpr UINT kBeamNotesCommand = 32776;

// Moves "Ctrl+Q" to "Ctrl+K", as a translation file may.
class CKeyTranslator : public QTranslator {
public:
    // A translator that has loaded no file reports itself empty by default; false tells Qt that
    // this one has something to offer.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null string means "no translation here", so Qt falls back to the source text. Every
        // key but "Ctrl+Q" in the context "QObject" therefore stays as it is.
        return qstrcmp(context, "QObject") == 0 && qstrcmp(sourceText, "Ctrl+Q") == 0 ? QStringLiteral("Ctrl+K")
                                                                                       : QString();
    }
};

// A registry of the test's own, whose actions the main frame's menus
// show, with every entry recording its command on the main frame.
class AssignDefaultShortcutsTest : public MainFrameFixture {
protected:
    void SetUp() override
    {
        // The program's registry is built before the frame, so none of its
        // keys lands on it.
        GetActionRegistry();
        // Kept so that TearDown can put the program's own accessor back for the tests that follow.
        m_savedAccessor = AfxGetCommandActionsAccessor();
        s_pRegistry = &m_registry;
        // The lambda captures nothing, so it cannot see the fixture; the static s_pRegistry
        // carries the registry to it.
        AfxSetCommandActionsAccessor([]() -> ICommandActions* { return s_pRegistry; });
        for (const UINT nID : kShortcutCommands) {
            // The predicate accepts a main frame as the target and nothing else. The handler
            // copies nID, so each entry records its own number, and holds this, which outlives the
            // registry's use because m_registry is a member.
            m_registry.RegisterCommand(
                nID, kActionTargetMainFrame, [](CObject* target) { return dynamic_cast<CMainFrame*>(target) != nullptr; },
                [this, nID](CObject*) { m_commands.push_back(nID); });
        }
        // Comes after the accessor and the registrations, so that the frame finds this registry
        // and its actions when its menus are built.
        MainFrameFixture::SetUp();
        m_pFrame->SetMenuBar(kScoreMenuBar);
    }
    void TearDown() override
    {
        // The frame goes first, while the accessor still leads to a live registry; after that the
        // accessor and the static pointer are put back.
        MainFrameFixture::TearDown();
        AfxSetCommandActionsAccessor(m_savedAccessor);
        s_pRegistry = nullptr;
    }

    static void Activate(QWidget* pWindow)
    {
        pWindow->show();
        pWindow->activateWindow();
        QApplication::setActiveWindow(pWindow);
        QCoreApplication::processEvents();
        // A failed ASSERT leaves this helper but not the calling test, which would then go on with
        // another window active.
        ASSERT_EQ(QApplication::activeWindow(), pWindow);
    }

    // The commands that pressing the key in the active window ran.
    std::vector<UINT> Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Emptied on each call, so the result holds what this one key ran: one entry for a bound
        // key, none for an unbound one.
        m_commands.clear();
        QTest::keyClick(QApplication::activeWindow(), key, modifiers);
        return m_commands;
    }

    static CActionRegistry* s_pRegistry;
    CommandActionsAccessor m_savedAccessor = nullptr;
    CActionRegistry m_registry;
    std::vector<UINT> m_commands;
};

CActionRegistry* AssignDefaultShortcutsTest::s_pRegistry = nullptr;

TEST_F(AssignDefaultShortcutsTest, KeysOfBothTablesReachTheirCommands)
{
    AssignDefaultShortcuts(m_registry);
    Activate(m_pFrame);
    // An empty command list means that the key must run nothing. Modifiers are part of the match:
    // Backspace alone runs 57632, with Alt it runs Undo.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<UINT> commands;
    } cases[] = {
        {Qt::Key_Q, Qt::ControlModifier, {kExitCommand}},
        {Qt::Key_N, Qt::ControlModifier, {57600}}, // in a sub-menu of File
        {Qt::Key_S, Qt::ControlModifier, {57603}},
        {Qt::Key_Z, Qt::ControlModifier, {kUndoCommand}},
        {Qt::Key_Backspace, Qt::AltModifier, {kUndoCommand}},
        {Qt::Key_Y, Qt::ControlModifier, {57644}},
        {Qt::Key_Delete, Qt::NoModifier, {57632}},
        {Qt::Key_Backspace, Qt::NoModifier, {57632}},
        {Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, {32899}},
        {Qt::Key_Z, Qt::ShiftModifier, {375}},
        {Qt::Key_F, Qt::ControlModifier, {64780}},
        {Qt::Key_1, Qt::NoModifier, {16401}},
        {Qt::Key_9, Qt::NoModifier, {16400}},
        {Qt::Key_B, Qt::NoModifier, {kBeamNotesCommand}},
        {Qt::Key_O, Qt::NoModifier, {32855}},
        {Qt::Key_A, Qt::ShiftModifier, {63545}},
        {Qt::Key_3, Qt::ControlModifier, {16416}},
        {Qt::Key_6, Qt::ShiftModifier, {16428}},
        {Qt::Key_F1, Qt::NoModifier, {64766}}, // a palette command, not help
        {Qt::Key_F12, Qt::NoModifier, {64761}},
        {Qt::Key_H, Qt::ShiftModifier, {33207}},
        {Qt::Key_L, Qt::ControlModifier, {}}, // Part Linking has no action
        {Qt::Key_2, Qt::NoModifier, {}},      // nor has Note 1/2
    };
    // Comparing whole vectors also catches a key that runs two commands or the same one twice.
    for (const auto& c : cases)
        EXPECT_EQ(Press(c.key, c.modifiers), c.commands) << QKeySequence(c.key | c.modifiers).toString().toStdString();
}

TEST_F(AssignDefaultShortcutsTest, UndoHasBothKeysAndItsMenuItemShowsTheFirst)
{
    AssignDefaultShortcuts(m_registry);
    OVQtAction* undo = m_registry.FindAction(kUndoCommand);
    ASSERT_NE(undo, nullptr);
    // The order counts, since QAction::shortcut() gives the first key of the list and the menu
    // item shows that one.
    EXPECT_EQ(undo->shortcuts(), (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z")),
                                                        QKeySequence(QStringLiteral("Alt+Backspace"))}));
    EXPECT_EQ(undo->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Z"));
    // Index 1 is the second menu of the score menu bar, the one that must hold the very action
    // object of the registry.
    QMenu* edit = m_pFrame->menuBar()->actions().at(1)->menu();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->actions().contains(undo));
}

TEST_F(AssignDefaultShortcutsTest, WindowShortcutsWorkWhileADialogOfTheProgramIsActive)
{
    AssignDefaultShortcuts(m_registry);
    m_pFrame->show();
    // The dialog is a child of the frame and takes the activation from it. A Qt window shortcut
    // normally needs its own window to be active, so the key pressed here has to be carried over
    // to the frame's commands.
    QDialog dialog(m_pFrame);
    Activate(&dialog);
    EXPECT_EQ(Press(Qt::Key_B), std::vector<UINT>{kBeamNotesCommand});
}

TEST_F(AssignDefaultShortcutsTest, KeysWithoutActionMakeNoShortcut)
{
    AssignDefaultShortcuts(m_registry);
    QStringList keys;
    // findChildren searches the whole tree below the frame, so a shortcut hung on a nested widget
    // is found too. "B" shows that the search sees the assigned keys, which gives the missing "2"
    // its meaning.
    for (const QShortcut* shortcut : m_pFrame->findChildren<QShortcut*>())
        keys.append(shortcut->key().toString());
    EXPECT_TRUE(keys.contains(QStringLiteral("B")));
    EXPECT_FALSE(keys.contains(QStringLiteral("2")));
    EXPECT_EQ(m_registry.ShortcutToAction(16402, QKeySequence(QStringLiteral("2"))), nullptr);
    EXPECT_EQ(m_registry.FindAction(16402), nullptr);
}

TEST_F(AssignDefaultShortcutsTest, ATranslationMovesAKey)
{
    CKeyTranslator translator;
    QCoreApplication::installTranslator(&translator);
    AssignDefaultShortcuts(m_registry);
    // The key text is looked up during the assignment, so the translator can go before the keys
    // are pressed and "Ctrl+K" stays.
    QCoreApplication::removeTranslator(&translator);
    Activate(m_pFrame);
    EXPECT_EQ(Press(Qt::Key_K, Qt::ControlModifier), std::vector<UINT>{kExitCommand});
    // The key is moved, not added: the source key must no longer reach Exit.
    EXPECT_TRUE(Press(Qt::Key_Q, Qt::ControlModifier).empty());
}

} // namespace
} // namespace ov
