// The Expression dialog and its glossary: the resource's sections, the
// reader's line rules, the language a text opens on, the definition of the
// text typed in any case, the language kept across openings; run by the
// page view it inserts an expression as one step and changes nothing on an
// empty text or Cancel.

#include "Dialogs/Notation/ExpressionDlg.h"

#include "Dialogs/ProgramDialogsFixture.h"
#include "Score/Chunks/Marks/ExpressionChunk.h"

#include <QtCore/QByteArray>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace ov {
namespace {

using test::ModalDriver;
using test::ProgramDialogsFixture;

// What the open dialog shows.
struct SExpressionShown {
    std::string text;
    std::string definition;
    // Index of the checked radio button; -1 remains if none is checked, which matches no expected
    // language.
    int language = -1;
    int terms = 0;
};

// Can be called repeatedly within one step, so a test can compare the dialog before and after an
// action. The radio index doubles as the language number: radio1 is 0 and radio4 is 3, the
// numbering of SExpressionEntry::language.
SExpressionShown ReadExpressionDialog(QWidget* modal)
{
    SExpressionShown opened;
    auto* combo = ProgramDialogsFixture::Child<QComboBox>(modal, "combo1");
    opened.text = combo->currentText().toStdString();
    // The list holds the terms of the language shown, so its length reveals which section is
    // loaded, such as 145 for language 0 or 66 for language 1.
    opened.terms = combo->count();
    opened.definition = ProgramDialogsFixture::Child<QLabel>(modal, "definition")->text().toStdString();
    const char* radios[] = { "radio1", "radio2", "radio3", "radio4" };
    for (int index = 0; index < 4; ++index) {
        if (ProgramDialogsFixture::Child<QRadioButton>(modal, radios[index])->isChecked())
            opened.language = index;
    }
    return opened;
}

// Runs the program's dialog on the text with the step; OK's answer.
bool RunExpressionDialog(CString& text, const std::function<void(QWidget*)>& step)
{
    // Unlike a helper that presses OK itself, this leaves closing to the step: it must end with Ok
    // or Cancel, or the Expression call would not return.
    ModalDriver driver({ step });
    const bool ok = GetScoreDialogs().Expression(nullptr, text);
    EXPECT_TRUE(driver.Finished());
    return ok;
}

TEST(ExpressionDlgTest, TheResourceHoldsTheFourSections)
{
    CExpressionGlossary glossary;
    glossary.Load(CExpressionGlossary::kResourcePath);
    // Indexed by language. at() throws for anything outside 0 to 3, and a negative number becomes
    // a huge index after the cast, so a bad language fails the test instead of writing past the
    // array.
    std::array<int, 4> counts{};
    std::array<int, 4> defined{};
    for (const SExpressionEntry& entry : glossary.GetEntries()) {
        ++counts.at(static_cast<std::size_t>(entry.language));
        if (!entry.definition.IsEmpty())
            ++defined.at(static_cast<std::size_t>(entry.language));
    }
    EXPECT_EQ(counts, (std::array<int, 4>{ 145, 66, 28, 212 }));
    // The first three numbers equal the counts above, so each of those entries has a definition;
    // the fourth section lists terms alone.
    EXPECT_EQ(defined, (std::array<int, 4>{ 145, 66, 28, 0 }));
    const struct {
        const char* term;
        int language;
        const char* definition;
    } rows[] = {
        { "a", 0, "for, at, in, etc." },
        { "a capella", 0, "for choral music without accompaniment" },
        { "accelerando (accel.)", 0, "gradually getting faster" },
        { "aber", 1, "but" },
        { "bewegt", 1, "agitated" },
        { "bien", 2, "very, well" },
        { "doux", 2, "soft, light" },
        { "a little", 3, "" },
        { "again", 3, "" },
        { "always", 3, "" },
        { "sombre", 0, "dark, gloomy" },
        { "d\xc3\xa4mpfer", 1, "mute" },
    };
    for (const auto& row : rows) {
        const SExpressionEntry* entry = glossary.Find(row.term);
        // Stops before a null entry is used, and names the missing term.
        ASSERT_NE(entry, nullptr) << row.term;
        EXPECT_EQ(entry->language, row.language) << row.term;
        EXPECT_EQ(entry->definition.ToStdString(), std::string(row.definition)) << row.term;
    }
    // Find returns a single entry, so duplicates have to be counted by hand. The term occurs
    // twice, and loading must not merge the two.
    int held = 0;
    for (const SExpressionEntry& entry : glossary.GetEntries())
        held += entry.term == "held, sustained" ? 1 : 0;
    EXPECT_EQ(held, 2);
}

TEST(ExpressionDlgTest, TheReaderSkipsShortLinesAndKeepsUnknownSections)
{
    CExpressionGlossary glossary;
    // "lento" comes before any header and gets language 0. The blank line and " abc " give no
    // entry. "@Klingon" is unknown, so "noch" keeps German's 1. A line without a bar becomes a
    // definition with an empty term. "@ENGLISH" matches in capitals and with its carriage return,
    // and "fast|" is kept with no definition. That makes five entries.
    glossary.Read(QByteArray("lento|slow\n  \n abc \n@German\nsehr|very\n@Klingon\nnoch|still\n"
                             "just a definition\n@ENGLISH\r\nfast|\n"));
    const auto& entries = glossary.GetEntries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].language, 0) << "before the first header";
    EXPECT_EQ(entries[1].language, 1);
    EXPECT_EQ(entries[2].language, 1) << "an unknown header keeps the language";
    EXPECT_EQ(entries[3].term.ToStdString(), "");
    EXPECT_EQ(entries[3].definition.ToStdString(), "just a definition");
    EXPECT_EQ(entries[4].language, 3);
    EXPECT_EQ(entries[4].term.ToStdString(), "fast");
    // Latin-1 bytes become UTF-8.
    glossary.Read(QByteArray("\xe9" "clatant|bright\n"));
    // One entry, not six: a second Read replaces what the first one left.
    ASSERT_EQ(glossary.GetEntries().size(), 1u);
    // The literal is split because "c" is a hexadecimal digit and would otherwise be taken into
    // the escape before it.
    EXPECT_EQ(glossary.GetEntries()[0].term.ToStdString(), "\xc3\xa9" "clatant");
}

