// The MIDI console's channel rows, offscreen, on MIDI-only models with an
// instrument list, a recorder and port records of their own: the track
// labels by part count, rows of one channel muting and refreshing together,
// solo then mute, volume drags recorded only while stopped, the drum names
// following a move to another port, the voice colour outside its colour
// mode, the lock, and the controller steps.

#include "MIDI/Dialogs/TrPlDlg.h"
#include "MIDI/Dialogs/TrPlayRow.h"

#include "MIDI/MidiModelPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Timer/RecordingSoftwareDevice.h"
#include "MIDI/Timer/Timer16Engine.h"
#include "MIDI/Views/MidiViewTestSupport.h"
#include "Mac/MacMFC/Dialogs/ModalDriver.h"
#include "QtKit/Console/OVQtMidiConsoleChannelsWidget.h"

#include <gtest/gtest.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ov {
namespace {

// A model that plays or not as told.
class CPlayingModels final : public IMidiModelPlayback {
public:
    // The calls do nothing, so a row that starts or stops something has no effect here. The one
    // answer a test can change is whether the model plays.
    void Play(CMidi&, bool) override {}
    void ActivateTransport(CMidi&) override {}
    void Stop(CMidi&) override {}
    void StopPlayback(CMidi&) override {}
    void Rewind(CMidi&) override {}
    void DetachTransport(CMidi&) override {}
    // Answers for whichever model is asked; the field is read at each call, so a test can switch
    // it while rows are open.
    bool IsPlaying(const CMidi&) const override { return playing; }
    bool IsPaused(const CMidi&) const override { return false; }
    bool IsScrubbing(const CMidi&) const override { return false; }
    bool HasTransport(const CMidi&) const override { return false; }
    int GetTransportPosition(const CMidi&) const override { return 0; }
    void Locate(CMidi&, int) override {}
    void ScrubTo(CMidi&, int) override {}
    void TrackInserted(CMidi&, CMidiTrack&) override {}
    void TrackRemoved(CMidi&, CMidiTrack&) override {}
    void ForgetEvent(CMidi&, CMidiTrackEvent&) override {}
    void PlayPreview(CMidi&, int, LONG, CMidiInstrument*) override {}

