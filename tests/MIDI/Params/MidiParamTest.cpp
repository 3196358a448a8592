// Event parameters: typed texts as one table over the kinds (numbers,
// bounds and percentages, keys, modes, metres, times and durations in both
// formats, hexadecimal bytes, strings), the values lists stand for, and
// applying through the recorder.

#include "MIDI/Params/MidiParam.h"

#include "MIDI/Events/MidiNote.h"
#include "MIDI/MetaEvents/MidiMetaKeySignature.h"
#include "MIDI/MetaEvents/MidiTimeSignature.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/Params/MidiDurationParam.h"
#include "MIDI/Params/MidiHexDataParam.h"
#include "MIDI/Params/MidiKeySignatureParams.h"
#include "MIDI/Params/MidiMetrumParams.h"
#include "MIDI/Params/MidiNumericBoundParam.h"
#include "MIDI/Params/MidiParamSettings.h"
#include "MIDI/Params/MidiPitchParam.h"
#include "MIDI/Params/MidiStringParam.h"
#include "MIDI/Params/MidiTimeParam.h"
#include "Score/Operations/OperationHistory.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace ov {
namespace {

using test::MidiOnlyModel;
using test::MidiParamSettings;

// One key signature and one note in track 1 and one time signature in track 0, each at time 0 of
// the first measure. The tests that change parameters without applying them leave these events as
// they are.
class MidiParamTest : public testing::Test {
protected:
    MidiParamTest()
    {
        key->SetKey(-2);
        key->SetTimes(0, 0);
        model.Measure(0, 1)->AddEvent(*key);
        signature->SetTimes(0, 0);
        model.Measure(0, 0)->AddEvent(*signature);
        note->SetTimes(0, 0);
        model.Measure(0, 1)->AddEvent(*note);
        // 480 ticks fill the 4/4 measure, which makes 120 ticks a beat. That is why the duration
        // reads 480 in ticks and 1:0:0000 in measures.
        model.part->GetTrack(1)->SetNoteDuration(*note, 480);
    }

