// The 'staf' record: version gates of the voice blocks and the drum map, and
// values a file may not hold.

#include "Score/Staves/Staff.h"

#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace ov {
namespace {

using test::ByteBuilder;
using test::GridRecords;

// Reads the body into the staff; whether the reader stayed sound and the
// body ended where its record does.
bool ReadStaffRecord(CStaff& staff, WORD version, const std::vector<BYTE>& body, bool* atEnd = nullptr)
{
    // The 6 is the id the tests also give the staff they read into.
    return test::ReadRecordBody(staff, MakeKind("staf"), 6, version, body, atEnd);
}

// What a voice block stores of a voice's instrument (the defaults of a new
// instrument when the staff has none).
auto StaffVoiceFields(const CStaff& staff, int voice)
{
    // A staff without an instrument for the voice yields the same tuple as one whose instrument
    // holds the defaults, so the two compare equal after a round trip.
    static const CMidiInstrument kDefaults;
    const CMidiInstrument* instrument = staff.GetOwnVoiceInstrument(voice);
    const CMidiInstrument& i = instrument != nullptr ? *instrument : kDefaults;
    // The helpers below pick fields by index: 4 is the program, 6 the volume and 8 the pan. A
    // field added before one of these shifts its index, and the helper must change with it.
    return std::make_tuple(i.GetDevice(), i.GetChannel(), i.IsLocked(), i.GetOwnTransposition(), i.GetOwnProgram(),
                           i.IsVolumeSet(), i.GetVolume(), i.IsPanSet(), i.GetPan(), i.IsMuted(),
                           i.IsSolo());
}

int StaffVoiceProgram(const CStaff& staff, int voice)
{
    return std::get<4>(StaffVoiceFields(staff, voice));
}

int StaffVoiceVolume(const CStaff& staff, int voice)
{
    return std::get<6>(StaffVoiceFields(staff, voice));
}

int StaffVoicePan(const CStaff& staff, int voice)
{
    return std::get<8>(StaffVoiceFields(staff, voice));
}

// One file version with the values a staff read from it must show, whether they come from the
// record or from the defaults.
struct StaffGateCase {
    WORD version;
    int program; // of voice 1
    int volume;
    int pan;
    int drumKey; // of the five-line row's first entry
};

class StaffTest : public testing::TestWithParam<StaffGateCase> {};

TEST_P(StaffTest, ReadsTheFieldsOfItsVersion)
{
    const StaffGateCase& c = GetParam();
    GridRecords grid;
    // The version must be set before Staff() builds the body. The reader is given the same number,
    // and both have to agree on which fields are present.
    grid.version = c.version;
    CStaff staff(6);
    bool atEnd = false;
    // The ids 11 and 12 come back below as the listed measures, the 2 as the template row.
    ASSERT_TRUE(ReadStaffRecord(staff, c.version, grid.Staff(5, { 11, 12 }, { 13 }, 2, 1), &atEnd));
    EXPECT_TRUE(atEnd) << "the body is read whole";
    EXPECT_EQ(staff.GetOwnName(), "Violin");
    EXPECT_EQ(staff.GetOwnAbbreviation(), "Vl.");
    EXPECT_EQ(staff.GetTemplateRow(), 2);
    EXPECT_EQ(staff.GetOssiaKind(), CStaff::kOssiaAbove);
    EXPECT_EQ(staff.GetMeasureCount(), 2);
    EXPECT_EQ(staff.GetListedMeasureIds(), (std::vector<DWORD>{ 11, 12 }));
    EXPECT_EQ(StaffVoiceProgram(staff, 1), c.program);
    EXPECT_EQ(StaffVoiceVolume(staff, 1), c.volume);
    EXPECT_EQ(StaffVoicePan(staff, 1), c.pan);
    EXPECT_EQ(staff.GetDrumMap().GetKey(5, CDrumMap::kFirstPosition), c.drumKey);

    // Written back in the current form, it reads back the same.
    CENFWriter writer;
    // Whatever version was read, the writer produces one form, so a value missing from an old
    // record is now written out as its default.
    staff.WriteRecord(writer, false);
    CENFReader reader(writer, nullptr);
    DWORD kind = 0;
    WORD length = 0;
    DWORD id = 0;
    // The head has to be consumed before ReadBody, and it supplies the id the second staff is
    // built with.
    ASSERT_TRUE(reader.ReadRecordHead(kind, length, id));
    CStaff read(id);
    read.ReadBody(reader);
    ASSERT_FALSE(reader.IsCorrupt());
    EXPECT_EQ(reader.GetPosition(), reader.GetSize());
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice)
        EXPECT_TRUE(StaffVoiceFields(read, voice) == StaffVoiceFields(staff, voice)) << "voice " << voice;
    EXPECT_TRUE(read.GetDrumMap().Equals(staff.GetDrumMap()));
    // The staff was never linked to live measures, so each id is written as 0, while the count of
    // two survives.
    EXPECT_EQ(read.GetListedMeasureIds(), (std::vector<DWORD>{ 0, 0 })) << "measure ids come from the live links";
}

// Neighbouring versions pin the gates. The program turns from the default 255 to the stored 41
// between 520 and 521; volume and pan turn to 90 and 30 between 526 and 527; at 530 the pan is
// back at 64 while the volume stays 90. The drum key is the default map's up to 530 and 35 from
// the 576 row on. The version also names the test, so each may appear only once.
INSTANTIATE_TEST_SUITE_P(Versions, StaffTest,
                         testing::Values(StaffGateCase{ 520, 255, 100, 64, CDrumMap().GetKey(5, CDrumMap::kFirstPosition) },
                                         StaffGateCase{ 521, 41, 100, 64, CDrumMap().GetKey(5, CDrumMap::kFirstPosition) },
                                         StaffGateCase{ 526, 41, 100, 64, CDrumMap().GetKey(5, CDrumMap::kFirstPosition) },
                                         StaffGateCase{ 527, 41, 90, 30, CDrumMap().GetKey(5, CDrumMap::kFirstPosition) },
                                         StaffGateCase{ 529, 41, 90, 30, CDrumMap().GetKey(5, CDrumMap::kFirstPosition) },
                                         StaffGateCase{ 530, 41, 90, 64, CDrumMap().GetKey(5, CDrumMap::kFirstPosition) },
                                         StaffGateCase{ 576, 41, 90, 64, 35 }, StaffGateCase{ 586, 41, 90, 64, 35 }),
                         [](const testing::TestParamInfo<StaffGateCase>& info) { return std::to_string(info.param.version); });

TEST(StaffRecordTest, TemplateRowOutsideThePasteMapIsCorrupt)
{
    // 256 is the first row refused and 255, read below, the last accepted. The -1 needs a lower
    // bound of its own, since a check against 255 alone would let a negative row pass.
    for (int row : { -1, 256, 0x7FFFFFFF }) {
        CStaff staff(6);
        EXPECT_FALSE(ReadStaffRecord(staff, 586, GridRecords().Staff(5, {}, {}, row))) << row;
    }
    CStaff staff(6);
    EXPECT_TRUE(ReadStaffRecord(staff, 586, GridRecords().Staff(5, {}, {}, 255)));
}

} // namespace
} // namespace ov
