// Drum patterns and their files, with the user's and the program's pattern
// folders in temporary folders: the file format's edges, the folders'
// order, names that must not become paths, broken files and failing saves,
// the built-in set, the library operations and the ticks of a note.

#include "Score/Parts/DrumData.h"

#include "MIDI/Dialogs/DrumPatternLibrary.h"
#include "UnprivilegedScope.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace ov {
namespace {

// A pattern file's bytes, field by field.
class PatternBytes {
public:
    // Appends exactly four bytes and no terminator, so the text passed in must hold at least four
    // characters.
    PatternBytes& Magic(const char* magic)
    {
        m_bytes.append(magic, 4);
        return *this;
    }
    PatternBytes& U8(int value)
    {
        m_bytes.append(static_cast<char>(value));
        return *this;
    }
    // Writes the low byte first whatever the machine's own byte order, so 500 becomes F4 01. Bits
    // above the sixteenth are dropped.
    PatternBytes& U16(int value)
    {
        char buffer[2];
        qToLittleEndian(static_cast<quint16>(value), buffer);
        m_bytes.append(buffer, 2);
        return *this;
    }
    // Takes an unsigned value so that a count of 0xFFFFFFFF can be written unchanged.
    PatternBytes& U32(quint32 value)
    {
        char buffer[4];
        qToLittleEndian(value, buffer);
        m_bytes.append(buffer, 4);
        return *this;
    }
    // Magic, version, style, beats, measures.
    PatternBytes& Header(int version, int style, int beats, int measures)
    {
        // Gives 4 + 2 + 1 + 2 + 2 = 11 bytes. The note count is left out, so a test can end the
        // file here or append any count with U32.
        return Magic("OVDP").U16(version).U8(style).U16(beats).U16(measures);
    }
    // Gives 2 + 1 + 2 + 1 + 2 + 1 = 9 bytes. Measure and beat count from zero.
    PatternBytes& Note(int measure, int beat, int offset, int key, int duration, int velocity)
    {
        return U16(measure).U8(beat).U16(offset).U8(key).U16(duration).U8(velocity);
    }
    // For a temporary builder the reference lasts until the end of the full expression, so callers
    // pass it straight on or copy it.
    const QByteArray& Get() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The folders are static state of CDrumData, shared by all patterns, so they are set before a test
// and cleared after it. The fixture object is new for each test, which gives each one empty
// folders.
class DrumDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.isValid() && program.isValid());
        // The folder is named here but not made. Tests can thus check that a save creates it, or
        // put a file in its place, and its parent is where a name with "../" would land.
        userFolder = user.filePath(QStringLiteral("Style"));
        CDrumData::SetFolders(CString(userFolder), CString(program.path()));
    }
    // Without this the static folders would go on naming directories that are removed together
    // with the fixture.
    void TearDown() override { CDrumData::SetFolders(CString(), CString()); }

    // A failed assertion here leaves this helper but not the test that called it. The file is
    // closed when the function returns, so its bytes are on hand for a following Load.
    void WriteFile(const QString& folder, const char* name, const QByteArray& bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".ovd"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void WriteUserFile(const char* name, const QByteArray& bytes) const { WriteFile(userFolder, name, bytes); }

    static CDrumData Named(const CString& name)
    {
        CDrumData pattern;
        pattern.SetName(name);
        return pattern;
    }

    // Removes its directory and the contents when the fixture is destroyed.
    QTemporaryDir user;
    QTemporaryDir program;
    QString userFolder;
};

// Measures count from zero inside and from one in the list line, so 4 and 9 show as 5 and 10. Both
// numbers take three columns, the first padded on the left and the last on the right, and an open
// end shows as three dots.
TEST_F(DrumDataTest, ANewPatternAndItsListLine)
{
    CDrumData pattern = Named("Groove");
    EXPECT_EQ(pattern.GetMeasures(), 1);
    EXPECT_EQ(pattern.GetBeats(), 1);
    EXPECT_EQ(pattern.GetStyle(), 0);
    EXPECT_EQ(pattern.GetFirstMeasure(), 0);
    EXPECT_EQ(pattern.GetLastMeasure(), CDrumData::kOpenEnd);
    EXPECT_FALSE(pattern.HasNotes());
    EXPECT_STREQ(pattern.GetListText(), "  1 - ...\tGroove");
    pattern.SetFirstMeasure(4);
    pattern.SetLastMeasure(9);
    EXPECT_STREQ(pattern.GetListText(), "  5 - 10 \tGroove");
    // Silence clears the name but keeps the measure range, so the line still ends in its tab.
    pattern.MakeSilent();
    EXPECT_STREQ(pattern.GetListText(), "  5 - 10 \t");
}

