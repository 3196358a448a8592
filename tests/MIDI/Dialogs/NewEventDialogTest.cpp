// The Create New Event dialog: the kinds its mask offers, the subtypes of a
// control change and a meta event (on a score's fixed track and on any
// other), and what OK hands back.

#include "MIDI/Dialogs/NewEventDialog.h"

#include "MIDI/Events/MidiControlEvent.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

// Copies the texts in list order, so a comparison against a vector also checks the order and any
// repeated entry.
std::vector<std::string> Items(QComboBox* list)
{
    std::vector<std::string> items;
    for (int item = 0; item < list->count(); ++item)
        items.push_back(list->itemText(item).toStdString());
    return items;
}

// findChild searches by object name and gives null when no such combo box exists; the callers
// dereference the result unchecked, so a renamed widget crashes the test instead of failing it.
QComboBox* KindList(QWidget* modal)
{
    return modal->findChild<QComboBox*>(QStringLiteral("comboBoxEventType"));
}

QComboBox* SubtypeList(QWidget* modal)
{
    return modal->findChild<QComboBox*>(QStringLiteral("comboBoxEventSubtype"));
}

// In the dialog's own order and spelling, since the texts are compared exactly. "System Exclusive"
// stands twice, so choosing that entry by its text would reach only the first one.
const std::vector<std::string> kAllKinds = { "Note On",        "Control Change",   "System Exclusive",
                                             "System Exclusive", "Program Change", "Poly. key press.",
                                             "Channel Presure", "Pitch Bend Change", "Meta Event" };

// The full list for a track that is not fixed; "# Undefined" and "# End of Track" are left out,
// and the step below checks that neither is offered.
const std::vector<std::string> kNamedMetaTypes = {
    "# Number", "# Text",   "# Copyright",      "# Name",         "# Instrument",    "# Lyric",
    "# Marker", "# Cue Point", "# Program",     "# Device",       "# Channel Prefix", "# Port Prefix",
    "# Tempo",  "# SMPTE Offset", "# Time Signature", "# Key Signature", "# Sequencer Specyfic",
};

