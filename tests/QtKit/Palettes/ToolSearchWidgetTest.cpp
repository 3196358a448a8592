/*
 * Drives the tool search widget with a small item model and checks its line edit, its completer
 * and what happens when an entry is chosen. The fixture fills the model with three entries that
 * carry a numeric command id and two that do not, and the tests refer to them by row. Completion
 * tests set text and read the completer's results, while the choice test calls the activation slot
 * directly and counts the command's action and the widget's signal separately.
 */
#include "QtKit/Palettes/ToolSearchWidget.h"

#include "Mac/MacMFC/Input/FakeCommandActions.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCompleter>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace ov {
namespace {

// A model of tools as the tool search lists them: prompt, search name and
// command id.
void AddTool(QStandardItemModel& model, const char* prompt, const char* name, const QVariant& nID)
{
    // The model takes ownership of the item in appendRow, so nothing here deletes it.
    auto* item = new QStandardItem(QString::fromUtf8(prompt));
    item->setData(QString::fromUtf8(name), CToolSearchWidget::kSearchNameRole);
    item->setData(nID, CToolSearchWidget::kCommandIdRole);
    model.appendRow(item);
}

// Row numbers follow the order of the AddTool calls, so inserting an entry shifts the indexes used
// in the choice test.
class ToolSearchWidgetTest : public testing::Test {
protected:
    ToolSearchWidgetTest()
    {
        AddTool(m_model, "Sharp", "palette accidental sharp", 16416);
        AddTool(m_model, "Flat", "palette accidental flat", 16418);
        AddTool(m_model, "Key signature", "palette signature key sharp 1", 16483);
        // This row and the next give the two ways to lack a command id: an invalid variant, and a
        // string that does not convert to a number.
        AddTool(m_model, "Broken", "palette broken entry", QVariant());
        AddTool(m_model, "Named", "palette named entry", QStringLiteral("no number"));
    }

    // Looks the child up by object name and returns null if the form has no such line edit, hence
    // the ASSERT_NE in the first test.
    QLineEdit* LineEdit() { return m_widget.findChild<QLineEdit*>(QStringLiteral("lineEdit")); }

    // Declared before the widget, so it is destroyed after the widget that refers to it.
    QStandardItemModel m_model;
    CToolSearchWidget m_widget;
};

TEST_F(ToolSearchWidgetTest, FormHoldsTheLineEdit)
{
    ASSERT_NE(LineEdit(), nullptr);
    EXPECT_EQ(m_widget.objectName(), QStringLiteral("CToolSearchWidget"));
    EXPECT_EQ(m_widget.focusProxy(), LineEdit());
    EXPECT_TRUE(LineEdit()->isClearButtonEnabled());
    EXPECT_EQ(LineEdit()->placeholderText(), QStringLiteral("Tool Search"));
    EXPECT_EQ(m_widget.GetCompleter(), nullptr);
}

TEST_F(ToolSearchWidgetTest, TextIsSetReadAndSelected)
{
    m_widget.SetText(QStringLiteral("Kreuz ♯"));
    EXPECT_EQ(m_widget.GetText(), QStringLiteral("Kreuz ♯"));
    m_widget.SelectAll();
    EXPECT_EQ(LineEdit()->selectedText(), QStringLiteral("Kreuz ♯"));
}

TEST_F(ToolSearchWidgetTest, CompletesAnywhereInTheNameInAnyCase)
{
    m_widget.SetModel(&m_model);
    QCompleter* completer = m_widget.GetCompleter();
    ASSERT_NE(completer, nullptr);
    EXPECT_EQ(completer->widget(), LineEdit());
    // The upper-case text matches "palette accidental sharp" and "palette signature key sharp 1",
    // in the middle of the name both times.
    m_widget.SetText(QStringLiteral("SHARP"));
    EXPECT_EQ(completer->completionPrefix(), QStringLiteral("SHARP"));
    ASSERT_EQ(completer->completionCount(), 2);
    // Matching uses the search name, but the completion shows the prompt: "Key signature" is found
    // although its prompt lacks the word.
    EXPECT_EQ(completer->completionModel()->index(0, 0).data().toString(), QStringLiteral("Sharp"));
    EXPECT_EQ(completer->completionModel()->index(1, 0).data().toString(), QStringLiteral("Key signature"));
}

TEST_F(ToolSearchWidgetTest, LaterModelKeepsTheCompleter)
{
    m_widget.SetModel(&m_model);
    QCompleter* completer = m_widget.GetCompleter();
    QStandardItemModel other;
    m_widget.SetModel(&other);
    EXPECT_EQ(m_widget.GetCompleter(), completer);
    EXPECT_EQ(completer->model(), &other);
}

TEST_F(ToolSearchWidgetTest, ChoosingAnEntryRunsItsCommand)
{
    FakeCommandActions actions;
    int triggered = 0;
    // Only 16418, the id in row 1, gets an action, so choosing row 0 later raises the signal count
    // but not the trigger count.
    QObject::connect(actions.Add(16418), &QAction::triggered, [&triggered] { ++triggered; });
    m_widget.SetModel(&m_model);
    int activated = 0;
    QObject::connect(&m_widget, &CToolSearchWidget::Activated, [&activated] { ++activated; });

    m_widget.SetText(QStringLiteral("flat"));
    m_widget.OnCompleterActivated(m_model.index(1, 0));
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(m_widget.GetText(), QStringLiteral("flat")) << "the text stays";

    // A command without action still counts as a choice.
    m_widget.OnCompleterActivated(m_model.index(0, 0));
    EXPECT_EQ(activated, 2);
    // Entries without a command id are no choice.
    m_widget.OnCompleterActivated(m_model.index(3, 0));
    m_widget.OnCompleterActivated(m_model.index(4, 0));
    m_widget.OnCompleterActivated(QModelIndex());
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(triggered, 1);
}

} // namespace
} // namespace ov