// The wrong magics differ from the right one in a single byte each, so a comparison that skipped
// one of the four would let a case through.
TEST_F(DrumDataTest, TheHeaderIsCheckedByteForByte)
{
    struct Case {
        const char* what;
        const char* magic;
        int version;
        bool loads;
    };
    const Case cases[] = {
        { "version 1", "OVDP", 1, true },  { "version 0", "OVDP", 0, true },  { "version 2", "OVDP", 2, false },
        { "first byte", "XVDP", 1, false }, { "second byte", "OXDP", 1, false }, { "third byte", "OVXP", 1, false },
        { "fourth byte", "OVDX", 1, false },
    };
    for (const Case& c : cases) {
        // The zero count completes the 15 bytes a full load needs, which leaves the magic or the
        // version as the reason for a refusal.
        WriteUserFile("Checked", PatternBytes().Magic(c.magic).U16(c.version).U8(2).U16(4).U16(1).U32(0).Get());
        CDrumData pattern = Named("Checked");
        EXPECT_EQ(pattern.Load(true), c.loads) << c.what;
    }
}

// The header claims one beat and one measure, but the note stands at measure 3, beat 2, counted
// from zero. Loading raises the totals to 3 + 1 = 4 measures and 2 + 1 = 3 beats.
TEST_F(DrumDataTest, NotesWidenAHeaderThatSaysLess)
{
    WriteUserFile("Wide", PatternBytes().Header(1, 7, 1, 1).U32(1).Note(3, 2, 500, 38, 250, 100).Get());
    CDrumData pattern = Named("Wide");
    ASSERT_TRUE(pattern.Load(true));
    EXPECT_EQ(pattern.GetMeasures(), 4);
    EXPECT_EQ(pattern.GetBeats(), 3);
    EXPECT_EQ(pattern.GetStyle(), 7);
    ASSERT_EQ(pattern.GetNotes().size(), 1u);
    const TDrumNote& note = pattern.GetNotes()[0];
    EXPECT_EQ(note.measure, 3);
    EXPECT_EQ(note.beat, 2);
    EXPECT_EQ(note.offset, 500);
    EXPECT_EQ(note.key, 38);
    EXPECT_EQ(note.duration, 250);
    EXPECT_EQ(note.velocity, 100);
}

TEST_F(DrumDataTest, AHeaderOnlyLoadReadsElevenBytes)
{
    // The file ends after the measures: enough for a listing, not for notes.
    WriteUserFile("Short", PatternBytes().Header(1, 3, 6, 2).Get());
    CDrumData listed = Named("Short");
    EXPECT_TRUE(listed.Load(false));
    EXPECT_EQ(listed.GetBeats(), 6);
    EXPECT_EQ(listed.GetMeasures(), 2);
    EXPECT_EQ(listed.GetStyle(), 3);
    // The same 11 bytes fail a full load, which also needs the four bytes of the count.
    CDrumData full = Named("Short");
    EXPECT_FALSE(full.Load(true)) << "shorter than its note count";

    WriteUserFile("Full", PatternBytes().Header(1, 0, 4, 1).U32(1).Note(0, 0, 0, 36, 100, 90).Get());
    // The file holds a note, yet a load without notes leaves the pattern empty. HasNotes therefore
    // says nothing about the file after such a load.
    CDrumData header = Named("Full");
    EXPECT_TRUE(header.Load(false));
    EXPECT_FALSE(header.HasNotes());
}

