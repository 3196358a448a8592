// Measures: attributes (key, time, staves, clefs), barlines and their
// endings, print marks, backup and forward.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Parts/PlayOrder.h"
#include "Score/Parts/PlayOrderBuilder.h"

#include <string>
#include <vector>

namespace ov::test {
namespace {

class MusicXmlImporterMeasuresTest : public MusicXmlImportFixture {};

// A key without a staff number goes to both staves of the part, a clef to the staff its number
// names, and the time signature to the column, which is why it is read once from the system and
// not per staff.
TEST_F(MusicXmlImporterMeasuresTest, APianoPartInThreeFlatsGetsTwoStavesWithTheirClefs)
{
    ASSERT_TRUE(Import(OnePartScore({ "<attributes><divisions>1</divisions><key><fifths>-3</fifths></key>"
                                      "<time><beats>4</beats><beat-type>4</beat-type></time><staves>2</staves>"
                                      "<clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                                      "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>",
                                      "<attributes><key><fifths>2</fifths></key></attributes>" })))
        << m_error.ToStdString();
    ASSERT_EQ(Grid()->GetStaffCount(), 2);
    const int kinds[] = { CClefChunk::kTreble, CClefChunk::kBass };
    for (int staff = 0; staff < 2; ++staff) {
        SCOPED_TRACE(staff);
        const CMeasure* first = MeasureAt(staff, 0);
        ASSERT_NE(first->GetClefAt(0), nullptr);
        EXPECT_EQ(first->GetClefAt(0)->GetClefKind(), kinds[staff]);
        ASSERT_NE(first->GetKeySignature(), nullptr);
        // The sign of fifths is split off: the count holds its size and the accidental kind its
        // direction. So -3 gives count 3 with kind 32, and the 2 of the second measure gives count
        // 2 with kind 128.
        EXPECT_EQ(first->GetKeySignature()->GetCount(), 3);
        EXPECT_EQ(first->GetKeySignature()->GetAccidentalKind(), 32);
        // The key change of the second measure reaches both staves.
        const CMeasure* second = MeasureAt(staff, 1);
        ASSERT_NE(second->GetKeySignature(), nullptr);
        EXPECT_EQ(second->GetKeySignature()->GetCount(), 2);
        EXPECT_EQ(second->GetKeySignature()->GetAccidentalKind(), 128);
    }
    const auto* time = dynamic_cast<const CTimeSignatureChunk*>(Grid()->GetSystem(0)->GetTimeSignature());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetNumerator(), 4);
    EXPECT_EQ(time->GetDenominator(), 4);
}

TEST_F(MusicXmlImporterMeasuresTest, ClefsTakeTheirKinds)
{
    struct Case {
        const char* clef;
        int kind; // 0: no clef inserted
    };
    const Case cases[] = {
        { "<sign>G</sign><line>2</line>", CClefChunk::kTreble },
        { "<sign>G</sign>", CClefChunk::kTreble },
        { "<sign>F</sign><line>4</line>", CClefChunk::kBass },
        { "<sign>C</sign><line>2</line>", 3 },
        { "<sign>C</sign><line>3</line>", CClefChunk::kAlto },
        { "<sign>C</sign><line>4</line>", CClefChunk::kTenor },
        { "<sign>G</sign><line>2</line><clef-octave-change>-1</clef-octave-change>", CClefChunk::kTrebleOctaveDown },
        { "<sign>G</sign><line>2</line><clef-octave-change>1</clef-octave-change>", CClefChunk::kTrebleOctaveUp },
        { "<sign>F</sign><line>4</line><clef-octave-change>-1</clef-octave-change>", CClefChunk::kBassOctaveDown },
        { "<sign>F</sign><line>4</line><clef-octave-change>1</clef-octave-change>", CClefChunk::kBassOctaveUp },
        { "<sign>percussion</sign>", CClefChunk::kPercussion },
        { "<sign>TAB</sign>", CClefChunk::kTablature },
        { "<sign>G</sign><line>1</line>", 0 },
        { "<sign>F</sign><line>3</line>", 0 },
        { "<sign>C</sign><line>5</line>", 0 },
        { "<sign>none</sign>", 0 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.clef);
        CScore score;
        CHeadlessScoreDocument document;
        ASSERT_TRUE(ImportMusicXml(
            score, document, Write(OnePartScore({ std::string("<attributes><clef>") + each.clef + "</clef></attributes>" })),
            nullptr));
        const CClefChunk* clef = score.GetPart(0)->GetSystemManager()->GetStaff(0)->GetMeasure(0)->GetClefAt(0);
        if (each.kind == 0) {
            EXPECT_EQ(clef, nullptr);
        } else {
            ASSERT_NE(clef, nullptr);
            EXPECT_EQ(clef->GetClefKind(), each.kind);
        }
    }
}

TEST_F(MusicXmlImporterMeasuresTest, BarlinesFollowTheirStyleAndRepeats)
{
    struct Case {
        const char* name;
        std::string left;  // barline at the left of measure 2
        std::string right; // barline at the right of measure 1
        int type;
        int playCount;
    };
    const std::string endRepeat = "<barline location=\"right\"><bar-style>light-heavy</bar-style>"
                                  "<repeat direction=\"backward\"/></barline>";
    // The times of 3 stands on the forward repeat, so the cases that use this text expect a play
    // count of 3; the others keep 2, the end repeat included.
    const std::string startRepeat = "<barline location=\"left\"><bar-style>heavy-light</bar-style>"
                                    "<repeat direction=\"forward\" times=\"3\"/></barline>";
    // A barline that names no location counts as the right one, as the light-light case shows.
    // Both sides of the boundary add to one type: light-heavy alone is final, and with a start
    // repeat after it kStartRepeatAfterFinal. Light-heavy together with a backward repeat is an
    // end repeat, not a final barline. A middle location and an unknown style leave the barline
    // single.
    const Case cases[] = {
        { "plain", "", "", CBarlineChunk::kSingle, 2 },
        { "light-light", "", "<barline><bar-style>light-light</bar-style></barline>", CBarlineChunk::kDouble, 2 },
        { "heavy-heavy", "", "<barline><bar-style>heavy-heavy</bar-style></barline>", CBarlineChunk::kDouble, 2 },
        { "final", "", "<barline><bar-style>light-heavy</bar-style></barline>", CBarlineChunk::kFinal, 2 },
        { "end repeat", "", endRepeat, CBarlineChunk::kEndRepeat, 2 },
        { "start repeat", startRepeat, "", CBarlineChunk::kStartRepeat, 3 },
        { "end and start repeat from both sides", startRepeat, endRepeat, CBarlineChunk::kEndAndStartRepeat, 3 },
        { "double then start repeat", startRepeat, "<barline><bar-style>light-light</bar-style></barline>",
          CBarlineChunk::kStartRepeatAfterDouble, 3 },
        { "final then start repeat", startRepeat, "<barline><bar-style>light-heavy</bar-style></barline>",
          CBarlineChunk::kStartRepeatAfterFinal, 3 },
        { "unknown style and location", "", "<barline location=\"middle\"><bar-style>light-light</bar-style></barline>"
                                            "<barline><bar-style>fancy</bar-style></barline>", CBarlineChunk::kSingle, 2 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CScore score;
        CHeadlessScoreDocument document;
        // The right text goes into the first measure and the left text into the second, so both
        // describe the boundary between the two.
        ASSERT_TRUE(ImportMusicXml(score, document, Write(OnePartScore({ each.right, each.left })), nullptr));
        const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
        const CBarlineChunk* barline = grid->GetSystem(0)->GetRightBarline();
        // One barline object serves as the right of one column and the left of the next; the
        // comparison is of pointers. What either measure says about the boundary must therefore be
        // merged into that object and not wipe out what the other side set.
        ASSERT_EQ(barline, grid->GetSystem(1)->GetLeftBarline());
        EXPECT_EQ(barline->GetType(), each.type);
        EXPECT_EQ(barline->GetPlayCount(), each.playCount);
    }
}

TEST_F(MusicXmlImporterMeasuresTest, EndingsPlayTheirPasses)
{
    // The program writes a repeat's first and second endings as ending
    // elements on the barlines; read back without them, the performance
    // of the file played the first ending on both passes and the second
    // after them (a lead sheet's last measures played three times where
    // its page prints them twice).
    const std::string firstStart = "<barline location=\"left\"><ending number=\"1\" type=\"start\"/></barline>";
    // The first ending's stop and the second's start are given by different measures, yet they
    // meet on one shared barline, which must hold both along with the repeat.
    const std::string firstStop = "<barline location=\"right\"><bar-style>light-heavy</bar-style>"
                                  "<ending number=\"1\" type=\"stop\"/><repeat direction=\"backward\"/></barline>";
    const std::string secondStart = "<barline location=\"left\"><ending number=\"2\" type=\"start\"/></barline>";
    const std::string secondEnd = "<barline location=\"right\"><ending number=\"2\" type=\"discontinue\"/>"
                                  "</barline>";
    CScore score;
    CHeadlessScoreDocument document;
    ASSERT_TRUE(ImportMusicXml(score, document, Write(OnePartScore({ "", firstStart + firstStop,
                                                                     secondStart + secondEnd, "" })),
                               nullptr));
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid->GetSystemCount(), 4);
    // The passes are a bit set with bit n - 1 for pass n: pass 1 is 1 and pass 2 is 2.
    EXPECT_EQ(grid->GetSystem(1)->GetLeftBarline()->GetEndingPasses(), 1U);
    EXPECT_TRUE(grid->GetSystem(1)->GetRightBarline()->IsEndingEnd());
    EXPECT_EQ(grid->GetSystem(1)->GetRightBarline()->GetEndingPasses(), 2U) << "the second ending starts there";
    EXPECT_EQ(grid->GetSystem(1)->GetRightBarline()->GetType(), CBarlineChunk::kEndRepeat);
    EXPECT_TRUE(grid->GetSystem(2)->GetRightBarline()->IsEndingEnd());
    EXPECT_EQ(grid->GetSystem(2)->GetRightBarline()->GetType(), CBarlineChunk::kSingle) << "as the file draws it";
    CPlayOrder order;
    CPlayOrderBuilder::Build(*score.GetPart(0), order);
    std::vector<int> played;
    for (int i = 0; i < order.GetCount(); ++i)
        played.push_back(order.GetEntry(i).systemIndex);
    // The first pass plays columns 0 and 1, and the end repeat sends it back to 0, as no start
    // repeat comes earlier. On pass 2 column 1 is skipped, since its ending names pass 1 alone,
    // and play goes on with 2 and then 3.
    EXPECT_EQ(played, (std::vector<int>{ 0, 1, 0, 2, 3 }));

    // An ending of several passes names them all; numbers past 32 name none.
    const struct {
        const char* numbers;
        DWORD passes;
    } lists[] = { { "1, 2", 3U }, { "1,3", 5U }, { "2 33", 2U } };
    // Commas, spaces or both may part the numbers. "1, 2" sets bits 0 and 1, which is 3; "1,3"
    // sets bits 0 and 2, 1 + 4 = 5; in "2 33" the 33 has no bit in a 32-bit set, so 2 alone
    // remains.
    for (const auto& list : lists) {
        SCOPED_TRACE(list.numbers);
        CScore several;
        CHeadlessScoreDocument holder;
        const std::string start = std::string("<barline location=\"left\"><ending number=\"") + list.numbers
                                  + "\" type=\"start\"/></barline>";
        ASSERT_TRUE(ImportMusicXml(several, holder, Write(OnePartScore({ "", start })), nullptr));
        EXPECT_EQ(several.GetPart(0)->GetSystemManager()->GetSystem(1)->GetLeftBarline()->GetEndingPasses(),
                  list.passes);
    }
}

TEST_F(MusicXmlImporterMeasuresTest, PrintMarksSetTheLineBreaks)
{
    struct Case {
        const char* print;
        int mark;
    };
    // A new system in the file gives the same mark as an empty print element, so the file's line
    // breaks do not bind the layout; a new page and a refused new system do leave a mark.
    const Case cases[] = {
        { "<print new-system=\"yes\"/>", CBarlineChunk::kBreakFree },
        { "<print new-page=\"yes\"/>", CBarlineChunk::kBreakPage },
        { "<print new-system=\"no\"/>", CBarlineChunk::kBreakKeepLine },
        { "<print new-page=\"no\" new-system=\"no\"/>", CBarlineChunk::kBreakKeepLine },
        { "<print/>", CBarlineChunk::kBreakFree },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.print);
        CScore score;
        CHeadlessScoreDocument document;
        // The print element opens the second measure, and its mark belongs to the barline before
        // that measure, the left one of column 1.
        ASSERT_TRUE(ImportMusicXml(score, document, Write(OnePartScore({ "", each.print })), nullptr));
        EXPECT_EQ(score.GetPart(0)->GetSystemManager()->GetSystem(1)->GetLeftBarline()->GetLayoutBreak(), each.mark);
    }
}

