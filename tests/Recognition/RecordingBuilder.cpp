/*
 * Writes each cursor move and creator call as a line of text in m_log, with one Put overload per
 * kind of argument, and answers mostly with a fixed null or true. The cursor moves also keep a
 * position per cursor in m_walk, which GetStaffCount and GetStaffChords read back. A walk has to
 * place the system cursor before the stave cursor, because a system move clears the staff. While
 * m_systemStaves is empty, m_walk stays untouched and the structure queries go to the base
 * builder.
 */
#include "Recognition/RecordingBuilder.h"

#include "Mac/MacMFC/Rect.h"
#include "Score/Chunks/Durations/DurationChunk.h"

#include <algorithm>
#include <sstream>

namespace ov::test {

namespace {

void Put(std::ostringstream& out, int v)
{
    out << ' ' << v;
}

// Without this overload a bool would be promoted to int and logged as 1 or 0, which could not be
// told from a number.
void Put(std::ostringstream& out, bool v)
{
    out << ' ' << (v ? "true" : "false");
}

void Put(std::ostringstream& out, const CRect& r)
{
    out << " [" << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << ']';
}

void Put(std::ostringstream& out, const CString& text)
{
    out << " \"" << text.ToStdString() << '"';
}

// An empty list still leaves its mark as " ()"; the values 1 and 2 give " (1 2)".
void Put(std::ostringstream& out, const std::vector<int>& values)
{
    out << " (";
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i == 0 ? "" : " ") << values[i];
    out << ')';
}

// An arc from (10, 20) to (50, 20) in the box 8, 12, 52, 20 that opens upward gives " (10 20 50
// 20) [8 12 52 20] up".
void Put(std::ostringstream& out, const SBuilderArc& arc)
{
    out << " (" << arc.left.x << ' ' << arc.left.y << ' ' << arc.right.x << ' ' << arc.right.y << ')';
    Put(out, arc.box);
    out << (arc.opensUpward ? " up" : " down");
}

// Tells only null from not null, because an address differs from run to run and no expected line
// could hold it.
void Put(std::ostringstream& out, const void* p)
{
    out << ' ' << (p != nullptr ? "ptr" : "null");
}

} // namespace

// The score's address may be passed on here because SRecordingScore comes first in the list of
// bases. In the other order the base builder would get a score not yet constructed, and would
// outlive it at the end.
CRecordingBuilder::CRecordingBuilder(int staffCount)
    : CScoreBuilder(&m_score, 0)
    , m_nStaffCount(staffCount)
{
}

// The fold calls Put once per argument, from left to right, and the static type picks the
// overload. The overloads have to stand above this template: for built-in types such as int,
// lookup sees only what is declared before it.
template <typename... Args>
void CRecordingBuilder::Log(const char* name, const Args&... args)
{
    std::ostringstream out;
    out << name;
    (Put(out, args), ...);
    m_log.push_back(out.str());
}

void CRecordingBuilder::ResetCursor(int n)
{
    Log("ResetCursor", n);
}

CRecordingBuilder::~CRecordingBuilder() = default;

bool CRecordingBuilder::MoveSystemCursor(int n, int a)
{
    Log("MoveSystemCursor", n, a);
    // Without systems of the suite's own, or with n outside the cursor range, the move is logged
    // and accepted but no position is kept.
    if (m_systemStaves.empty() || !ValidWalk(n))
        return true;
    SWalk& walk = m_walk[std::size_t(n)];
    // From the starting value -1, kNext leads to system 0; another value of a is taken as the
    // index itself. The result is stored even when it lies outside the page, so a failed step past
    // the end is not undone.
    walk.system = a == kNext ? walk.system + 1 : a;
    // Lets the next MoveStaveCursor with kNext land on staff 0 of the new system.
    walk.staff = -1;
    // With m_systemStaves {2, 3}, three kNext moves from the start give true, true and false.
    return walk.system >= 0 && walk.system < int(m_systemStaves.size());
}

bool CRecordingBuilder::MoveStaveCursor(int n, int a)
{
    Log("MoveStaveCursor", n, a);
    if (m_systemStaves.empty() || !ValidWalk(n))
        return true;
    SWalk& walk = m_walk[std::size_t(n)];
    walk.staff = a == kNext ? walk.staff + 1 : a;
    // The system is checked first because it is the index into m_systemStaves; the last test is
    // reached only when that index is valid.
    return walk.system >= 0 && walk.system < int(m_systemStaves.size()) && walk.staff >= 0
        && walk.staff < m_systemStaves[std::size_t(walk.system)];
}

int CRecordingBuilder::GetSystemCount() const
{
    return m_systemStaves.empty() ? CScoreBuilder::GetSystemCount() : int(m_systemStaves.size());
}

// A cursor that stands before the first system or past the last one has 0 staves, as has an n
// outside the cursor range.
int CRecordingBuilder::GetStaffCount(int n) const
{
    if (m_systemStaves.empty())
        return CScoreBuilder::GetStaffCount(n);
    if (!ValidWalk(n))
        return 0;
    const int system = m_walk[std::size_t(n)].system;
    return system >= 0 && system < int(m_systemStaves.size()) ? m_systemStaves[std::size_t(system)] : 0;
}