// A failed load still keeps the whole notes it read before the end, so callers must look at the
// result and not at whether notes are present.
TEST_F(DrumDataTest, BrokenFilesStopAtTheirEnd)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        std::size_t notes;
    };
    const PatternBytes two = PatternBytes().Note(0, 0, 0, 36, 100, 90).Note(0, 1, 0, 38, 100, 90);
    // The count is a claim, not a size: 0xFFFFFFFF notes of 9 bytes would be about 38 GB, so
    // reading has to stop at the file's end. In the last case 3 of a note's 9 bytes are there, and
    // no partial note is added.
    const Case cases[] = {
        { "shorter than the header", PatternBytes().Magic("OVDP").U16(1).Get(), 0 },
        { "count three, two notes", PatternBytes().Header(1, 0, 4, 1).U32(3).Get() + two.Get(), 2 },
        { "huge count", PatternBytes().Header(1, 0, 4, 1).U32(0xFFFFFFFF).Get() + two.Get(), 2 },
        { "half a note after the count", PatternBytes().Header(1, 0, 4, 1).U32(1).U16(0).U8(0).Get(), 0 },
    };
    for (const Case& c : cases) {
        WriteUserFile("Broken", c.bytes);
        CDrumData pattern = Named("Broken");
        EXPECT_FALSE(pattern.Load(true)) << c.what;
        EXPECT_EQ(pattern.GetNotes().size(), c.notes) << c.what;
    }
}

// A pattern without a name and a name without a file both count as a successful load. A true
// result is therefore no proof that a file was found; FileExists answers that.
TEST_F(DrumDataTest, SilenceAndMissingFilesLoadEmpty)
{
    CDrumData silence;
    EXPECT_TRUE(silence.Load(true));
    CDrumData missing = Named("Nowhere");
    EXPECT_TRUE(missing.Load(true));
    EXPECT_FALSE(missing.HasNotes());
    EXPECT_EQ(missing.GetBeats(), 1);
}

TEST_F(DrumDataTest, FoldersAreAskedInOrder)
{
    // A built-in pattern shadows the user's file of its name.
    WriteUserFile("Swing", PatternBytes().Header(1, 5, 7, 1).U32(0).Get());
    // The user's file says 7 beats and style 5, so 4 beats and style 16 can come only from the
    // built-in pattern.
    CDrumData swing = Named("Swing");
    ASSERT_TRUE(swing.Load(true));
    EXPECT_EQ(swing.GetBeats(), 4);
    EXPECT_EQ(swing.GetStyle(), 16);
    EXPECT_TRUE(swing.HasNotes());
    EXPECT_TRUE(swing.FileExists()) << "the user's file is there";

    // A user file shadows the program's.
    WriteFile(program.path(), "Mine", PatternBytes().Header(1, 1, 3, 1).U32(0).Get());
    CDrumData mine = Named("Mine");
    EXPECT_TRUE(mine.FileExists());
    ASSERT_TRUE(mine.Load(false));
    EXPECT_EQ(mine.GetBeats(), 3);
    WriteUserFile("Mine", PatternBytes().Header(1, 1, 5, 1).U32(0).Get());
    // The same object is loaded again after the user's file appears, and 3 beats become 5. The
    // folders are searched anew at this load, not remembered from the last one.
    ASSERT_TRUE(mine.Load(false));
    EXPECT_EQ(mine.GetBeats(), 5);

    // Only the user's and the program's folders count for existence.
    EXPECT_FALSE(Named("Mambo").FileExists());
}

// An empty pattern takes the 11 header bytes and a 4-byte count, 15 in all. Two notes add 2 * 9
// bytes, which makes 33.
TEST_F(DrumDataTest, SavedPatternsLoadBack)
{
    CDrumData empty = Named("Empty");
    ASSERT_TRUE(empty.Save()) << "the user folder is made";
    EXPECT_EQ(QFileInfo(userFolder + QStringLiteral("/Empty.ovd")).size(), 15);

    CDrumData pattern = Named("Saved");
    pattern.SetStyle(9);
    pattern.SetBeats(3);
    // The later note goes in first. The comparison at the end asks that whatever order the pattern
    // holds its notes in survives the file.
    pattern.AddNote({ 1, 2, 333, 42, 250, 80 });
    pattern.AddNote({ 0, 0, 0, 36, 1000, 127 });
    // The notes reach measure 1 and so need two measures. Reading back 4 shows that a header
    // claiming more than its notes need is kept.
    pattern.SetMinMeasures(4);
    ASSERT_TRUE(pattern.Save());
    EXPECT_EQ(QFileInfo(userFolder + QStringLiteral("/Saved.ovd")).size(), 15 + 2 * 9);
    CDrumData read = Named("Saved");
    ASSERT_TRUE(read.Load(true));
    EXPECT_EQ(read.GetStyle(), 9);
    EXPECT_EQ(read.GetBeats(), 3);
    EXPECT_EQ(read.GetMeasures(), 4);
    EXPECT_EQ(read.GetNotes(), pattern.GetNotes());
}

