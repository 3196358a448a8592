// The instruments of a staff's four voices: made in the document's list or
// of no list, the percussion staff's shared instrument, replacing a voice's
// instrument, the voice instrument's name, and the voice blocks of a score
// that goes through a save and a load with the document's instruments.

#include "Score/Staves/Staff.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Instruments/MidiInstrumentList.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/InstrumentTemplateList.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ov {
namespace {

using test::FakeScoreDocument;

// The reader works on a pointer into the vector, so the bytes have to outlive this call's reader;
// they do, as the caller owns them. The document given here is the one whose instrument list the
// loaded voices may join.
bool StaffInstrumentsLoad(CScore& score, const std::vector<BYTE>& bytes, IScoreDocument& document)
{
    CENFReader reader(bytes.data(), static_cast<int>(bytes.size()), &document);
    return score.Load(&document, reader) != FALSE;
}

// A score of two staves and two columns whose document has an instrument
// list; template row 0 plays program 40 ("Violin").
class StaffInstrumentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The list has to be in the document before AddBuiltPart runs, because the staves make
        // their voices while the part is built and would otherwise make instruments of no list.
        document.instruments = &instruments;
        score.SetDocument(&document);
        CInstrumentTemplateList templates;
        TInstrumentTemplate row{};
        row.program = 40;
        templates.AppendTemplate(row);
        score.SetInstrumentTemplates(templates);
        CPart* part = test::AddBuiltPart(score, document, 2, 2);
        grid = part->GetSystemManager();
    }

    // A percussion clef in the first measure is enough to turn the staff into a percussion staff.
    // The ASSERT leaves only this helper, so a failed append is reported but the calling test goes
    // on.
    void MakePercussion(CStaff& staff)
    {
        auto* clef = new CClefChunk(static_cast<DWORD>(++document.idCounter));
        clef->SetKindDirect(CClefChunk::kPercussion);
        ASSERT_TRUE(staff.GetMeasure(0)->AppendChunk(*clef));
    }

    // Declared before the document and the score, so it is destroyed after both and outlives the
    // staves whose instruments it lists.
    CMidiInstrumentList instruments;
    FakeScoreDocument document;
    CScore score;
    CSystemManager* grid = nullptr;
};

// Checks both directions of the link: the staff finds the instrument by voice, and the instrument
// knows its list, staff and voice.
TEST_F(StaffInstrumentsTest, StavesTakeTheirVoicesFromTheDocumentList)
{
    // Two staves of four voices give 8. The count is read before any voice is asked for, so it
    // shows that building the part made them.
    EXPECT_EQ(instruments.GetCount(), 8);
    for (int row = 0; row < 2; ++row) {
        CStaff* staff = grid->GetStaff(row);
        for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
            CMidiInstrument* instrument = staff->GetVoiceInstrument(voice);
            ASSERT_NE(instrument, nullptr);
            EXPECT_EQ(instrument, staff->GetOwnVoiceInstrument(voice));
            EXPECT_EQ(instrument->GetList(), &instruments);
            EXPECT_EQ(instrument->GetStaff(), staff);
            EXPECT_EQ(instrument->GetVoice(), voice);
        }
    }
    // kVoiceCount is one past the last voice and -1 one before the first; both ends of the range
    // answer null.
    EXPECT_EQ(grid->GetStaff(0)->GetVoiceInstrument(CStaff::kVoiceCount), nullptr);
    EXPECT_EQ(grid->GetStaff(0)->GetVoiceInstrument(-1), nullptr);

    // This staff stands outside any score, so a voice asked for without a document has no list to
    // join. Voice 3 is asked for separately because voice 2 already has its instrument.
    CStaff loose(77);
    CMidiInstrument* own = loose.GetVoiceInstrument(2);
    ASSERT_NE(own, nullptr) << "a staff that reaches no document makes its own";
    EXPECT_EQ(own->GetList(), nullptr);
    FakeScoreDocument other;
    CMidiInstrumentList otherList;
    other.instruments = &otherList;
    CMidiInstrument* given = loose.GetVoiceInstrument(3, &other);
    EXPECT_EQ(given->GetList(), &otherList) << "the given document's list comes first";
}

