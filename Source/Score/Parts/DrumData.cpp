/*
 * Converts drum patterns between file bytes, notes in memory and hits timed in ticks. Load
 * resolves the name to a path in each folder in turn, and ReadFile parses the first file that
 * opens, adding notes through AddNote so that the measure and beat counts grow with them. For
 * playback, SelectBar chooses a pattern measure and rewinds the cursor, and repeated NextHit calls
 * then draw its notes and scale them to the part's measure. The folder overrides are static and
 * shared by all patterns, while the cursor and filter belong to one object.
 */
#include "Score/Parts/DrumData.h"

#include "Score/ProgramFolders.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QtEndian>

#include <algorithm>
#include <limits>

namespace ov {

namespace {

// A plain list of characters without a closing NUL, so sizeof gives exactly the four bytes that
// Save writes.
constexpr char kMagic[] = { 'O', 'V', 'D', 'P' };
constexpr WORD kVersion = 1;
// Magic, version, style, beats, measures: what listings read.
constexpr qint64 kHeaderBytes = 11;
// The header and the note count.
constexpr qint64 kNotesOffset = 15;
// The packed size, 2 + 1 + 2 + 1 + 2 + 1. sizeof(TDrumNote) may be larger through padding and must
// not replace it.
constexpr qint64 kNoteBytes = 9;
constexpr LONG kThousandths = 1000;
constexpr int kMaxWord = std::numeric_limits<WORD>::max();
constexpr const char* kBuiltInFolderPath = ":/drum_patterns";
constexpr const char* kStyleFolderName = "Style";

// Each name in a slot of 32 bytes, as the table has always held them.
constexpr const char* kStyleNames[CDrumData::kStyleCount] = {
    "Rock",         "Pop",         "Rock & Roll",       "Rhytm & Blues",     "Blues",
    "Dance",        "Disco",       "Triad Jazz",        "Contemp Jazz",      "Latin",
    "Caribbean",    "Country & Western", "World Music", "Ballroom Standard", "Ballroom Latin",
    "Classic",      "Swing",       "Easy Jazz",         "Rap",               "House",
    "Trance",       "AfroCuban",   "New Country",       "Waltz",
};

// An empty string means no override. The reference lets SetFolders write what GetFolder reads.
CString& UserFolderOverride()
{
    static CString folder;
    return folder;
}

CString& ProgramFolderOverride()
{
    static CString folder;
    return folder;
}

// Callers name T outright, so the field's width in the file does not hang on the type of the
// expression. A WORD of 300 becomes the bytes 2C 01.
template <typename T>
void AppendLittleEndian(QByteArray& bytes, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, static_cast<int>(sizeof(T)));
}

// The caller must have checked that sizeof(T) bytes are there. The address need not be aligned.
template <typename T>
T ReadLittleEndian(const char* bytes)
{
    return qFromLittleEndian<T>(bytes);
}

// The unit of offsets and durations: one beat's ticks, at least 1.
LONG BeatTicks(LONG measureLength, int beats)
{
    // A beat count of 0 is taken as 1, which makes the whole measure one beat.
    return measureLength / std::max(beats, 1);
}

// Bounds the 64-bit result before it is narrowed, so a large product ends at the greatest LONG
// instead of wrapping.
LONG ClampedTicks(long long ticks)
{
    return static_cast<LONG>(std::clamp<long long>(ticks, 0, std::numeric_limits<LONG>::max()));
}

} // namespace

// With 1920 ticks and 4 beats the unit is 480, so beat 2 with offset 500 starts at 960 + 240 =
// 1200.
LONG TDrumNote::GetStartTicks(LONG measureLength, int beats) const
{
    const long long unit = BeatTicks(measureLength, beats);
    return ClampedTicks(unit * beat + unit * offset / kThousandths);
}

LONG TDrumNote::GetDurationTicks(LONG measureLength, int beats) const
{
    const long long unit = BeatTicks(measureLength, beats);
    return std::max<LONG>(ClampedTicks(unit * duration / kThousandths), 1);
}

// Inverse of the two methods above, up to rounding: with a unit of 480, start 1200 gives beat 2
// and offset 500, and length 120 gives duration 250. Fractions are cut, so a start of 1 tick
// becomes offset 2 and reads back as 0. Measure, key and velocity are left alone.
void TDrumNote::SetFromTicks(LONG start, LONG length, LONG measureLength, int beats)
{
    // A measure with fewer ticks than beats gives a quotient of 0, which must not become the
    // divisor.
    const long long unit = std::max<LONG>(BeatTicks(measureLength, beats), 1);
    beat = static_cast<BYTE>(start / unit);
    offset = static_cast<WORD>(start % unit * kThousandths / unit);
    duration = static_cast<WORD>(static_cast<long long>(length) * kThousandths / unit);
}

bool TDrumNote::operator==(const TDrumNote& other) const
{
    return measure == other.measure && beat == other.beat && offset == other.offset && key == other.key
           && duration == other.duration && velocity == other.velocity;
}