    // Must stay the first member, since the initialisers of the three events below ask it for
    // their ids.
    MidiOnlyModel model{ { { 4, 4 }, { 4, 4 } } };
    CMidiMetaKeySignature* key = new CMidiMetaKeySignature(model.model.NewId());
    CMidiTimeSignature* signature = new CMidiTimeSignature(model.model.NewId());
    CMidiNote* note = new CMidiNote(model.model.NewId(), 60, 100, 0, 0);
};

TEST_F(MidiParamTest, TypedTexts)
{
    // One row: the two formats in force, a maker for the parameter, the text typed, the expected
    // answers of IsValid and SetFromText, and the text shown afterwards. A refused text leaves the
    // old value on show.
    struct Case {
        const char* what;
        int timeFormat;
        int velocityFormat;
        // A maker rather than a finished object, so that the parameter is built after the row's
        // settings are installed.
        std::function<std::unique_ptr<CMidiParam>()> make;
        const char* typed;
        bool valid;
        bool taken;
        const char* shown;
    };
    // The starting value 7 is what the refused letters must leave behind.
    const auto numeric = [] { return std::make_unique<CMidiNumericParam>(7, nullptr, 5, CString()); };
    // The last argument names the setting that decides whether the velocity is typed and shown as
    // a number or as a percentage.
    const auto bound = [] {
        return std::make_unique<CMidiNumericBoundParam>(64, 0, 127, nullptr, 5, CString(), 10,
                                                        CMidiNumericBoundParam::kVelocityFormatSetting);
    };
    const auto time = [this] { return std::make_unique<CMidiTimeParam>(note, 2, CString()); };
    const auto duration = [this] { return std::make_unique<CMidiDurationParam>(note, 3, CString()); };
    const auto hex = [] { return std::make_unique<CMidiHexDataParam>(0, nullptr, nullptr, 5, CString()); };
    // Values out of range are brought to the nearest bound: nine sharps become 7, a numerator of
    // 40 becomes 32. Times count measures and beats from 1, so "3" is filled up to 3:1:0000 and a
    // 0 in either field is refused. Durations count from 0, so 1:0:0000 is one whole measure. In
    // hexadecimal text several blanks separate like one, and a single digit gets a leading zero.
    // The string is cut to its limit of 4 characters.
    const Case cases[] = {
        { "number followed by letters", 1, 1, numeric, "12abc", true, true, "12" },
        { "letters only", 1, 1, numeric, "abc", false, false, "7" },
        { "empty", 1, 1, numeric, "", true, true, "0" },
        { "zero", 1, 1, numeric, "0", true, true, "0" },
        { "above the bound", 1, 1, bound, "200", true, true, "127" },
        { "below the bound", 1, 1, bound, "-5", true, true, "0" },
        { "a percentage", 1, 0, bound, "50", true, true, "50 %" },
        { "percentage of 100", 1, 0, bound, "100", true, true, "100 %" },
        { "key of two flats", 1, 1, [this] { return std::make_unique<CMidiKeySignatureParam>(key, 5, CString()); },
          "-2", true, true, "2 b" },
        { "key of C", 1, 1, [this] { return std::make_unique<CMidiKeySignatureParam>(key, 5, CString()); }, "0",
          true, true, "C" },
        { "key of nine sharps", 1, 1,
          [this] { return std::make_unique<CMidiKeySignatureParam>(key, 5, CString()); }, "9", true, true, "7 #" },
        { "minor", 1, 1, [this] { return std::make_unique<CMidiTonalityParam>(key, 6, CString()); }, "1", true, true,
          "minor" },
        { "numerator", 1, 1, [this] { return std::make_unique<CMidiMetrumNumerator>(signature, 5, CString()); }, "40",
          true, true, "32" },
        { "time: a measure alone", 0, 1, time, "3", true, true, "3:1:0000" },
        { "time: measure 0", 0, 1, time, "0", false, false, "1:1:0000" },
        { "time: beat 0", 0, 1, time, "2:0:5", false, false, "1:1:0000" },
        { "time in ticks", 1, 1, time, "960", true, true, "960" },
        { "duration of a measure", 0, 1, duration, "1:0:0", true, true, "1:0:0000" },
        { "duration: negative field", 0, 1, duration, "0:-1:0", false, false, "1:0:0000" },
        { "duration in ticks", 1, 1, duration, "480", true, true, "480" },
        { "hex bytes", 1, 1, hex, "F0 07 7F", true, true, "F0 07 7F " },
        { "hex single digits", 1, 1, hex, "1  A", true, true, "01 0A " },
        { "hex lower-case digit", 1, 1, hex, "F0 07 7f", false, false, "" },
        { "hex token of three digits", 1, 1, hex, "F07", false, false, "" },
        { "string", 1, 1, [] { return std::make_unique<CMidiStringParam>("old", nullptr, 5, CString(), 4); },
          "Allegro", true, true, "Alle" },
    };
    for (const Case& c : cases) {
        // Declared before the parameter, so the formats last until the parameter is destroyed.
        MidiParamSettings settings(c.timeFormat, c.velocityFormat);
        // The rows share the fixture's events, but nothing is applied to them, so a later row
        // still reads the original time and duration.
        const std::unique_ptr<CMidiParam> param = c.make();
        // Asked before the text is set, so the answer is given while the parameter still holds its
        // first value.
        EXPECT_EQ(param->IsValid(c.typed), c.valid) << c.what;
        EXPECT_EQ(param->SetFromText(c.typed), c.taken) << c.what;
        EXPECT_STREQ(static_cast<LPCSTR>(param->GetText()), c.shown) << c.what;
    }
}

TEST_F(MidiParamTest, ValuesShownInBothFormats)
{
    {
        // The inner block ends these settings before the tick formats are installed, so the same
        // parameters can be made again under the other pair.
        MidiParamSettings settings(0, 0);
        CMidiNumericBoundParam velocity(64, 0, 127, nullptr, 5, CString(), 10,
                                        CMidiNumericBoundParam::kVelocityFormatSetting);
        EXPECT_STREQ(static_cast<LPCSTR>(velocity.GetText()), "50 %");
        ASSERT_TRUE(velocity.SetFromText("50"));
        // Reading truncates while showing rounds: 63 of 127 is 49.6 percent and 64 is 50.4, and
        // both read as 50 %. Typing back the text shown for 64 therefore gives 63.
        EXPECT_EQ(velocity.GetValue(), 63) << "127 x 50 / 100, truncated";
        CMidiDurationParam duration(note, 3, CString());
        // The value is held in ticks under both formats; the format changes the text.
        EXPECT_EQ(duration.GetValue(), 480);
        EXPECT_STREQ(static_cast<LPCSTR>(duration.GetText()), "1:0:0000");
        // The colon is a valid character as long as the text has fields, and drops out of the set
        // in the tick format.
        EXPECT_STREQ(static_cast<LPCSTR>(duration.GetValidChars()), "0123456789:");
    }
    MidiParamSettings ticks(1, 1);
    CMidiDurationParam duration(note, 3, CString());
    EXPECT_STREQ(static_cast<LPCSTR>(duration.GetText()), "480");
    EXPECT_STREQ(static_cast<LPCSTR>(duration.GetValidChars()), "0123456789");
    CMidiNumericBoundParam velocity(64, 0, 127, nullptr, 5, CString(), 10,
                                    CMidiNumericBoundParam::kVelocityFormatSetting);
    EXPECT_STREQ(static_cast<LPCSTR>(velocity.GetText()), "64");
}

TEST_F(MidiParamTest, ListsStandForTheirValues)
{
    CMidiKeySignatureParam keyParam(key, 5, CString());
    EXPECT_EQ(keyParam.GetValue(), -2);
    // The list starts at seven flats, so the entry is the key plus 7.
    EXPECT_EQ(keyParam.SelectionOfValue(-2), 5);
    // Needs no parameter object. The sign of the key turns into b or #, and the number is shown
    // without it.
    EXPECT_STREQ(static_cast<LPCSTR>(CMidiKeySignatureParam::KeyText(-7)), "7 b");
    EXPECT_STREQ(static_cast<LPCSTR>(CMidiKeySignatureParam::KeyText(3)), "3 #");

    CMidiMetrumDenominator denominator(signature, 6, CString());
    EXPECT_EQ(denominator.GetValue(), 4) << "the system's time signature";
    EXPECT_EQ(denominator.SelectionOfValue(8), 3) << "the fourth entry";
    // 6 is no power of two and has no entry, which is answered with -1 and not with the nearest
    // one.
    EXPECT_EQ(denominator.SelectionOfValue(6), -1);
    CMidiMetrumNumerator numerator(signature, 5, CString());
    EXPECT_EQ(numerator.GetValue(), 4);
    // The list starts at 1, so the entry is the value less 1.
    EXPECT_EQ(numerator.SelectionOfValue(4), 3);

    CMidiPitchParam pitch(60, note, 4, CString());
    // The entry is 127 minus the pitch, which maps the two ends of the range onto each other.
    EXPECT_EQ(pitch.SelectionOfValue(127), 0) << "the highest note first";
    EXPECT_EQ(pitch.SelectionOfValue(0), 127);

    CMidiTonalityParam mode(key, 6, CString());
    EXPECT_STREQ(static_cast<LPCSTR>(mode.GetText()), "major");

    // Base 16 adds the letters in both cases to the signs and the decimal digits.
    CMidiNumericParam plain(0, nullptr, 5, CString(), 16);
    EXPECT_STREQ(static_cast<LPCSTR>(plain.GetValidChars()), "+-0123456789aAbBcCdDeEfF");
}

TEST_F(MidiParamTest, RefreshReadsTheEvent)
{
    CMidiKeySignatureParam keyParam(key, 5, CString());
    // Changes the parameter alone. The key signature keeps -2, which Refresh then reads back and
    // takes as the new saved value, so the parameter counts as unchanged.
    keyParam.SetValue(5);
    EXPECT_TRUE(keyParam.IsChanged());
    keyParam.Refresh();
    EXPECT_EQ(keyParam.GetValue(), -2);
    EXPECT_FALSE(keyParam.IsChanged());

    CMidiStringParam text("abc", nullptr, 5, CString());
    EXPECT_FALSE(text.IsChanged());
    text.SetFromText("abd");
    EXPECT_TRUE(text.IsChanged());

    // With no event to read, Refresh falls back on the value saved when the parameter was made,
    // here 0, and the 3 is lost.
    CMidiKeySignatureParam unplaced(nullptr, 5, CString());
    unplaced.SetValue(3);
    unplaced.Refresh();
    EXPECT_EQ(unplaced.GetValue(), 0) << "without a key signature the saved value comes back";
}

TEST_F(MidiParamTest, ApplyRecordsOnlyAChange)
{
    test::FakeScoreDocument scoreDocument;
    scoreDocument.midi = &model.model;
    COperationHistory history;
    // Holds pointers to the document, the history and the id counter, so it is declared after them
    // and goes first.
    COperationRecorder recorder{ &scoreDocument, &history, &model.document.idCounter };
    MidiParamSettings settings(1, 1);

    CMidiTimeParam time(note, 2, CString());
    // The refresh after the new base makes the note's time 0 both the current and the saved value,
    // so the first Apply finds nothing to do.
    time.SetTimeBase(0);
    time.Refresh();
    EXPECT_FALSE(time.Apply(recorder)) << "the saved value";
    EXPECT_FALSE(history.CanUndo());
    // With the tick format in force the text is a plain number of ticks, and from base 0 it equals
    // the absolute time.
    ASSERT_TRUE(time.SetFromText("240"));
    EXPECT_TRUE(time.Apply(recorder));
    EXPECT_EQ(note->GetAbsoluteTime(), 240);
    // Applying makes the new value the saved one, so a second Apply without another edit would
    // count as no change.
    EXPECT_FALSE(time.IsChanged());
    // A single Undo must bring back the whole change, and the note is read through the same
    // pointer before and after.
    history.Undo();
    EXPECT_EQ(note->GetAbsoluteTime(), 0);
    history.Redo();
    EXPECT_EQ(note->GetAbsoluteTime(), 240);

    CMidiNumericParam detached(3, nullptr, 5, CString());
    // The value does differ from the saved one, so the refusal comes from the missing event and
    // not from a lack of change.
    detached.SetValue(4);
    EXPECT_FALSE(detached.Apply(recorder)) << "no event";
}

} // namespace
} // namespace ov