TEST_F(MusicXmlImporterMeasuresTest, BackupAndForwardMoveTheRunningPosition)
{
    const std::string note = "<note><pitch><step>E</step><octave>4</octave></pitch><duration>4</duration>"
                             "<type>half</type><voice>1</voice></note>";
    // With 2 divisions to a quarter, a half lasts 4. The two voice-1 halves take the position to
    // 8, the backup of 4 to 4, and the voice-2 half to 8 again. The backup of 8 returns to 0,
    // where the forward of voice 2 leaves a quarter rest and moves to 2. The last forward names no
    // voice and just moves on to 4; a rest made at 2 would show up as a third event.
    ASSERT_TRUE(Import(OnePartScore({ "<attributes><divisions>2</divisions><time><beats>4</beats>"
                                      "<beat-type>4</beat-type></time><clef><sign>G</sign></clef></attributes>"
                                      + note + note + "<backup><duration>4</duration></backup>"
                                      "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration>"
                                      "<type>half</type><voice>2</voice></note>"
                                      "<backup><duration>8</duration></backup>"
                                      "<forward><duration>2</duration><voice>2</voice></forward>"
                                      "<forward><duration>2</duration></forward>" })))
        << m_error.ToStdString();
    const std::vector<CVerticalEventChunk*> events = Events(*MeasureAt(0, 0));
    // The forward in voice 2 made a quarter rest beside the first half; the
    // backup put the voice-2 half beside the second. (The voices are put in
    // their canonical slots afterwards.)
    ASSERT_EQ(events.size(), 2U);
    // Counts over all slots rather than asking for a given voice, because the voices may have
    // changed slots. Both results are set to 0 first, so the same variables serve for each event.
    const auto count = [](const CVerticalEventChunk& event, int& stems, int& quarterRests) {
        stems = 0;
        quarterRests = 0;
        for (int slot = 0; slot < CStaff::kVoiceCount; ++slot) {
            stems += dynamic_cast<const CStemChunk*>(event.GetVoiceChunk(slot)) != nullptr ? 1 : 0;
            const auto* rest = dynamic_cast<const CRestChunk*>(event.GetVoiceChunk(slot));
            quarterRests += rest != nullptr && rest->GetDurationCode() == 4 ? 1 : 0;
        }
    };
    int stems = 0;
    int rests = 0;
    count(*events[0], stems, rests);
    EXPECT_EQ(stems, 1);
    EXPECT_EQ(rests, 1);
    count(*events[1], stems, rests);
    EXPECT_EQ(stems, 2);
    EXPECT_EQ(rests, 0);
}