CString CDrumData::GetFolder(int kind)
{
    switch (kind) {
    case kBuiltInFolder:
        return kBuiltInFolderPath;
    case kUserFolder:
        if (!UserFolderOverride().IsEmpty())
            return UserFolderOverride();
        // Without a data location there is no user folder.
        return GetProgramFolders().UserDataFolder().IsEmpty() ? CString()
                                                             : GetProgramFolders().UserDataFolder(kStyleFolderName);
    case kProgramFolder: {
        if (!ProgramFolderOverride().IsEmpty())
            return ProgramFolderOverride();
        const CString folder = GetProgramFolders().BesideProgram(kStyleFolderName);
        // Only a real program path gives the folder beside the program.
        return folder.Find('/') >= 0 ? folder : CString();
    }
    default:
        return CString();
    }
}

// Paths are worked out anew on each call, so patterns that already exist follow the change too.
void CDrumData::SetFolders(const CString& userFolder, const CString& programFolder)
{
    UserFolderOverride() = userFolder;
    ProgramFolderOverride() = programFolder;
}

bool CDrumData::IsValidName(const CString& name)
{
    const int length = name.GetLength();
    // The length is tested first, so an empty name is never indexed. Refusing a leading dot also
    // rules out "." and "..".
    if (length == 0 || length > kMaxNameBytes || name[0] == '.')
        return false;
    const char* bytes = name;
    // Scans the counted length, not up to a terminator, so a NUL inside the name is found.
    return std::none_of(bytes, bytes + length, [](char byte) { return byte == '/' || byte == '\\' || byte == '\0'; });
}

CString CDrumData::GetStyleName(int style)
{
    return style >= 0 && style < kStyleCount ? CString(kStyleNames[style]) : CString("Unknown");
}

CString CDrumData::GetPath(bool create, int kind) const
{
    const CString folder = GetFolder(kind);
    if (folder.IsEmpty() || !IsValidName(m_name))
        return CString();
    // Both paths are cleaned so that the prefix test below compares like with like.
    const QString folderPath = QDir::cleanPath(folder.ToQString());
    const QString path = QDir::cleanPath(folderPath + QLatin1Char('/') + m_name.ToQString() + kExtension);
    // A bare name stays in its folder; anything else is refused.
    if (!path.startsWith(folderPath + QLatin1Char('/')) || path.indexOf(QLatin1Char('/'), folderPath.size() + 1) >= 0)
        return CString();
    // The folder is made only after the name has passed, and never for the built-in resource
    // folder, which is read only.
    if (create && kind != kBuiltInFolder)
        QDir().mkpath(folderPath);
    return CString(path);
}

CString CDrumData::GetSavePath(bool create, bool user) const
{
    return GetPath(create, user ? kUserFolder : kProgramFolder);
}

bool CDrumData::Load(bool withNotes)
{
    if (m_name.IsEmpty())
        return true;
    if (!IsValidName(m_name))
        return false;
    // Cleared only after the two early returns, so silence and an invalid name keep the notes
    // already held. A header-only load drops them.
    m_notes.clear();
    m_cursor = 0;
    for (const int kind : { kBuiltInFolder, kUserFolder, kProgramFolder }) {
        const CString path = GetPath(false, kind);
        bool found = false;
        const bool read = !path.IsEmpty() && ReadFile(path, withNotes, found);
        // The first file that opens decides, even if it is damaged: a later folder is no fallback
        // for it.
        if (found)
            return read;
    }
    return true;
}

bool CDrumData::ReadFile(const CString& path, bool withNotes, bool& found)
{
    QFile file(path.ToQString());
    found = file.open(QIODevice::ReadOnly);
    if (!found)
        return false;
    const QByteArray header = file.read(withNotes ? kNotesOffset : kHeaderBytes);
    // The size test must come first, because the magic and version are read straight from the
    // buffer.
    if (header.size() < kHeaderBytes || !std::equal(std::begin(kMagic), std::end(kMagic), header.constData())
        || ReadLittleEndian<WORD>(header.constData() + 4) > kVersion)
        return false;
    m_style = static_cast<BYTE>(header[6]);
    m_beats = ReadLittleEndian<WORD>(header.constData() + 7);
    m_measures = ReadLittleEndian<WORD>(header.constData() + 9);
    if (!withNotes)
        return true;
    if (header.size() < kNotesOffset)
        return false;
    const DWORD count = ReadLittleEndian<DWORD>(header.constData() + kHeaderBytes);
    // A damaged count cannot make the load read past the file's end.
    const qint64 fits = std::max<qint64>(file.size() - kNotesOffset, 0) / kNoteBytes;
    // A file of 35 bytes has room for (35 - 15) / 9 = 2 whole notes. If it claims 5, two are read
    // and the result is false.
    const qint64 wanted = std::min<qint64>(count, fits);
    for (qint64 index = 0; index < wanted; ++index) {
        const QByteArray bytes = file.read(kNoteBytes);
        if (bytes.size() < kNoteBytes)
            return false;
        TDrumNote note;
        note.measure = ReadLittleEndian<WORD>(bytes.constData());
        note.beat = static_cast<BYTE>(bytes[2]);
        note.offset = ReadLittleEndian<WORD>(bytes.constData() + 3);
        note.key = static_cast<BYTE>(bytes[5]);
        note.duration = ReadLittleEndian<WORD>(bytes.constData() + 6);
        note.velocity = static_cast<BYTE>(bytes[8]);
        AddNote(note);
    }
    return count <= fits;
}

