// The Midi page on the program's option set: a fresh profile's instrument
// defaults and channel colours, the template names of the language the
// program started in, and a channel colour chosen and stored by OK.

#include "Dialogs/Properties/OVQtPropertiesMidiPage.h"

#include "Dialogs/SettingsPageFixture.h"
#include "Mac/MacMFC/App/StartupData.h"

#include <gtest/gtest.h>

#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>

namespace ov {
namespace midi_page_test {

// Reads and edits the instrument combos and channel colours by walking consecutive control ids
// from a first id. ReadPage collects both lists and cancels, while the storing test passes through
// the nested colour dialog and ends with OK. The language code is global state shared with other
// tests, so the fixture saves it on construction and puts it back in TearDown.
constexpr UINT kFirstInstrument = 1872;
constexpr UINT kFirstChannel = 1284;
// Added to a channel's id to get the id of its colour swatch: channel 5 has button 1288 and swatch
// 1288 + 16384 = 17672. The bare id belongs to the button and to the stored colour.
constexpr UINT kSwatch = 0x4000;
constexpr UINT kChannel5 = kFirstChannel + 4;

class OVQtPropertiesMidiPageTest : public test::SettingsPageTest {
protected:
    // Runs even when a test stops at a failed ASSERT, so a German run cannot leak its language
    // into the next test.
    void TearDown() override
    {
        AfxLanguageCode() = m_language;
        test::SettingsPageTest::TearDown();
    }

    // The ten instrument combos' texts and the sixteen swatches' colours.
    void ReadPage(QStringList& instruments, QStringList& colours)
    {
        // Entries are appended in id order, so the caller passes empty lists and position 0 is the
        // first instrument or channel.
        RunProgramPreferences({[&](QWidget* modal) {
                                  for (UINT id = kFirstInstrument; id < kFirstInstrument + 10; ++id)
                                      instruments << Control<QComboBox>(modal, id)->currentText();
                                  for (UINT id = kFirstChannel; id < kFirstChannel + 16; ++id)
                                      colours << Control<QFrame>(modal, id + kSwatch)
                                                     ->palette()
                                                     .color(QPalette::Window)
                                                     .name();
                                  BoxButton(modal, QDialogButtonBox::Cancel)->click();
                              }},
                              OVQtPropertiesMidiPage::kPageId);
    }

    // Initialised while the fixture is constructed, before a test body can change the language.
    CString m_language = AfxLanguageCode();
};

TEST_F(OVQtPropertiesMidiPageTest, AFreshProfileShowsTheDefaults)
{
    QStringList instruments, colours;
    ReadPage(instruments, colours);
    EXPECT_EQ(instruments, QStringList({"Nylon Guitar", "PianoR", "PianoL", "Oboe", "PianoR", "PianoL",
                                        "Womens Voices", "Mens Voices", "PianoR", "PianoL"}));
    EXPECT_EQ(colours, QStringList({"#000000", "#ff0000", "#00ff00", "#0000ff", "#00ffff", "#ff00ff", "#ffff00",
                                    "#ff8000", "#808080", "#800000", "#008000", "#000080", "#008080", "#800080",
                                    "#808000", "#c0c0c0"}));
}

TEST_F(OVQtPropertiesMidiPageTest, StartedInGermanTheCombosListGermanNames)
{
    // Set before ReadPage opens the dialog, so the template names are loaded in this language.
    AfxLanguageCode() = "ger";
    QStringList instruments, colours;
    ReadPage(instruments, colours);
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(instruments.size(), 10);
    EXPECT_EQ(instruments[0], QStringLiteral("Nylon-Gitarre"));
    EXPECT_EQ(instruments[6], QStringLiteral("Frauenstimmen"));
    // The name has a non-ASCII letter, so its bytes are decoded explicitly as UTF-8.
    EXPECT_EQ(instruments[7], QString::fromUtf8("Männerstimmen"));
}

// The steps follow the modal windows in turn: the page, the colour dialog its button opens, then
// the page again once the colour is accepted.
TEST_F(OVQtPropertiesMidiPageTest, AChosenChannelColourAndInstrumentAreStoredByOk)
{
    QString shown;
    EXPECT_EQ(RunProgramPreferences(
                  {[](QWidget* modal) {
                       Control<QComboBox>(modal, kFirstInstrument)->setCurrentIndex(21);
                       Control<QPushButton>(modal, kChannel5)->click();
                   },
                   [](QWidget* modal) {
                       auto* dialog = qobject_cast<QColorDialog*>(modal);
                       // A failed ASSERT leaves this step only, not the whole test; it is allowed
                       // here because the lambda returns void.
                       ASSERT_NE(dialog, nullptr);
                       dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
                       static_cast<QDialog*>(dialog)->accept();
                   },
                   [&shown](QWidget* modal) {
                       // Read before OK, so it shows that the swatch follows the accepted colour
                       // at once.
                       shown = Control<QFrame>(modal, kChannel5 + kSwatch)->palette().color(QPalette::Window).name();
                       BoxButton(modal, QDialogButtonBox::Ok)->click();
                   }},
                  OVQtPropertiesMidiPage::kPageId),
              IDOK);
    EXPECT_EQ(shown, QStringLiteral("#123456"));
    // Red sits in the lowest byte: 0x12, 0x34 and 0x56 for red, green and blue become 0x563412,
    // while Qt's name for the same colour reads #123456.
    EXPECT_EQ(Options().GetDword(kChannel5), 0x563412u) << "0x00BBGGRR";
    EXPECT_EQ(Options().GetInt(kFirstInstrument), 21) << "the template's index";
}

} // namespace midi_page_test
} // namespace ov