TEST_F(StaffInstrumentsTest, PercussionStaffPlaysTheSharedInstrument)
{
    CStaff* staff = grid->GetStaff(1);
    MakePercussion(*staff);
    CMidiInstrument* percussion = instruments.GetPercussionInstrument();
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice)
        EXPECT_EQ(staff->GetVoiceInstrument(voice), percussion);
    // The template row says program 40, so 0 shows that the program comes from the shared
    // instrument and not from the template.
    EXPECT_EQ(staff->GetVoiceProgram(0), 0);
    EXPECT_NE(grid->GetStaff(0)->GetVoiceInstrument(0), percussion);

    // The staff looks the list up on each call and keeps no pointer to the shared instrument, so
    // clearing the document's list takes effect at once.
    document.instruments = nullptr;
    EXPECT_EQ(staff->GetVoiceInstrument(0), nullptr) << "no document list, no percussion instrument";
    EXPECT_EQ(staff->GetVoiceProgram(0), 0);
}

TEST_F(StaffInstrumentsTest, ReplacingAVoiceInstrumentRelinksBoth)
{
    CStaff* staff = grid->GetStaff(0);
    CMidiInstrument* listed = staff->GetOwnVoiceInstrument(1);
    // Made without a list, so the staff becomes its owner once it is set; the test never deletes
    // it.
    auto* replacement = new CMidiInstrument();
    staff->SetVoiceInstrument(replacement, 1);
    EXPECT_EQ(staff->GetOwnVoiceInstrument(1), replacement);
    EXPECT_EQ(replacement->GetStaff(), staff);
    EXPECT_EQ(replacement->GetVoice(), 1);
    EXPECT_EQ(listed->GetStaff(), nullptr) << "the listed one is unlinked and stays in its list";
    EXPECT_TRUE(instruments.Contains(*listed));

    // The staff owned the instrument of no list; the next one replaces it.
    staff->SetVoiceInstrument(listed, 1);
    // The replacement pointer is dead from here on, since the staff gave up the instrument it
    // owned. The listed one was only unlinked earlier, which is why it can be set again.
    EXPECT_EQ(staff->GetOwnVoiceInstrument(1), listed);
    EXPECT_EQ(listed->GetVoice(), 1);

    // An instrument that moves to another voice leaves its old slot.
    listed->SetStaff(staff, 3);
    // GetOwnVoiceInstrument reports the slot as it stands and makes nothing new, so the slot left
    // behind reads null.
    EXPECT_EQ(staff->GetOwnVoiceInstrument(1), nullptr);
    EXPECT_EQ(staff->GetOwnVoiceInstrument(3), listed);
}

// One program and name set with the name they must give. Programs count from 0, while the numbered
// names count from 1.
struct VoiceNameCase {
    int ownProgram; // 255: follow the template
    int nameSet;
    const char* name;
};

class StaffVoiceNameTest : public StaffInstrumentsTest, public testing::WithParamInterface<VoiceNameCase> {};

TEST_P(StaffVoiceNameTest, NamesTheProgramInTheScoresNameSet)
{
    // The name set is changed by writing the templates out, patching the bytes and reading them
    // back, so the test also passes through the stored form of the block.
    const VoiceNameCase& c = GetParam();
    CInstrumentTemplateList templates = score.GetInstrumentTemplates();
    CENFWriter writer;
    templates.WriteEnf(writer);
    // The instrument name set is the block's second 16-bit value.
    std::vector<BYTE> bytes = test::WrittenBytes(writer);
    // High byte first: name set 4 becomes 0x00 0x04 at offsets 2 and 3, behind the first 16-bit
    // value.
    bytes[2] = static_cast<BYTE>(c.nameSet >> 8);
    bytes[3] = static_cast<BYTE>(c.nameSet);
    const auto reader = test::ReaderOf(bytes, 586);
    templates.ReadEnf(*reader);
    // Proves that the patch hit the right field; otherwise a wrong name below could come from a
    // wrong offset.
    ASSERT_EQ(templates.GetInstrumentNameSet(), c.nameSet);
    score.SetInstrumentTemplates(templates);
    CStaff* staff = grid->GetStaff(0);
    // With 255 the voice has no program of its own and takes 40 from the template, so set 0 gives
    // "Violin" and set 4 gives " - 41 - ".
    staff->ApplyVoiceProgram(0, c.ownProgram);
    EXPECT_EQ(staff->GetVoiceInstrumentName(0), c.name);
}

// Sets 4 and 7 give numbers in place of names, program 60 becoming " - 61 - ". Program 0 appears
// in sets 0, 1 and 4 to show that the same program is named differently by each.
INSTANTIATE_TEST_SUITE_P(Names, StaffVoiceNameTest,
                         testing::Values(VoiceNameCase{ 255, 0, "Violin" }, VoiceNameCase{ 0, 0, "Grand Piano" },
                                         VoiceNameCase{ 127, 0, "Gun Shot" }, VoiceNameCase{ 0, 1, "Acou Piano 1" },
                                         VoiceNameCase{ 40, 2, "Violin" }, VoiceNameCase{ 0, 4, " - 1 - " },
                                         VoiceNameCase{ 255, 4, " - 41 - " }, VoiceNameCase{ 60, 7, " - 61 - " }));