int CRecordingBuilder::WalkedStaff(int n) const
{
    // GetStaffCount gives 0 for a system out of range, which turns down staff 0 and up; the staff
    // -1 of a fresh walk needs the test of its own. After this the loop below indexes only
    // existing systems.
    if (!ValidWalk(n) || GetStaffCount(n) <= m_walk[std::size_t(n)].staff || m_walk[std::size_t(n)].staff < 0)
        return -1;
    // Adds the staves of the systems above: with {2, 3}, staff 1 of system 1 is page-wide staff 1
    // + 2 = 3.
    int staff = m_walk[std::size_t(n)].staff;
    for (int s = 0; s < m_walk[std::size_t(n)].system; ++s)
        staff += m_systemStaves[std::size_t(s)];
    return staff;
}

// Appends to the caller's list and does not clear it, so chords of several staves can be gathered
// in one list.
void CRecordingBuilder::GetStaffChords(int n, std::vector<CVerticalEventChunk*>& chords) const
{
    if (m_systemStaves.empty()) {
        CScoreBuilder::GetStaffChords(n, chords);
        return;
    }
    const int staff = WalkedStaff(n);
    // m_staffChords may be shorter than the page has staves; a staff without an entry adds
    // nothing.
    if (staff >= 0 && staff < int(m_staffChords.size()))
        chords.insert(chords.end(), m_staffChords[std::size_t(staff)].begin(), m_staffChords[std::size_t(staff)].end());
}

// The accepted staff is not written to m_walk, so GetStaffChords goes on answering for the staff
// reached by the moves.
bool CRecordingBuilder::SetCursorToStave(int n, int staffNumber)
{
    Log("SetCursorToStave", n, staffNumber);
    return staffNumber >= 0 && staffNumber < m_nStaffCount;
}

bool CRecordingBuilder::SetCursorToNearestStaff(int n, int y)
{
    Log("SetCursorToNearestStaff", n, y);
    return true;
}

bool CRecordingBuilder::SetCursorToStaffBelow(int n, int y)
{
    Log("SetCursorToStaffBelow", n, y);
    return true;
}

void CRecordingBuilder::CopyCursor(int from, int to)
{
    Log("CopyCursor", from, to);
}

CClefChunk* CRecordingBuilder::AddClef(int n, const CRect& rect, int kind)
{
    Log("AddClef", n, rect, kind);
    return nullptr;
}

CKeySignatureChunk* CRecordingBuilder::AddKeySignature(int n, const CRect& rect, int flatOrSharp, int count)
{
    Log("AddKeySignature", n, rect, flatOrSharp, count);
    return nullptr;
}

CTimeSignatureChunk* CRecordingBuilder::AddTimeSignature(int n, int leftX, int numerator, int denominator)
{
    Log("AddTimeSignature", n, leftX, numerator, denominator);
    return nullptr;
}

CRestChunk* CRecordingBuilder::AddRest(int n, int x, int code, int dots, const CRect& rect)
{
    Log("AddRest", n, x, code, dots, rect);
    // Held by pointer, so the address handed out stays good when the vector grows. The builder
    // keeps ownership.
    m_restChunks.push_back(std::make_unique<CRestChunk>(0, code, dots));
    return m_restChunks.back().get();
}

CBeamChunkData* CRecordingBuilder::AddBeam(int n, int startY, int endY)
{
    Log("AddBeam", n, startY, endY);
    return nullptr;
}

CStemChunk* CRecordingBuilder::AddBeamedStem(int n, int x, int code, int dots, bool up, CBeamChunkData* beam)
{
    Log("AddBeamedStem", n, x, code, dots, up, static_cast<const void*>(beam));
    return nullptr;
}

// The first number logged here is the step, where the other creators log n.
CNoteChunk* CRecordingBuilder::AddNote(int step, int staffSelector, int headKind, const CRect& rect)
{
    Log("AddNote", step, staffSelector, headKind, rect);
    return nullptr;
}

void CRecordingBuilder::SetStemLength(int n, CStemChunk* stem, bool up, const CRect& rect)
{
    Log("SetStemLength", n, static_cast<const void*>(stem), up, rect);
}

CArpeggioChunk* CRecordingBuilder::AddArpeggio(int n, CDurationChunk* chord, const CRect& rect,
                                               CArpeggioChunk* previous)
{
    // The chord by the left edge of its image, the previous arpeggio by its
    // index among those made.
    std::ostringstream line;
    // Builds its line by hand because the chord and the previous arpeggio need more than null or
    // not null. A full line reads "AddArpeggio 0 chord@120 [118 40 122 90] #0".
    line << "AddArpeggio " << n << ' ';
    if (chord != nullptr)
        line << "chord@" << chord->GetImageLeft();
    else
        line << "null";
    Put(line, rect);
    line << ' ';
    const auto made = std::find_if(m_arpeggios.begin(), m_arpeggios.end(),
                                   [previous](const std::unique_ptr<CArpeggioChunk>& a) { return a.get() == previous; });
    // "other" marks an arpeggio that is not in m_arpeggios, so a wrong link shows in the log.
    if (previous == nullptr || made == m_arpeggios.end())
        line << (previous == nullptr ? "null" : "other");
    else
        line << '#' << (made - m_arpeggios.begin());
    // The line is finished before the new arpeggio is added, since growing the vector may
    // invalidate the iterator the index was taken from.
    m_log.push_back(line.str());
    m_arpeggios.push_back(std::make_unique<CArpeggioChunk>(0, 0));
    return m_arpeggios.back().get();
}