TEST(NewEventDialogTest, KindsAndSubtypesAsTheMaskAndTrackOffer)
{
    // One opening of the dialog: the inputs come first, then what the open dialog must show, and
    // last the status and subtype it must hold after OK.
    struct Case {
        const char* name;
        WORD mask;
        bool scoreModel;
        bool fixedTrack;
        // The kind chosen after opening; none: the one it opens on.
        const char* chosen;
        std::vector<std::string> kinds;
        std::string current;
        bool subtypesEnabled;
        std::vector<std::string> firstSubtypes;
        // 0 means the count is not checked, as for the control change, where just the first name
        // is pinned.
        std::size_t subtypeCount;
        // The MIDI status byte as a decimal: 144 is 0x90 (note on), 176 is 0xB0 (control change),
        // 192 is 0xC0 (program change) and 255 is 0xFF (meta event).
        int status;
        int subtype;
    };
    // In the fifth case 0x1ED sets bits 0, 2, 3, 5, 6, 7 and 8, seven bits for the seven kinds
    // expected; bits 1 and 4 are clear and both System Exclusive entries are missing. On the fixed
    // track the first meta type is the tempo, so OK gives 81, which is 0x51.
    const std::vector<Case> cases = {
        { "the full mask", 0x7FFF, false, false, nullptr, kAllKinds, "Note On", false, {}, 0, 144, 0 },
        { "a control change", 0x7FFF, false, false, "Control Change", kAllKinds, "Control Change", true,
          { "@ Bank" }, 0, 176, 0 },
        { "a program change", 0x7FFF, false, false, "Program Change", kAllKinds, "Program Change", false, {}, 0, 192,
          0 },
        { "a meta event on a score's fixed track", 0x8, true, true, nullptr, { "Meta Event" }, "Meta Event", true,
          { "# Tempo", "# Time Signature" }, 2, 255, 81 },
        { "a meta event on another track", 0x1ED, true, false, "Meta Event",
          { "Note On", "Control Change", "Program Change", "Poly. key press.", "Channel Presure", "Pitch Bend Change",
            "Meta Event" },
          "Meta Event", true, kNamedMetaTypes, kNamedMetaTypes.size(), 255, 0 },
        { "no kinds", 0, false, false, nullptr, {}, "", false, {}, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNewEventDialog dialog;
        // Note On is preset in each case, including those whose mask does not offer it: with mask
        // 0x8 the dialog must open on Meta Event instead, and with mask 0 the status must come
        // back as 0, not as 144.
        dialog.m_nStatus = 144;
        dialog.m_nKindMask = c.mask;
        dialog.m_bScoreModel = c.scoreModel;
        dialog.m_bFixedTrack = c.fixedTrack;
        // The step runs while DoModal is waiting, so the driver has to exist before that call.
        // Capturing by reference is fine because the case and the dialog outlive the modal loop.
        test::ModalDriver driver({ [&](QWidget* modal) {
            if (c.chosen != nullptr)
                KindList(modal)->setCurrentText(QString::fromLatin1(c.chosen));
            EXPECT_EQ(Items(KindList(modal)), c.kinds);
            EXPECT_EQ(KindList(modal)->currentText().toStdString(), c.current);
            EXPECT_EQ(SubtypeList(modal)->isEnabled(), c.subtypesEnabled);
            EXPECT_EQ(modal->findChild<QLabel*>(QStringLiteral("labelEventSubtype"))->isEnabled(), c.subtypesEnabled);
            const std::vector<std::string> subtypes = Items(SubtypeList(modal));
            EXPECT_GE(subtypes.size(), c.firstSubtypes.size());
            // The size check above does not stop the step when it fails, so the loop is also
            // bounded by the number of entries really found.
            for (std::size_t index = 0; index < c.firstSubtypes.size() && index < subtypes.size(); ++index)
                EXPECT_EQ(subtypes[index], c.firstSubtypes[index]);
            if (c.subtypeCount != 0) {
                EXPECT_EQ(subtypes.size(), c.subtypeCount);
            }
            for (const std::string& subtype : subtypes) {
                EXPECT_NE(subtype, "@ Undefined");
                EXPECT_NE(subtype, "# Undefined");
                EXPECT_NE(subtype, "# End of Track");
            }
            // Ends the modal loop; without a click on a button DoModal would not return.
            modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        } });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nStatus, c.status);
        EXPECT_EQ(dialog.m_nSubtype, c.subtype);
    }
}

TEST(NewEventDialogTest, OkHandsBackTheChosenController)
{
    CNewEventDialog dialog;
    // The name is taken from the code that names the controllers, so the test holds whatever text
    // controller 7 has. A text that is not in the list would leave the selection unchanged, and
    // the subtype check would then fail.
    const QString volume = CMidiControlEvent::GetControllerName(7).ToQString();
    test::ModalDriver driver({ [&volume](QWidget* modal) {
        KindList(modal)->setCurrentText(QStringLiteral("Control Change"));
        SubtypeList(modal)->setCurrentText(volume);
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    } });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nStatus, 176);
    EXPECT_EQ(dialog.m_nSubtype, 7);
}

TEST(NewEventDialogTest, CancelHandsBackNothing)
{
    // No member is set beforehand, so the zeros expected at the end are the values of a fresh
    // dialog. Had Cancel handed the choice over, the status would be 255.
    CNewEventDialog dialog;
    test::ModalDriver driver({ [](QWidget* modal) {
        KindList(modal)->setCurrentText(QStringLiteral("Meta Event"));
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    } });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_nStatus, 0);
    EXPECT_EQ(dialog.m_nSubtype, 0);
}

} // namespace
} // namespace ov