    bool playing = false;
};

// The port set-up, the playback object, the echo switch and the timer engine are global. SetUp
// keeps or replaces what it changes and TearDown puts it back, so that tests do not depend on
// their order.
class TrPlayRowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before GetInstance, which creates the set-up if there is none; asked later,
        // it would be true in each case.
        m_setupExisted = CMidiPortSetup::GetExisting() != nullptr;
        CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
        m_savedPorts = setup.GetPorts();
        m_savedMask = setup.GetEnabledMask();
        // Replaced by a function that does nothing but return true, for as long as the test runs.
        // TearDown takes it out after the saved ports have been applied, so that this goes through
        // it as well.
        CMidiPortSetup::SetInputEchoSwitch([](bool) { return true; });
        // The Mapper, port "A" with channel 10 for drums and port "B"
        // without drums.
        std::vector<CMidiPortInfo> ports;
        // The position in this list is the device number of an instrument: 0 for the Mapper, 1 for
        // the port with id 0 ("A"), 2 for the port with id 1 ("B").
        ports.emplace_back(CMidiPortInfo::kMapperId);
        ports.emplace_back(0);
        ports.emplace_back(1);
        ports[2].GetDrumSets().clear();
        // Bit 0 stands for the Mapper and bit id + 1 for a port, so 0x6 enables "A" and "B" and
        // leaves the Mapper out.
        ASSERT_TRUE(setup.ApplySetup(ports, 0x6));
        m_savedPlayback = GetMidiModelPlayback();
        // The function returns a reference to the global pointer, which is why it can be assigned
        // to. m_playback is a member, so the pointer must be set back before the fixture goes.
        GetMidiModelPlayback() = &m_playback;
        m_strip.resize(900, 300);
    }
    void TearDown() override
    {
        // The rows go first, while the playback object and the ports they were built with are
        // still in place.
        m_rows.reset();
        GetMidiModelPlayback() = m_savedPlayback;
        // Applied before the set-up may be deleted below, because GetInstance would create a new
        // one afterwards.
        CMidiPortSetup::GetInstance().ApplySetup(m_savedPorts, m_savedMask);
        // A set-up the fixture made goes with it: the channel allocation of
        // later tests' instruments runs only while one exists.
        if (!m_setupExisted)
            delete CMidiPortSetup::GetExisting();
        CMidiPortSetup::SetInputEchoSwitch(nullptr);
        DisableSound16();
        Timer16State() = Timer16Engine{};
    }

    // An instrument of the list on port "A" (device 1) and the channel,
    // locked there so that the list's allocation keeps it.
    CMidiInstrument* Instrument(int channel)
    {
        // Channels count from 0 here, so 9 is the channel shown as 10, the drum channel; just that
        // one is marked as percussion.
        CMidiInstrument* instrument = m_world.list.CreateInstrument();
        instrument->SetDevice(1);
        instrument->SetChannel(static_cast<BYTE>(channel));
        instrument->SetLocked(true);
        instrument->SetPercussion(channel == 9);
        return instrument;
    }

    // A note of the instrument on the track of the part.
    void Use(CMidiPart& part, int track, CMidiInstrument* instrument)
    {
        // A row stands for a pair of track and instrument that the notes use, so one note is
        // enough to give the pair a row at the next Build. An instrument without a note would get
        // none.
        CMidiTrack& played = *part.GetTrack(track);
        CMidiMeasure& measure = *played.GetMeasureAtTick(0, false);
        auto* note = new CMidiNote(m_world.m.model.NewId(), 60, 90, 0, 0);
        note->SetInstrument(instrument);
        measure.AddEvent(*note);
        played.SetNoteDuration(*note, 120);
    }

    // Parts besides the world's first, each with one track and a system.
    CMidiPart* AddPart()
    {
        // The part is added at the end, so the rows of earlier parts keep their indices.
        CMidi& model = m_world.m.model;
        CMidiPart* part = model.InsertNewPart(model.GetPartCount());
        part->AppendTrack(std::make_unique<CMidiTrack>(model.NewId(), part, false));
        part->AppendSystem(true)->ApplyTimeSignature(4, 4, 24, 8);
        return part;
    }

    // The rows are a snapshot of the model: they do not pick up notes or parts added later, so the
    // tests call this after Use and again after a change. A second call replaces the former
    // object.
    void Build()
    {
        m_rows = std::make_unique<CTrPlDlg>(&m_world.m.model);
        ASSERT_TRUE(m_rows->Attach(&m_strip));
        m_rows->BuildRows();
    }

    // Does not check the index or the pointer, so tests whose row count is in question assert
    // GetRowCount first.
    CTrPlayRow& Row(int index) { return *m_rows->GetRow(index); }
    template <typename Widget>
    Widget* Column(int row, int kind)
    {
        // Null when the row has no widget for the kind or when it is of another class, such as a
        // combo box where a line edit was expected.
        return qobject_cast<Widget*>(Row(row).GetColumnWidget(kind));
    }
    bool Checked(int row, int kind) { return Column<QAbstractButton>(row, kind)->isChecked(); }

    // Ports "A" and "B" are these two devices of the engine.
    test::RecordingSoftwareDevices m_devices{ 2 };
    // Declared after the devices, so its model and instruments are destroyed before them.
    test::MidiViewWorld m_world;
    OVQtMidiConsoleChannelsWidget m_strip;
    std::unique_ptr<CTrPlDlg> m_rows;
    CPlayingModels m_playback;
    IMidiModelPlayback* m_savedPlayback = nullptr;
    bool m_setupExisted = false;
    std::vector<CMidiPortInfo> m_savedPorts;
    DWORD m_savedMask = 0;
};

TEST_F(TrPlayRowTest, TrackLabelsShowThePartFromThreeParts)
{
    Use(*m_world.m.part, 1, Instrument(0));
    Use(*AddPart(), 0, Instrument(1));
    const struct {
        int parts;
        const char* label;
    } cases[] = { { 2, "0" }, { 3, "2:0" } };
    // Both cases use the same model: the first pass finds two parts, the second adds a third and
    // builds the rows anew.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts);
        if (m_world.m.model.GetPartCount() < c.parts)
            Use(*AddPart(), 0, Instrument(c.parts));
        Build();
        ASSERT_EQ(m_rows->GetRowCount(), c.parts);
        EXPECT_EQ(m_strip.GetRowCount(), c.parts);
        // The note of the first part is on track 1. With two parts the label is the track index
        // alone; from three on the part number, counted from 1, goes before it, so "1:1" here and
        // "2:0" for track 0 of the second part.
        EXPECT_EQ(Column<QLabel>(0, CTrPlayRow::kTrack)->text().toStdString(), c.parts < 3 ? "1" : "1:1");
        EXPECT_EQ(Column<QLabel>(1, CTrPlayRow::kTrack)->text().toStdString(), c.label);
        // The ids of neighbouring rows lie 16 apart, so the id of a control tells both its row and
        // its column.
        EXPECT_EQ(Row(1).GetBaseId(), CTrPlayRow::kFirstId + 16);
    }
}