// The name check, save, load, path, delete and copy must agree on which names they take, since a
// gap in one of them would reach a file outside the folder. A refused name fails to load, unlike a
// good name that merely has no file.
TEST_F(DrumDataTest, OnlyBareNamesBecomePaths)
{
    // The limit counts bytes, not characters, and the extension comes on top of it.
    const std::string longest(CDrumData::kMaxNameBytes, 'x');
    const std::string tooLong(CDrumData::kMaxNameBytes + 1, 'x');
    const struct {
        const char* what;
        // The NUL case passes its length of 3, because a plain literal would end at the NUL and
        // become the valid name "a".
        CString name;
        bool valid;
    } cases[] = {
        { "plain", "Groove 2", true },
        { "200 bytes", CString(longest.c_str()), true },
        { "inner full stop", "a.b", true },
        { "201 bytes", CString(tooLong.c_str()), false },
        { "parent folder", "../Escape", false },
        { "slash", "a/b", false },
        { "backslash", "a\\b", false },
        { "leading full stop", ".hidden", false },
        { "NUL", CString("a\0b", 3), false },
    };
    // A bystander that the deletions below must leave alone.
    WriteUserFile("Target", PatternBytes().Header(1, 0, 4, 1).U32(0).Get());
    for (const auto& c : cases) {
        EXPECT_EQ(CDrumData::IsValidName(c.name), c.valid) << c.what;
        CDrumData pattern = Named(c.name);
        // Save comes first because the deletion further down succeeds only if there is a file.
        // That deletion in turn clears the name before the copy.
        EXPECT_EQ(pattern.Save(), c.valid) << c.what;
        EXPECT_EQ(pattern.Load(true), c.valid) << c.what;
        EXPECT_EQ(pattern.GetPath(false, CDrumData::kUserFolder).IsEmpty(), !c.valid) << c.what;
        EXPECT_EQ(DeleteUserPattern(c.name), c.valid) << c.what;
        EXPECT_EQ(CopyBuiltInPattern("Swing.ovd", CString(userFolder), c.name + CDrumData::kExtension), c.valid)
            << c.what;
    }
    // From the Style folder, "../Escape" would have landed here, one level up.
    EXPECT_FALSE(QFile::exists(user.filePath(QStringLiteral("Escape.ovd"))));
    EXPECT_TRUE(QFile::exists(userFolder + QStringLiteral("/Target.ovd")));
}