bool CDrumData::Save() const
{
    const CString path = GetSavePath(true, true);
    if (path.IsEmpty())
        return false;
    QByteArray bytes(kMagic, static_cast<int>(sizeof kMagic));
    AppendLittleEndian<WORD>(bytes, kVersion);
    bytes.append(static_cast<char>(m_style));
    AppendLittleEndian<WORD>(bytes, m_beats);
    AppendLittleEndian<WORD>(bytes, m_measures);
    AppendLittleEndian<DWORD>(bytes, static_cast<DWORD>(m_notes.size()));
    for (const TDrumNote& note : m_notes) {
        AppendLittleEndian<WORD>(bytes, note.measure);
        bytes.append(static_cast<char>(note.beat));
        AppendLittleEndian<WORD>(bytes, note.offset);
        bytes.append(static_cast<char>(note.key));
        AppendLittleEndian<WORD>(bytes, note.duration);
        bytes.append(static_cast<char>(note.velocity));
    }
    // The old file stays until the new one is complete.
    QSaveFile file(path.ToQString());
    // The chain stops at the first failure. Without commit QSaveFile discards what was written and
    // the old file remains.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Tests by opening, so a file that cannot be read counts as absent. Built-in patterns are not
// looked for.
bool CDrumData::FileExists() const
{
    for (const int kind : { kUserFolder, kProgramFolder }) {
        const CString path = GetPath(false, kind);
        QFile file(path.ToQString());
        if (!path.IsEmpty() && file.open(QIODevice::ReadOnly))
            return true;
    }
    return false;
}

void CDrumData::AddNote(const TDrumNote& note)
{
    m_notes.push_back(note);
    // A note in measure 3 needs at least 4 measures. The cap matters for measure 65535, whose
    // count of 65536 would wrap to 0 in a WORD.
    m_measures = static_cast<WORD>(std::max<int>(m_measures, std::min(note.measure + 1, kMaxWord)));
    m_beats = static_cast<WORD>(std::max<int>(m_beats, note.beat + 1));
}

void CDrumData::SetMinMeasures(int measures)
{
    m_measures = static_cast<WORD>(std::max<int>(m_measures, std::min(measures, kMaxWord)));
}

void CDrumData::SetNameFromFile(const CString& fileName)
{
    // "Swing.v2.ovd" gives "Swing", and ".ovd" gives an empty name, which is silence.
    const int stop = fileName.Find('.');
    m_name = stop >= 0 ? fileName.Left(stop) : fileName;
}

void CDrumData::MakeSilent()
{
    m_name.Empty();
    m_notes.clear();
    m_cursor = 0;
}

CString CDrumData::GetListText() const
{
    CString text;
    // The open end is the greatest LONG, so it is handled apart: adding 1 for the 1-based display
    // would overflow.
    if (m_lastMeasure == kOpenEnd)
        text.Format("%3i - ...\t%s", static_cast<int>(m_firstMeasure) + 1, m_name);
    else
        text.Format("%3i - %-3i\t%s", static_cast<int>(m_firstMeasure) + 1, static_cast<int>(m_lastMeasure) + 1,
                    m_name);
    return text;
}

void CDrumData::BeginMeasure(LONG measure)
{
    // With first measure 4 and a pattern of 2 measures, measure 7 plays pattern measure 3 % 2 = 1.
    // The unsigned subtraction cannot overflow, and the floor of 1 avoids a division by zero.
    const auto distance = static_cast<DWORD>(measure) - static_cast<DWORD>(m_firstMeasure);
    m_filter = static_cast<LONG>(distance % std::max<DWORD>(m_measures, 1));
    m_cursor = 0;
}

const TDrumNote* CDrumData::NextNote()
{
    while (m_cursor < m_notes.size()) {
        // The cursor moves before the test, so the next call resumes behind the note returned. The
        // pointer holds only until m_notes changes.
        const TDrumNote& note = m_notes[m_cursor++];
        if (m_filter == -1 || note.measure == m_filter)
            return &note;
    }
    return nullptr;
}

void CDrumData::SelectBar(int bar)
{
    BeginMeasure(bar);
}

// The numerator stands in for the pattern's own beat count, so a pattern beat takes the length of
// a beat of the part. When no note is left, hit stays untouched.
bool CDrumData::NextHit(LONG measureLength, int numerator, SDrumHit& hit)
{
    const TDrumNote* note = NextNote();
    if (note == nullptr)
        return false;
    hit.key = note->key;
    hit.velocity = note->velocity;
    hit.start = note->GetStartTicks(measureLength, numerator);
    hit.length = note->GetDurationTicks(measureLength, numerator);
    return true;
}

} // namespace ov