TEST_F(TrPlayRowTest, RowsOfOneChannelMuteSoloAndRefreshTogether)
{
    // Two instruments on the same channel and track, hence two rows that share one MIDI channel.
    Use(*m_world.m.part, 1, Instrument(0));
    Use(*m_world.m.part, 1, Instrument(0));
    Build();
    ASSERT_EQ(m_rows->GetRowCount(), 2);
    Column<QAbstractButton>(0, CTrPlayRow::kMute)->click();
    EXPECT_TRUE(Checked(0, CTrPlayRow::kMute));
    EXPECT_TRUE(Checked(1, CTrPlayRow::kMute)) << "the other voice on the channel";
    // The box and the instrument are checked apart: a row could show the new state while its
    // instrument kept the old one.
    EXPECT_TRUE(Row(1).GetInstrument()->IsMuted());
    // Clicked on the other row this time, so the coupling is shown to work in both directions.
    Column<QAbstractButton>(1, CTrPlayRow::kSolo)->click();
    EXPECT_TRUE(Checked(0, CTrPlayRow::kSolo));
    EXPECT_TRUE(Row(0).GetInstrument()->IsSolo());
}

TEST_F(TrPlayRowTest, MutingAfterASoloKeepsOnlyTheFormerSoloSounding)
{
    for (int channel : { 0, 1, 2 })
        Use(*m_world.m.part, channel + 1, Instrument(channel));
    Build();
    ASSERT_EQ(m_rows->GetRowCount(), 3);
    Column<QAbstractButton>(0, CTrPlayRow::kSolo)->click();
    ASSERT_TRUE(Row(0).GetInstrument()->IsSolo());
    // Nobody clicked this box. It shows the silence caused by the solo, which is why the next
    // click on it clears it.
    ASSERT_TRUE(Checked(1, CTrPlayRow::kMute)) << "silenced by the solo";
    // The click clears the box: the clicked row sounds, the former solo
    // still sounds, every other channel is muted.
    Column<QAbstractButton>(1, CTrPlayRow::kMute)->click();
    // One entry per row, which is also the channel. Row 2 was silent because of the solo and must
    // now carry a mute of its own, as the solo is gone.
    const bool muted[] = { false, false, true };
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(Checked(row, CTrPlayRow::kSolo)) << row;
        EXPECT_EQ(Checked(row, CTrPlayRow::kMute), muted[row]) << row;
        EXPECT_EQ(Row(row).GetInstrument()->IsMuted(), muted[row]) << row;
    }
}

TEST_F(TrPlayRowTest, AVolumeDragIsRecordedOnlyWhileStopped)
{
    Use(*m_world.m.part, 1, Instrument(0));
    Build();
    CMidiInstrument* instrument = Row(0).GetInstrument();
    auto* slider = Column<QAbstractSlider>(0, CTrPlayRow::kVolume);
    const int steps = m_world.history.GetUndoCount();
    // Each setValue with a new value emits one change, as a drag does, and each change is recorded
    // as an undo step of its own.
    slider->setValue(90);
    slider->setValue(91);
    EXPECT_EQ(instrument->GetVolume(), 91);
    EXPECT_EQ(m_world.history.GetUndoCount(), steps + 2) << "one change per value";
    EXPECT_EQ(Column<QLabel>(0, CTrPlayRow::kVolumeLabel)->text().toStdString(), "91");

    // From here on the model counts as playing: the slider still changes the instrument and sends
    // the value, but the history must stay as it is.
    m_playback.playing = true;
    slider->setValue(60);
    EXPECT_EQ(instrument->GetVolume(), 60);
    const std::vector<DWORD>& heard = m_devices[0].messages;
    // A short message packed into a DWORD with the status in the lowest byte: 0xB0 is a control
    // change on channel 0, then controller 7 (volume), then the value 60, together 0x003C07B0. It
    // is searched for among all messages, since others may have been sent.
    EXPECT_NE(std::find(heard.begin(), heard.end(), DWORD{ 0xB0 | 7u << 8 | 60u << 16 }), heard.end())
        << "heard at once";
    EXPECT_EQ(m_world.history.GetUndoCount(), steps + 2) << "nothing recorded while playing";
}