TEST(ExpressionDlgTest, OpeningLookingUpAndSwitchingLanguages)
{
    // The language is shared by successive dialogs. Setting it to 2 first means that opening on 0
    // can only come from the text "sombre".
    CExpressionDlg::SetLanguage(2);
    CString text("sombre");
    SExpressionShown opened;
    SExpressionShown typed;
    SExpressionShown english;
    SExpressionShown german;
    EXPECT_TRUE(RunExpressionDialog(text, [&](QWidget* modal) {
        opened = ReadExpressionDialog(modal);
        // Setting the line edit stands for typing. "DOLCE" must find its definition regardless of
        // case and without the text being rewritten.
        ProgramDialogsFixture::Child<QComboBox>(modal, "combo1")->lineEdit()->setText("DOLCE");
        typed = ReadExpressionDialog(modal);
        // The list changes to 66 terms while "DOLCE" keeps its definition, so the lookup isn't
        // limited to the language being shown.
        ProgramDialogsFixture::Tick(modal, "radio2");
        german = ReadExpressionDialog(modal);
        ProgramDialogsFixture::Tick(modal, "radio1");
        // This text is no glossary term, so the definition has to become empty and the switch to
        // the fourth language must leave the words alone.
        ProgramDialogsFixture::Child<QComboBox>(modal, "combo1")->lineEdit()->setText("con molto brio");
        ProgramDialogsFixture::Tick(modal, "radio4");
        english = ReadExpressionDialog(modal);
        ProgramDialogsFixture::Ok(modal);
    }));
    EXPECT_EQ(opened.language, 0) << "the first entry is the Italian one";
    EXPECT_EQ(opened.text, "sombre");
    EXPECT_EQ(opened.definition, "dark, gloomy");
    EXPECT_EQ(opened.terms, 145);
    EXPECT_EQ(typed.definition, "sweetly, softly");
    EXPECT_EQ(german.terms, 66);
    EXPECT_EQ(german.text, "DOLCE") << "a glossary term typed in capitals stays as typed";
    EXPECT_EQ(german.definition, "sweetly, softly");
    EXPECT_EQ(english.terms, 212);
    EXPECT_EQ(english.text, "con molto brio") << "the text stays";
    EXPECT_EQ(english.definition, "");
    EXPECT_EQ(text.ToStdString(), "con molto brio");

    // English stays chosen; an English term shows no definition.
    CString empty;
    SExpressionShown next;
    EXPECT_FALSE(RunExpressionDialog(empty, [&](QWidget* modal) {
        next = ReadExpressionDialog(modal);
        // Picks the second term of the kept language's list. Just the definition and text are read
        // again, so next.language still tells what the dialog opened on.
        ProgramDialogsFixture::Child<QComboBox>(modal, "combo1")->setCurrentIndex(1);
        next.definition = ReadExpressionDialog(modal).definition;
        next.text = ReadExpressionDialog(modal).text;
        ProgramDialogsFixture::Cancel(modal);
    }));
    EXPECT_EQ(next.language, 3);
    EXPECT_EQ(next.text, "again");
    EXPECT_EQ(next.definition, "");
    // The chosen language outlives the dialog, so it is put to 0 here rather than left at 3 for
    // the tests that follow.
    CExpressionDlg::SetLanguage(0);
}