CBarlineChunk* CRecordingBuilder::AddBarlines(int n, int x, int width)
{
    Log("AddBarlines", n, x, width);
    return nullptr;
}

bool CRecordingBuilder::AddEnding(int n, const CRect& rect, bool hasStart, bool hasEnd, int number)
{
    Log("AddEnding", n, rect, hasStart, hasEnd, number);
    return true;
}

CJumpChunk* CRecordingBuilder::AddJump(int n, const CRect& rect, int type)
{
    Log("AddJump", n, rect, type);
    return nullptr;
}

CMeasure* CRecordingBuilder::AddMeasureRepeat(int n, const CRect& rect, int kind)
{
    Log("AddMeasureRepeat", n, rect, kind);
    return nullptr;
}

CSystem* CRecordingBuilder::AddMultiMeasureRest(int n, const CRect& rect, int count)
{
    Log("AddMultiMeasureRest", n, rect, count);
    return nullptr;
}

CSimpleMeasureChunk* CRecordingBuilder::AddPedal(int n, const CRect& rect, int kind)
{
    Log("AddPedal", n, rect, kind);
    return nullptr;
}

CSimpleMeasureChunk* CRecordingBuilder::AddDynamics(int n, const CRect& rect, int kind)
{
    Log("AddDynamics", n, rect, kind);
    return nullptr;
}

CSimpleMeasureChunk* CRecordingBuilder::AddTempoSymbol(int n, const CRect& rect, int kind)
{
    Log("AddTempoSymbol", n, rect, kind);
    return nullptr;
}

CTextChunk* CRecordingBuilder::AddText(int n, const CRect& rect, const CString& text, int height, bool italic)
{
    Log("AddText", n, rect, text, height, italic);
    return nullptr;
}

CNoteChunk* CRecordingBuilder::AddGraceNotes(int n, int x, int step)
{
    Log("AddGraceNotes", n, x, step);
    return nullptr;
}

CNoteChunk* CRecordingBuilder::AddAppoggiatura(int n, int x, int step, int code)
{
    Log("AddAppoggiatura", n, x, step, code);
    return nullptr;
}

CTrillChunkData* CRecordingBuilder::AddTrill(int n, const CRect& rect)
{
    Log("AddTrill", n, rect);
    return nullptr;
}

CTupletChunkData* CRecordingBuilder::AddTuplet(int n, const CRect& rect, int number)
{
    Log("AddTuplet", n, rect, number);
    return nullptr;
}

bool CRecordingBuilder::AddSlurOrTie(int n, const SBuilderArc& arc, bool slursAllowed, int* commandId)
{
    Log("AddSlurOrTie", n, arc, slursAllowed);
    // One entry per call, whether or not anything is made, so the entries run parallel to the
    // logged arcs.
    m_arcExportStates.push_back(IsRecognitionExport());
    int made = 0;
    // The tie test comes first and ignores slursAllowed: a listed box gives a tie even where slurs
    // are forbidden. The box must be equal, not merely overlap.
    if (std::find(m_tieBoxes.begin(), m_tieBoxes.end(), arc.box) != m_tieBoxes.end())
        made = 16414;
    else if (slursAllowed && m_makesSlurs)
        made = 16436;
    // commandId may be null, and it keeps its old value when nothing is made.
    if (made != 0 && commandId != nullptr)
        *commandId = made;
    return made != 0;
}

CLongChunkData* CRecordingBuilder::AddHairpin(int n, const CRect& rect, bool crescendo)
{
    Log("AddHairpin", n, rect, crescendo);
    return nullptr;
}

CLongChunkData* CRecordingBuilder::AddCrescendo(int n, const CRect& rect, int kind)
{
    Log("AddCrescendo", n, rect, kind);
    return nullptr;
}

CLongChunkData* CRecordingBuilder::AddAccelerando(int n, const CRect& rect, int kind)
{
    Log("AddAccelerando", n, rect, kind);
    return nullptr;
}

CLongChunkData* CRecordingBuilder::AddOttava(int n, const CRect& rect)
{
    Log("AddOttava", n, rect);
    return nullptr;
}

CLongPedalChunkData* CRecordingBuilder::AddLongPedal(int n, const CRect& rect, const std::vector<int>& steps)
{
    Log("AddLongPedal", n, rect, steps);
    return nullptr;
}

} // namespace ov::test