TEST_F(TrPlayRowTest, MovingTheDrumChannelToAPortWithoutDrumsShowsProgramNames)
{
    Use(*m_world.m.part, 1, Instrument(9));
    Build();
    auto* port = Column<QComboBox>(0, CTrPlayRow::kPort);
    auto* names = Column<QComboBox>(0, CTrPlayRow::kInstrument);
    // "A" and "B" alone are offered; the Mapper is in the set-up but not in the list, so entry 0
    // is device 1.
    ASSERT_EQ(port->count(), 2);
    EXPECT_EQ(port->itemText(0).toStdString(), "A");
    EXPECT_EQ(port->currentText().toStdString(), "A");
    EXPECT_EQ(Column<QComboBox>(0, CTrPlayRow::kChannel)->currentText().toStdString(), "10");
    ASSERT_EQ(names->count(), 128);
    // Copied before the move, because the same combo box is filled with other names afterwards.
    const QString drum = names->itemText(35);
    // Entry 1 is "B", whose drum sets were emptied in SetUp. The instrument must go to device 2
    // and lose its percussion mark, although its channel is still the drum channel elsewhere.
    port->setCurrentIndex(1);
    EXPECT_EQ(Row(0).GetInstrument()->GetDevice(), 2u);
    EXPECT_FALSE(Row(0).GetInstrument()->IsPercussion());
    EXPECT_NE(names->itemText(35), drum) << "program names now";
}

TEST_F(TrPlayRowTest, OfFortyPortsThePortListOffersThoseTheEnabledMaskCanName)
{
    // The mask names the Mapper and ports 0 to 30; port 31 would share the
    // Mapper's bit and port 32 that of "A".
    std::vector<CMidiPortInfo> ports;
    ports.emplace_back(CMidiPortInfo::kMapperId);
    for (int id = 0; id < 40; ++id)
        ports.emplace_back(id);
    // Replaces the ports from SetUp while the mask stays the same, so just "A" and "B" are
    // enabled: the list offers ports that are not enabled too.
    ASSERT_TRUE(CMidiPortSetup::GetInstance().ApplySetup(ports, 0x6));
    Use(*m_world.m.part, 1, Instrument(0));
    Build();
    auto* port = Column<QComboBox>(0, CTrPlayRow::kPort);
    // A mask of 32 bits has one for the Mapper and 31 for ports with ids 0 to 30; the Mapper is
    // not listed, which leaves 31 entries.
    ASSERT_EQ(port->count(), 31);
    EXPECT_EQ(port->itemText(0).toStdString(), "A");
    // Names run on through the character codes past "Z": 'A' is 65, so entry 30 is the character
    // 95, an underscore.
    EXPECT_EQ(port->itemText(30).toStdString(), std::string(1, static_cast<char>('A' + 30)));
    EXPECT_EQ(port->currentText().toStdString(), "A");
}

TEST_F(TrPlayRowTest, TheVoiceColourNeedsThePartColourMode)
{
    Use(*m_world.m.part, 1, Instrument(0));
    Build();
    const int steps = m_world.history.GetUndoCount();
    std::string shown;
    test::ModalDriver driver({ [&shown](QWidget* modal) {
        // The text stays empty when something other than a message box opens, for instance a
        // colour dialog, and the comparison below then fails. Closing whatever came up lets the
        // click return.
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown = box->text().toStdString();
        modal->close();
    } });
    Column<QAbstractButton>(0, CTrPlayRow::kVoice)->click();
    EXPECT_EQ(shown, "Changing of voice color is available only when current color mode is Part/Color.");
    EXPECT_EQ(m_world.history.GetUndoCount(), steps);
}