// Gives the page view tests a suite of their own; GoogleTest doesn't allow TEST and TEST_F to
// share one suite name.
class ExpressionDlgViewTest : public ProgramDialogsFixture {};

TEST_F(ExpressionDlgViewTest, TheToolInsertsOneExpressionAndEmptyOrCancelChangeNothing)
{
    const std::vector<BYTE> saved = test::SavedScoreBytes(score);
    const int undoCount = history.GetUndoCount();
    const CPoint point = At(XIn(1, 500), 0x800C | kOwn);
    // Selects the tool anew for each click and clears it afterwards, so the three runs start
    // alike. The driver is set up before Click, because the click opens the dialog and returns
    // after it has closed.
    const auto clickWith = [&](const std::function<void(QWidget*)>& step) {
        GetPaletteManager().ClearTools(true);
        Check(16563);
        ModalDriver driver({ step });
        Click(point);
        EXPECT_TRUE(driver.Finished());
        GetPaletteManager().ClearTools(true);
    };
    // Two ways of inserting nothing: Cancel, then OK with the text still empty. Both are checked
    // together against the same undo count and bytes.
    clickWith([](QWidget* modal) { Cancel(modal); });
    clickWith([](QWidget* modal) { Ok(modal); });
    EXPECT_EQ(history.GetUndoCount(), undoCount);
    EXPECT_EQ(test::SavedScoreBytes(score), saved);

    clickWith([](QWidget* modal) {
        Child<QComboBox>(modal, "combo1")->lineEdit()->setText("con brio");
        Ok(modal);
    });
    ASSERT_EQ(history.GetUndoCount(), undoCount + 1);
    EXPECT_EQ(history.GetCurrent()->GetNameId(), 44189u);
    int found = 0;
    // Searches three measures and counts matches, so the test doesn't depend on which measure
    // takes the expression but still notices a second copy.
    for (int column = 0; column < 3; ++column) {
        for (CScoreObject* object : Measure(column)->GetChunks()) {
            if (auto* expression = dynamic_cast<CExpressionChunk*>(object))
                found += expression->GetUncommonName() == "con brio" ? 1 : 0;
        }
    }
    EXPECT_EQ(found, 1);
    history.Undo();
    part->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(score), saved);
}

} // namespace
} // namespace ov