TEST_F(DrumDataTest, AFailedSaveLeavesNoFile)
{
    // A file where the user folder should be.
    QFile blocker(userFolder);
    // Opening for writing creates the empty file, and a directory cannot be made at a path a file
    // already holds.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CDrumData blocked = Named("Blocked");
    EXPECT_FALSE(blocked.Save());

    // A folder where the pattern file should be.
    ASSERT_TRUE(QFile::remove(userFolder));
    ASSERT_TRUE(QDir().mkpath(userFolder + QStringLiteral("/Taken.ovd")));
    CDrumData taken = Named("Taken");
    EXPECT_FALSE(taken.Save());
    // The listing takes files only, so the Taken.ovd directory does not count. Hidden files are
    // included to catch a temporary file left behind.
    EXPECT_EQ(QDir(userFolder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A save that cannot finish, in a folder that takes no new file or on a
// disk that fills half-way, keeps the old pattern's file as it was.
TEST_F(DrumDataTest, AFailedSaveKeepsTheOldPattern)
{
    CDrumData old = Named("Kept");
    old.AddNote({ 0, 0, 0, 36, 1000, 127 });
    ASSERT_TRUE(old.Save());
    const QString path = userFolder + QStringLiteral("/Kept.ovd");
    QFile saved(path);
    // These bytes are the reference for the check after both failed saves.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = saved.readAll();
    saved.close();

    CDrumData changed = Named("Kept");
    // 4000 notes take 15 + 4000 * 9 = 36015 bytes, well past the 8192-byte limit set below, so the
    // write fails part of the way through.
    for (int measure = 0; measure < 4000; ++measure)
        changed.AddNote({ static_cast<WORD>(measure), 1, 0, 38, 500, 90 });

    ::chmod(user.path().toUtf8().constData(), 0755);
    ::chmod(userFolder.toUtf8().constData(), 0555);
    {
        // Permission bits do not stop root, so this save runs inside the scope. The parent folder
        // was opened to 0755 first, so that the read-only folder is what stops the save and not
        // the way to it.
        test::UnprivilegedScope ordinaryUser;
        EXPECT_FALSE(changed.Save()) << "a folder that takes no new file";
    }
    ::chmod(userFolder.toUtf8().constData(), 0755);

    struct rlimit limits {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limits), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that Save can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limits;
    // Lowering the soft limit alone lets an ordinary process raise it again afterwards.
    small.rlim_cur = 8192;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later, so the limit and the signal handler are back in place
    // before a failure is reported.
    const bool written = changed.Save();
    ::setrlimit(RLIMIT_FSIZE, &limits);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written) << "a disk that fills half-way";

    // Opening by path again reads whatever file now has the name, so a replaced file would be
    // noticed too.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), oldBytes);
    EXPECT_EQ(QDir(userFolder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{ QStringLiteral("Kept.ovd") });
    CDrumData read = Named("Kept");
    ASSERT_TRUE(read.Load(true));
    EXPECT_EQ(read.GetNotes(), old.GetNotes());
}

// The name ends at the first full stop, not at the extension, and a name without one is taken
// whole.
TEST_F(DrumDataTest, NamesFromFiles)
{
    CDrumData pattern;
    pattern.SetNameFromFile("My.Groove.ovd");
    EXPECT_STREQ(pattern.GetName(), "My");
    pattern.SetNameFromFile("Plain");
    EXPECT_STREQ(pattern.GetName(), "Plain");
}

// Style 23 is the last with a name. The style is one byte in the file, so values up to 255 can
// arrive and get the fallback text.
TEST_F(DrumDataTest, StyleNames)
{
    EXPECT_STREQ(CDrumData::GetStyleName(0), "Rock");
    EXPECT_STREQ(CDrumData::GetStyleName(3), "Rhytm & Blues");
    EXPECT_STREQ(CDrumData::GetStyleName(23), "Waltz");
    EXPECT_STREQ(CDrumData::GetStyleName(24), "Unknown");
    EXPECT_STREQ(CDrumData::GetStyleName(255), "Unknown");
}

TEST_F(DrumDataTest, EveryBuiltInPatternLoadsWithNotes)
{
    std::vector<SDrumPatternRecord> records;
    AddPatternFiles(CDrumData::kBuiltInFolder, true, records);
    ASSERT_EQ(records.size(), 104u);
    for (const SDrumPatternRecord& record : records) {
        CDrumData pattern = Named(record.name);
        ASSERT_TRUE(pattern.Load(true)) << record.name;
        EXPECT_TRUE(pattern.HasNotes()) << record.name;
        EXPECT_TRUE(record.builtIn);
        // The list record and the full load must agree on the beats, even though notes can widen
        // what a header says.
        EXPECT_EQ(pattern.GetBeats(), record.beats) << record.name;
    }
    // Fixed values for a few patterns, since the loop above would not notice a record and a load
    // that were wrong in the same way.
    const struct {
        const char* name;
        int beats;
    } beats[] = { { "Click 2_4", 2 }, { "Click 6_8 (in 2)", 2 }, { "Click 3_4", 3 }, { "Jazz Waltz", 3 },
                  { "Walzin'", 3 },   { "Swing", 4 },            { "Drivin' Groove", 4 } };
    for (const auto& b : beats) {
        CDrumData pattern = Named(b.name);
        ASSERT_TRUE(pattern.Load(false)) << b.name;
        EXPECT_EQ(pattern.GetBeats(), b.beats) << b.name;
    }
}

// Runs in sequence on one folder: the copy and the written files are listed, then the copy is
// saved and one file deleted.
TEST_F(DrumDataTest, TheLibraryListsCopiesAndDeletes)
{
    ASSERT_TRUE(CopyBuiltInPattern("Swing.ovd", CString(userFolder), "My Swing.ovd"));
    EXPECT_FALSE(CopyBuiltInPattern("swing.ovd", CString(userFolder), "Other.ovd")) << "names match exactly";
    EXPECT_FALSE(CopyBuiltInPattern("Nothing.ovd", CString(userFolder), "Other.ovd"));
    WriteUserFile("Ballad", PatternBytes().Header(1, 1, 4, 1).U32(0).Get());
    WriteUserFile("Ballad Salad", PatternBytes().Header(1, 1, 4, 2).U32(0).Get());
    WriteUserFile("Three", PatternBytes().Header(1, 1, 3, 1).U32(0).Get());
    WriteUserFile("Five", PatternBytes().Header(1, 1, 5, 1).U32(0).Get());

    std::vector<SDrumPatternRecord> records;
    AddPatternFiles(CDrumData::kUserFolder, false, records);
    SortPatternRecords(records);
    std::vector<std::string> order;
    for (const SDrumPatternRecord& record : records)
        order.emplace_back(static_cast<const char*>(record.name));
    // The order falls from 5 beats over 4 to 3. Of the two Ballads, alike in beats and style, the
    // one with two measures comes first.
    EXPECT_EQ(order, (std::vector<std::string>{ "Five", "My Swing", "Ballad Salad", "Ballad", "Three" }));
    EXPECT_EQ(records[2].measures, 2);

    // A copy of a built-in pattern is the user's to change.
    CDrumData copy = Named("My Swing");
    ASSERT_TRUE(copy.Load(true));
    EXPECT_TRUE(copy.Save());

    // Deleting works once and then reports failure. The longer name that starts the same way must
    // survive.
    EXPECT_TRUE(DeleteUserPattern("Ballad"));
    EXPECT_FALSE(DeleteUserPattern("Ballad")) << "gone";
    EXPECT_TRUE(QFile::exists(userFolder + QStringLiteral("/Ballad Salad.ovd")));
}

// A beat is 480 / 4 = 120 ticks, and offset and duration are thousandths of a beat. Beat 1 with
// offset 500 starts at 120 + 60 = 180, and 250 lasts 30. Fractions are cut, so 360 + 119.88 gives
// 479, and a duration of zero still lasts one tick.
TEST_F(DrumDataTest, NotesInTicks)
{
    // A 4/4 measure of 480 ticks.
    const struct {
        int beat;
        int offset;
        int duration;
        LONG start;
        LONG length;
    } cases[] = { { 1, 500, 250, 180, 30 }, { 0, 0, 0, 0, 1 }, { 3, 999, 1000, 479, 120 } };
    for (const auto& c : cases) {
        TDrumNote note;
        note.beat = static_cast<BYTE>(c.beat);
        note.offset = static_cast<WORD>(c.offset);
        note.duration = static_cast<WORD>(c.duration);
        EXPECT_EQ(note.GetStartTicks(480, 4), c.start) << c.beat << " " << c.offset;
        EXPECT_EQ(note.GetDurationTicks(480, 4), c.length) << c.duration;
    }
    TDrumNote recorded;
    // 200 ticks are one beat of 120 and 80 over; 80 * 1000 / 120 is cut to 666, and 60 ticks are
    // 500 thousandths. Cutting again on the way back would give 199, so a round trip can lose a
    // tick.
    recorded.SetFromTicks(200, 60, 480, 4);
    EXPECT_EQ(recorded.beat, 1);
    EXPECT_EQ(recorded.offset, 666);
    EXPECT_EQ(recorded.duration, 500);
}

// The measure asked for is taken from the pattern's first measure and wrapped at its length of
// two: 8 - 3 = 5, and 5 % 2 = 1 picks the note with key 38.
TEST_F(DrumDataTest, AMeasureIterationRepeatsThePattern)
{
    CDrumData pattern = Named("Two");
    pattern.AddNote({ 0, 0, 0, 36, 100, 100 });
    pattern.AddNote({ 1, 0, 0, 38, 100, 100 });
    // Added after the note of measure 1, so the iteration must not miss a note of measure 0 that
    // arrives late.
    pattern.AddNote({ 0, 2, 0, 36, 100, 100 });
    pattern.SetFirstMeasure(3);
    const struct {
        LONG measure;
        std::vector<int> keys;
    } cases[] = { { 3, { 36, 36 } }, { 4, { 38 } }, { 5, { 36, 36 } }, { 8, { 38 } } };
    for (const auto& c : cases) {
        // Starts the iteration over for this measure; NextNote then hands out its notes and ends
        // with null.
        pattern.BeginMeasure(c.measure);
        std::vector<int> keys;
        while (const TDrumNote* note = pattern.NextNote())
            keys.push_back(note->key);
        EXPECT_EQ(keys, c.keys) << c.measure;
    }
}

} // namespace
} // namespace ov