// Where two voices share a staff, their rests stand clear of each other's
// notes, the upper voice's above, the lower voice's below (the corpus's
// two-voice demonstration drew them on the other voice's heads); a measure
// of one voice keeps its rests on the middle line.
TEST_F(MusicXmlImporterMeasuresTest, RestsOfTwoVoicesStandAboveAndBelow)
{
    const auto note = [](const char* voice) {
        return std::string("<note><pitch><step>B</step><octave>4</octave></pitch><duration>2</duration>"
                           "<type>quarter</type><voice>")
            + voice + "</voice></note>";
    };
    const auto rest = [](const char* voice) {
        return std::string("<note><rest/><duration>2</duration><type>quarter</type><voice>") + voice
            + "</voice></note>";
    };
    // In the first measure the voices cross: voice 1 rests while voice 2 plays its B, then the
    // other way round, so each rest meets a note of the other voice. The backup of 4 is the full
    // 2/4 measure at 2 divisions to a quarter. The second measure holds voice 1 alone and serves
    // as the contrast.
    ASSERT_TRUE(Import(OnePartScore({ "<attributes><divisions>2</divisions><time><beats>2</beats>"
                                      "<beat-type>4</beat-type></time><clef><sign>G</sign></clef></attributes>"
                                          + rest("1") + note("1") + "<backup><duration>4</duration></backup>"
                                          + note("2") + rest("2"),
                                      rest("1") + note("1") })))
        << m_error.ToStdString();
    // Collects the rests in the order of the events, so in the first measure the rest of voice 1
    // comes first and that of voice 2, a quarter later, second.
    const auto restPositions = [this](int column) {
        std::vector<int> positions;
        for (const CVerticalEventChunk* event : Events(*MeasureAt(0, column))) {
            for (int slot = 0; slot < CStaff::kVoiceCount; ++slot) {
                if (const auto* found = dynamic_cast<const CRestChunk*>(event->GetVoiceChunk(slot)))
                    positions.push_back(found->GetStaffPosition());
            }
        }
        return positions;
    };
    // A larger position is higher on the staff: the upper voice's rest moves 4 up from the default
    // and the lower voice's 4 down.
    EXPECT_EQ(restPositions(0), (std::vector<int>{ CRestChunk::kDefaultPosition + 4, CRestChunk::kDefaultPosition - 4 }));
    EXPECT_EQ(restPositions(1), std::vector<int>{ CRestChunk::kDefaultPosition });
}