TEST_F(StaffInstrumentsTest, VoiceSettingsSurviveASaveAndALoad)
{
    CStaff* staff = grid->GetStaff(0);
    CMidiInstrument* solo = staff->GetOwnVoiceInstrument(0);
    CMidiInstrument* sharing = staff->GetOwnVoiceInstrument(1);
    CMidiInstrument* apart = staff->GetOwnVoiceInstrument(2);
    // Both voices share device 1 and channel 3, while the third is put on channel 4, so a solo on
    // the first leaves the third outside it.
    for (CMidiInstrument* instrument : { solo, sharing }) {
        instrument->SetDevice(1);
        instrument->SetChannel(3);
    }
    apart->SetChannel(4);
    apart->SetProgram(12);
    apart->SetOwnTransposition(-7);
    apart->RestorePan(20, true);
    apart->SetLocked(true);
    solo->SetSolo(true);
    // These bytes serve three times: as input of the good load, as the reference for the second
    // save and, cut short, as input of the failing load.
    const std::vector<BYTE> first = test::SavedScoreBytes(score);

    CMidiInstrumentList loadedList;
    FakeScoreDocument loadedDocument;
    loadedDocument.instruments = &loadedList;
    CScore loaded;
    ASSERT_TRUE(StaffInstrumentsLoad(loaded, first, loadedDocument));
    EXPECT_EQ(loadedList.GetCount(), 8) << "the loaded voices joined the document's list";
    const CStaff* read = loaded.GetPart(0)->GetSystemManager()->GetStaff(0);
    const CMidiInstrument* readApart = read->GetOwnVoiceInstrument(2);
    ASSERT_NE(readApart, nullptr);
    EXPECT_EQ(readApart->GetList(), &loadedList);
    EXPECT_EQ(readApart->GetProgram(), 12);
    EXPECT_EQ(readApart->GetTransposition(), -7);
    EXPECT_EQ(readApart->GetPan(), 20);
    EXPECT_TRUE(readApart->IsLocked());
    EXPECT_TRUE(readApart->IsMuted()) << "it plays apart from the solo";
    // The solo is looked up through the new list, so this shows that the list knows of it and not
    // just the instrument.
    ASSERT_NE(loadedList.GetSoloInstrument(), nullptr);
    EXPECT_EQ(loadedList.GetSoloInstrument()->GetChannel(), 3);
    // Equal bytes catch any stored field that was lost or altered on the way and that the checks
    // above don't name.
    EXPECT_EQ(test::SavedScoreBytes(loaded), first);

    // A load that fails leaves the document's list as it was.
    std::vector<BYTE> broken = first;
    // Cutting three bytes off the end leaves the beginning whole, so the load gets some way before
    // it fails. A count of 0 then shows that no instrument made on the way stayed in the list.
    broken.resize(broken.size() - 3);
    CMidiInstrumentList untouched;
    FakeScoreDocument failing;
    failing.instruments = &untouched;
    CScore failed;
    EXPECT_FALSE(StaffInstrumentsLoad(failed, broken, failing));
    EXPECT_EQ(untouched.GetCount(), 0);
}

TEST_F(StaffInstrumentsTest, PercussionStaffStoresTheSharedInstrument)
{
    MakePercussion(*grid->GetStaff(1));
    // Program 33 goes to the staff's own voice, which a percussion staff doesn't play. Reading 0
    // back below shows that the shared instrument's settings were written in its place.
    grid->GetStaff(1)->GetOwnVoiceInstrument(0)->SetProgram(33);
    const std::vector<BYTE> bytes = test::SavedScoreBytes(score);
    // This document has no instrument list, so the loaded voices are read with
    // GetOwnVoiceInstrument; GetVoiceInstrument would look for a shared instrument that isn't
    // there.
    FakeScoreDocument plain;
    CScore loaded;
    ASSERT_TRUE(StaffInstrumentsLoad(loaded, bytes, plain));
    const CStaff* read = loaded.GetPart(0)->GetSystemManager()->GetStaff(1);
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
        ASSERT_NE(read->GetOwnVoiceInstrument(voice), nullptr);
        EXPECT_EQ(read->GetOwnVoiceInstrument(voice)->GetOwnProgram(), 0) << "the percussion instrument's program";
        EXPECT_EQ(read->GetOwnVoiceInstrument(voice)->GetOwnTransposition(), 0);
    }
}

} // namespace
} // namespace ov