TEST_F(TrPlayRowTest, ClearingOneLockUnlocksEveryInstrument)
{
    Use(*m_world.m.part, 1, Instrument(0));
    Use(*m_world.m.part, 2, Instrument(1));
    // Locks them through the model before the rows are built, so that the test starts with both
    // locked.
    m_world.m.model.SetAllInstrumentsLocked(true);
    Build();
    ASSERT_EQ(m_rows->GetRowCount(), 2);
    EXPECT_TRUE(Row(1).GetInstrument()->IsLocked());
    // A MIDI-only model has no lock column: the row's edit alone.
    Column<QAbstractButton>(0, CTrPlayRow::kLock)->setChecked(false);
    // Setting the box does not run the edit here, so the row is called as if the control had
    // reported the change. The row reads the state of its box, then unlocks the other instrument
    // as well.
    Row(0).OnControl(CTrPlayRow::kLock, 0, 0, 1);
    EXPECT_FALSE(Row(0).GetInstrument()->IsLocked());
    EXPECT_FALSE(Row(1).GetInstrument()->IsLocked());
    EXPECT_FALSE(m_world.m.model.AreAllInstrumentsLocked());
}

TEST_F(TrPlayRowTest, ANameTypedForAMidiTrackIsOneUndoStep)
{
    Use(*m_world.m.part, 1, Instrument(0));
    Build();
    CMidiTrack& track = *m_world.m.part->GetTrack(1);
    // A copy, since the track's name is replaced below and the old one is needed again after Undo.
    const std::string before(track.GetName());
    // A track of a MIDI-only model offers a plain edit for its name; a staff's track in a score
    // has a list of template names instead.
    auto* edit = Column<QLineEdit>(0, CTrPlayRow::kPartEdit);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text().toStdString(), before);
    const int steps = m_world.history.GetUndoCount();
    // Sets the whole text in one change, so one undo step is expected.
    edit->setText(QStringLiteral("Strings"));
    EXPECT_EQ(std::string(track.GetName()), "Strings");
    EXPECT_EQ(m_world.history.GetUndoCount(), steps + 1);
    m_world.history.Undo();
    EXPECT_EQ(std::string(track.GetName()), before);
}

TEST_F(TrPlayRowTest, TheRowsKnowWhenTheModelNoLongerPlaysTheirPairs)
{
    Use(*m_world.m.part, 1, Instrument(0));
    Use(*m_world.m.part, 2, Instrument(1));
    Build();
    EXPECT_TRUE(m_rows->RowsMatchModel());
    // The note creates a third pair of track and instrument while two rows exist, so the
    // comparison must fail until Build runs again.
    Use(*m_world.m.part, 3, Instrument(2));
    EXPECT_FALSE(m_rows->RowsMatchModel()) << "a pair without a row";
    Build();
    EXPECT_TRUE(m_rows->RowsMatchModel());
    // Track 2 carries the second pair, so one of the three rows now stands for a track the model
    // no longer has. From here on the rows are compared with the model but not used.
    m_world.m.part->RemoveTrack(*m_world.m.part->GetTrack(2), true);
    EXPECT_FALSE(m_rows->RowsMatchModel()) << "a row whose track is gone";
}

// The eight codes that move the value, and SB_ENDSCROLL, which must leave it alone. The results
// stay within 0 to 127, the range of a controller value.
TEST(StepControllerValueTest, TheEightCodesAtTheEdges)
{
    // Two values at each end: one on the limit and one next to it. A line step is 1 and a page
    // step 10, so a page left from 1 gives -9, held at 0, and a page right from 126 gives 136,
    // held at 127.
    const int values[] = { 0, 1, 126, 127 };
    const struct {
        int code;
        int expected[4];
    } cases[] = {
        { SB_LINELEFT, { 0, 0, 125, 126 } },      { SB_LINERIGHT, { 1, 2, 127, 127 } },
        { SB_PAGELEFT, { 0, 0, 116, 117 } },      { SB_PAGERIGHT, { 10, 11, 127, 127 } },
        { SB_THUMBPOSITION, { 64, 64, 64, 64 } }, { SB_THUMBTRACK, { 64, 64, 64, 64 } },
        { SB_LEFT, { 0, 0, 0, 0 } },              { SB_RIGHT, { 127, 127, 127, 127 } },
        { SB_ENDSCROLL, { 0, 1, 126, 127 } },
    };
    for (const auto& c : cases) {
        // 64 is the thumb position passed in with each code; only the two thumb codes take it
        // over, the others work from the present value or go to an end.
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ(StepControllerValue(values[index], static_cast<int>(c.code), 64), c.expected[index])
                << "code " << c.code << " at " << values[index];
    }
}

} // namespace
} // namespace ov