// Common and cut time come in as their symbols when the numbers are theirs;
// other numbers keep their figures.
TEST_F(MusicXmlImporterMeasuresTest, TheTimeSymbolsBecomeSymbols)
{
    // A denominator of 0 marks a symbol, and the numerator tells which: 4 for common time, 2 for
    // cut time. The symbol is taken only when the figures agree with it, so common with 3/4 stays
    // 3/4, and single-number with 2/2 stays 2/2 because it is neither of the two symbols.
    const struct {
        const char* time;
        int numerator;
        int denominator;
    } cases[] = {
        { "<time symbol=\"common\"><beats>4</beats><beat-type>4</beat-type></time>", 4, 0 },
        { "<time symbol=\"cut\"><beats>2</beats><beat-type>2</beat-type></time>", 2, 0 },
        { "<time><beats>4</beats><beat-type>4</beat-type></time>", 4, 4 },
        { "<time symbol=\"common\"><beats>3</beats><beat-type>4</beat-type></time>", 3, 4 },
        { "<time symbol=\"single-number\"><beats>2</beats><beat-type>2</beat-type></time>", 2, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Import fills the fixture's one score, where the loops above make a score per case, so it
        // has to be cleared before each import.
        Reset();
        ASSERT_TRUE(Import(OnePartScore({ std::string("<attributes><divisions>1</divisions>") + c.time
                                          + "<clef><sign>G</sign></clef></attributes>" })))
            << m_error.ToStdString();
        const CSystem* system = Grid()->GetSystem(0);
        const auto* signature = dynamic_cast<const CTimeSignatureChunk*>(system->GetTimeSignature());
        ASSERT_NE(signature, nullptr);
        EXPECT_EQ(signature->GetNumerator(), c.numerator);
        EXPECT_EQ(signature->GetDenominator(), c.denominator);
    }
}

} // namespace
} // namespace ov::test
