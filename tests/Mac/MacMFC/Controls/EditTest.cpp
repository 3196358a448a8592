/*
 * Checks the edit control against its QLineEdit: alignment, selection, text limit and undo. Tests
 * create their own CEdit through the fixture's helper, act through it and look at the line edit,
 * or type into the line edit and ask the control. Some end with an edit that has no widget, whose
 * calls must be harmless.
 */
#include "Mac/MacMFC/Controls/Edit.h"

#include "Mac/MacMFC/Controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>

namespace ov {
namespace {

using test::ControlTest;
using test::SignalCounter;

class EditTest : public ControlTest {
protected:
    // Returns null when creation fails or the widget is no line edit, so callers assert on the
    // result before using it.
    QLineEdit* CreateEdit(CEdit& edit, DWORD style, const char* text = "")
    {
        if (!edit.Create(style, Bounds(), &m_parent, 400))
            return nullptr;
        edit.SetWindowText(text);
        return qobject_cast<QLineEdit*>(edit.GetSafeHwnd());
    }
};

TEST_F(EditTest, CreateAlignsByStyle)
{
    const struct {
        DWORD style;
        Qt::Alignment horizontal;
    } cases[] = {
        {ES_LEFT, Qt::AlignLeft}, {ES_CENTER, Qt::AlignHCenter}, {ES_RIGHT, Qt::AlignRight},
    };
    for (const auto& entry : cases) {
        CEdit edit;
        QLineEdit* lineEdit = CreateEdit(edit, entry.style);
        ASSERT_NE(lineEdit, nullptr);
        // The mask drops the vertical bits, which a line edit also carries and which would spoil
        // the comparison.
        EXPECT_EQ(lineEdit->alignment() & Qt::AlignHorizontal_Mask, entry.horizontal) << entry.style;
        EXPECT_EQ(edit.GetKindTag(), kKindEdit);
        EXPECT_EQ(lineEdit->geometry(), Bounds().ToQRect());
    }
}

TEST_F(EditTest, SetSelSelectsSilently)
{
    CEdit edit;
    QLineEdit* lineEdit = CreateEdit(edit, ES_LEFT, "Grüße!");
    ASSERT_NE(lineEdit, nullptr);
    const SignalCounter selection(lineEdit, &QLineEdit::selectionChanged);
    const struct {
        int start;
        int end;
        QString selected;
    } cases[] = {
        {0, -1, QStringLiteral("Grüße!")}, {-1, 0, QString()}, {1, 3, QStringLiteral("rü")},
        {2, 99, QStringLiteral("üße!")},  {-1, 4, QString()}, {4, 2, QString()},
    };
    // The end is exclusive and positions count characters, not UTF-8 bytes: 1 to 3 picks "rü". An
    // end of 99 stops at the end of the text. The cases share one edit, so those expecting an
    // empty string also show that the previous selection was removed.
    for (const auto& entry : cases) {
        edit.SetSel(entry.start, entry.end);
        EXPECT_EQ(lineEdit->selectedText(), entry.selected) << entry.start << "," << entry.end;
    }
    EXPECT_EQ(selection.Count(), 0);

    CEdit unbound;
    unbound.SetSel(0, -1);
}

TEST_F(EditTest, LimitTextZeroKeepsTheText)
{
    CEdit edit;
    QLineEdit* lineEdit = CreateEdit(edit, ES_LEFT, "abcdefgh");
    ASSERT_NE(lineEdit, nullptr);
    // A QLineEdit with a maximum length of 0 would cut its text to nothing, so 0 can't be passed
    // on to it as it stands.
    edit.SetLimitText(0);
    EXPECT_EQ(lineEdit->text(), QStringLiteral("abcdefgh"));
    edit.SetLimitText(100000);
    EXPECT_EQ(lineEdit->maxLength(), 100000);
    edit.SetLimitText(3);
    EXPECT_EQ(lineEdit->maxLength(), 3);
}

TEST_F(EditTest, UndoFollowsTheLineEdit)
{
    CEdit edit;
    QLineEdit* lineEdit = CreateEdit(edit, ES_LEFT);
    ASSERT_NE(lineEdit, nullptr);
    EXPECT_FALSE(edit.CanUndo());
    // insert() is recorded as an edit that can be undone, unlike the text CreateEdit has set.
    lineEdit->insert(QStringLiteral("typed"));
    EXPECT_TRUE(edit.CanUndo());
    EXPECT_TRUE(edit.Undo());
    EXPECT_EQ(lineEdit->text(), QString());
    lineEdit->insert(QStringLiteral("typed"));
    lineEdit->setSelection(1, 2);
    // Setting a line edit's text anew clears its undo history but also its selection, so a
    // selection is made first to see that it survives.
    edit.EmptyUndoBuffer();
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_EQ(lineEdit->text(), QStringLiteral("typed")) << "the text stays";
    EXPECT_EQ(lineEdit->selectedText(), QStringLiteral("yp")) << "and the selection";

    CEdit unbound;
    EXPECT_FALSE(unbound.CanUndo());
    EXPECT_FALSE(unbound.Undo());
}

} // namespace
} // namespace ov
