// CBarFitter: the lengths the staves of a column agree on, the readings
// that would make an over-long voice fit, and the choice among them by the
// onsets of the other staves. Ticks: 43008 per quarter note.

#include "Recognition/bars/BarFitter.h"

#include "Recognition/bars/JointVoiceFit.h"
#include "Recognition/bars/ShortVoiceFit.h"
#include "Recognition/bars/TableVoice.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace ov {

namespace {

using bar_ticks::SameLength;
using bar_ticks::TicksOf;
using bar_ticks::VoiceEnd;

// More readings than this in one voice are not combined: the search grows
// as two to their number.
constexpr int kMostOptions = 12;
// The readings of one kind tried before those of the next, when two fit
// a voice with the same agreement and the same number of changes.
enum EOptionRank { kTripletRank = 0, kBeamRank = 1, kFlagRank = 2, kDotRank = 2, kRestRank = 3 };

bool IsWholeBarRest(const SStaffBar& staff)
{
    int events = 0;
    bool whole = false;
    for (const SBarVoice& voice : staff.voices) {
        for (const SBarEvent& event : voice.events) {
            ++events;
            whole = event.wholeBarRest;
        }
    }
    return events == 1 && whole;
}

// One reading of a voice: the events it changes, their new lengths, and
// how much shorter it makes the voice.
struct SOption {
    std::vector<SBarChange> changes;
    std::vector<std::pair<int, int>> lengths;
    int saving = 0;
    int rank = 0;
    // The events it changes, as bits of their index (options on the same
    // event do not combine).
    unsigned long long events = 0;
};

unsigned long long EventBit(int index)
{
    return index < 64 ? 1ULL << index : 0;
}

class CVoiceFit : private CTableVoice {
public:
    using CTableVoice::CTableVoice;

    // The changes that make the voice end at `target`; none when no
    // reading fits or two fit alike.
    std::vector<SBarChange> Mend(int target) const
    {
        const std::vector<SOption> options = Options();
        const int excess = VoiceEnd({m_events}) - target;
        const int count = std::min(int(options.size()), kMostOptions);
        const int current = Agreement({}, nullptr);
        bool found = false;
        bool tied = false;
        int bestAgreement = 0;
        int bestSize = 0;
        int bestRank = 0;
        unsigned bestSet = 0;
        for (unsigned set = 1; set < (1u << count); ++set) {
            int saving = 0;
            int rank = 0;
            int size = 0;
            unsigned long long used = 0;
            bool overlapping = false;
            for (int i = 0; i < count; ++i) {
                if ((set & (1u << i)) == 0)
                    continue;
                const SOption& option = options[std::size_t(i)];
                overlapping = overlapping || (used & option.events) != 0;
                used |= option.events;
                saving += option.saving;
                rank += option.rank;
                ++size;
            }
            if (overlapping || !SameLength(saving, excess))
                continue;
            bool movedStacked = false;
            const int agreement = Agreement(Lengths(options, set), &movedStacked);
            // A reading that moves notes stacked with other staves' notes
            // must bring more of them together than the reading as it
            // stands; one that moves none of them may keep the agreement.
            if (agreement < current || (agreement == current && movedStacked))
                continue;
            const bool better = !found || agreement > bestAgreement
                                || (agreement == bestAgreement
                                    && (size < bestSize || (size == bestSize && rank < bestRank)));
            if (better) {
                tied = false;
                found = true;
                bestAgreement = agreement;
                bestSize = size;
                bestRank = rank;
                bestSet = set;
            } else if (agreement == bestAgreement && size == bestSize && rank == bestRank) {
                tied = true;
            }
        }
        std::vector<SBarChange> changes;
        if (!found || tied)
            return changes;
        for (int i = 0; i < count; ++i) {
            if ((bestSet & (1u << i)) != 0)
                changes.insert(changes.end(), options[std::size_t(i)].changes.begin(),
                               options[std::size_t(i)].changes.end());
        }
        return changes;
    }

private:
    void AddOption(std::vector<SOption>& options, SOption option, const std::vector<int>& events) const
    {
        for (int event : events)
            option.events |= EventBit(event);
        option.saving = 0;
        for (const auto& [event, length] : option.lengths)
            option.saving += m_events[std::size_t(event)].ticks - length;
        if (option.saving > 0)
            options.push_back(std::move(option));
    }

    bool Plain(const SBarEvent& event) const { return !event.tuplet && !event.wholeBarRest && event.ticks > 0; }

    std::vector<SOption> Options() const
    {
        std::vector<SOption> options;
        const int count = int(m_events.size());
        // Three equal notes alone under one beam: a triplet without its
        // number.
        std::map<int, std::vector<int>> beams;
        for (int i = 0; i < count; ++i) {
            if (m_events[std::size_t(i)].beam >= 0)
                beams[m_events[std::size_t(i)].beam].push_back(i);
        }
        const bool compound = m_system.columns[std::size_t(m_column)].compound;
        for (const auto& [beam, members] : beams) {
            if (members.size() != 3 || compound)
                continue;
            const SBarEvent& first = m_events[std::size_t(members.front())];
            const bool equal = std::all_of(members.begin(), members.end(), [&](int i) {
                const SBarEvent& event = m_events[std::size_t(i)];
                return Plain(event) && event.code == first.code && event.dots == 0 && event.code >= kDurationEighth;
            });
            if (!equal)
                continue;
            SOption option;
            option.rank = kTripletRank;
            for (int i : members) {
                option.changes.push_back(Change(SBarChange::kTriplet, i, first.code, 0));
                option.lengths.emplace_back(i, m_events[std::size_t(i)].ticks * 2 / 3);
            }
            AddOption(options, std::move(option), members);
        }
        const int spacing = std::max(m_system.spacing, 1);
        for (int i = 0; i + 1 < count; ++i) {
            // Two quarter stems side by side whose free ends line up: eighths
            // under a beam that was not found.
            const SBarEvent& left = m_events[std::size_t(i)];
            const SBarEvent& right = m_events[std::size_t(i + 1)];
            const auto quarterStem = [this](const SBarEvent& event) {
                return Plain(event) && !event.rest && event.beam < 0 && event.code == kDurationQuarter
                       && event.dots == 0 && event.stemEnd != 0;
            };
            if (quarterStem(left) && quarterStem(right) && left.stemUp == right.stemUp
                && std::abs(left.stemEnd - right.stemEnd) <= spacing && right.x - left.x <= 4 * spacing) {
                SOption option;
                option.rank = kBeamRank;
                for (int event : {i, i + 1}) {
                    option.changes.push_back(Change(SBarChange::kDuration, event, kDurationEighth, 0));
                    option.lengths.emplace_back(event, TicksOf(kDurationEighth, 0));
                }
                AddOption(options, std::move(option), {i, i + 1});
            }
        }
        for (int i = 0; i < count; ++i) {
            // A note hanging from a beam read as a half or a quarter, where
            // the beam's other notes read shorter: its head read hollow or
            // its stem's end short of the beam (a turned page's thin stem);
            // it is as long as the beam's nearest other note.
            const SBarEvent& event = m_events[std::size_t(i)];
            if (event.beam < 0 || !Plain(event) || event.rest || event.dots != 0 || event.code > kDurationQuarter
                || event.code < kDurationHalf)
                continue;
            int nearest = -1;
            for (int j = 0; j < count; ++j) {
                const SBarEvent& other = m_events[std::size_t(j)];
                if (j != i && other.beam == event.beam && Plain(other) && other.code >= kDurationEighth
                    && (nearest < 0 || std::abs(other.x - event.x) < std::abs(m_events[std::size_t(nearest)].x - event.x)))
                    nearest = j;
            }
            if (nearest < 0)
                continue;
            const int code = m_events[std::size_t(nearest)].code;
            SOption option;
            option.rank = kBeamRank;
            option.changes.push_back(Change(SBarChange::kDuration, i, code, 0));
            option.lengths.emplace_back(i, TicksOf(code, 0));
            AddOption(options, std::move(option), {i});
        }
        for (int i = 0; i < count; ++i) {
            const SBarEvent& event = m_events[std::size_t(i)];
            if (!Plain(event))
                continue;
            // The bar's last stem, up and unbeamed: its flag may touch the
            // barline and have gone with it.
            if (i + 1 == count && !event.rest && event.beam < 0 && event.stemUp && event.stemEnd != 0
                && event.code >= kDurationQuarter && event.code < kDuration128th && LastOfStaff(event)) {
                SOption option;
                option.rank = kFlagRank;
                option.changes.push_back(Change(SBarChange::kDuration, i, event.code + 1, event.dots));
                option.lengths.emplace_back(i, TicksOf(event.code + 1, event.dots));
                AddOption(options, std::move(option), {i});
            }
            // A dot where a tie or slur ends: the arc's end; a dot beside a
            // flagged note: the end of its flag, whose tip hangs level with
            // the head right of it.
            const bool flagged = !event.rest && event.beam < 0 && event.code >= kDurationEighth && event.stemEnd != 0;
            if (event.dots > 0 && (event.arcEnd || flagged)) {
                SOption option;
                option.rank = kDotRank;
                option.changes.push_back(Change(SBarChange::kDuration, i, event.code, event.dots - 1));
                option.lengths.emplace_back(i, TicksOf(event.code, event.dots - 1));
                AddOption(options, std::move(option), {i});
            }
            // A rest over another symbol's ink: that symbol's ink.
            if (event.rest && event.overlapsInk) {
                SOption option;
                option.rank = kRestRank;
                option.changes.push_back(Change(SBarChange::kRemove, i, event.code, event.dots));
                option.lengths.emplace_back(i, 0);
                AddOption(options, std::move(option), {i});
            }
        }
        std::stable_sort(options.begin(), options.end(),
                         [](const SOption& a, const SOption& b) { return a.rank < b.rank; });
        return options;
    }

    // Whether nothing of the staff's bar stands right of the event.
    bool LastOfStaff(const SBarEvent& last) const
    {
        for (const SBarVoice& voice : Staff().voices) {
            for (const SBarEvent& event : voice.events) {
                if (event.x > last.x)
                    return false;
            }
        }
        return true;
    }

    const SStaffBar& Staff() const { return m_system.columns[std::size_t(m_column)].staves[std::size_t(m_staff)]; }

    // The new lengths of the options in the set, by event.
    static std::vector<std::pair<int, int>> Lengths(const std::vector<SOption>& options, unsigned set)
    {
        std::vector<std::pair<int, int>> lengths;
        for (std::size_t i = 0; i < options.size() && i < 32; ++i) {
            if ((set & (1u << i)) != 0)
                lengths.insert(lengths.end(), options[i].lengths.begin(), options[i].lengths.end());
        }
        return lengths;
    }

    // How many of the voice's events, with the new lengths, start with the
    // events stacked over or under them on the other staves, less how many
    // start apart from them; a removed event has no say. `movedStacked`,
    // when given, learns whether a stacked event starts elsewhere than read.
    int Agreement(const std::vector<std::pair<int, int>>& lengths, bool* movedStacked) const
    {
        int shift = 0;
        int agreement = 0;
        for (int i = 0; i < int(m_events.size()); ++i) {
            const SBarEvent& event = m_events[std::size_t(i)];
            int length = event.ticks;
            bool removed = false;
            for (const auto& [index, newLength] : lengths) {
                if (index == i) {
                    length = newLength;
                    removed = newLength == 0;
                }
            }
            const int onset = event.onset + shift;
            shift += length - event.ticks;
            if (removed)
                continue;
            const std::vector<int> onsets = StackedOnsets(event);
            const bool stacked = !onsets.empty();
            const bool together =
                std::any_of(onsets.begin(), onsets.end(), [onset](int other) { return SameLength(other, onset); });
            agreement += !stacked ? 0 : together ? 1 : -1;
            if (stacked && onset != event.onset && movedStacked != nullptr)
                *movedStacked = true;
        }
        return agreement;
    }
};

// The rest of the bar's length: the code and dots of one rest that long;
// false for a length no single rest has.
bool RestFor(int ticks, int& code, int& dots)
{
    for (code = 1; code <= kDuration128th; ++code) {
        for (dots = 0; dots <= 2; ++dots) {
            if (SameLength(TicksOf(code, dots), ticks))
                return true;
        }
    }
    return false;
}

// The event read as the change gives it (a removed one lasting nothing and
// standing nowhere), and the onsets after it moved.
void Apply(SBarVoice& voice, const SBarChange& change)
{
    SBarEvent& event = voice.events[std::size_t(change.event)];
    switch (change.kind) {
    case SBarChange::kDuration:
        event.code = change.code;
        event.dots = change.dots;
        event.ticks = TicksOf(change.code, change.dots);
        if (change.code <= kDurationQuarter)
            event.beam = -1;
        break;
    case SBarChange::kTriplet:
        event.ticks = event.ticks * 2 / 3;
        event.tuplet = true;
        break;
    case SBarChange::kRemove:
        event.ticks = 0;
        event.x = -1;
        break;
    }
    for (std::size_t i = std::size_t(change.event) + 1; i < voice.events.size(); ++i)
        voice.events[i].onset = voice.events[i - 1].onset + voice.events[i - 1].ticks;
}

std::vector<int> Others(const SBarColumn& column, int s)
{
    std::vector<int> others;
    for (int other = 0; other < int(column.staves.size()); ++other) {
        if (other != s)
            others.push_back(other);
    }
    return others;
}

// The other staves that read the length, whose onsets add up.
std::vector<int> Fitting(const SBarColumn& column, int s, int length)
{
    std::vector<int> fitting;
    for (int other : Others(column, s)) {
        if (SameLength(CBarFitter::StaffLength(column.staves[std::size_t(other)]), length))
            fitting.push_back(other);
    }
    return fitting;
}

// The changes that end every voice of the staff that runs past `target`
// there, as far as a reading does, its notes placed by the references.
std::vector<SBarChange> MendOverLongStaff(const SSystemBars& system, int c, int s, int target,
                                          const std::vector<int>& references)
{
    std::vector<SBarChange> changes;
    const SStaffBar& staff = system.columns[std::size_t(c)].staves[std::size_t(s)];
    for (int v = 0; v < int(staff.voices.size()); ++v) {
        if (VoiceEnd(staff.voices[std::size_t(v)]) <= target + CBarFitter::kTolerance)
            continue;
        const std::vector<SBarChange> mended = CVoiceFit(system, c, s, v, references).Mend(target);
        changes.insert(changes.end(), mended.begin(), mended.end());
    }
    return changes;
}

} // namespace

void CBarFitter::LengthenShortVoices(SSystemBars& system, int c, std::vector<SBarChange>& changes)
{
    SBarColumn& column = system.columns[std::size_t(c)];
    // A pickup's staves may all read short, and so may the two halves of a
    // bar split at a phrase end; elsewhere the staves that read the time
    // signature's length place the notes of those that do not, unless as
    // many staves read short with no beam to read otherwise.
    if (column.opening || column.signature <= 0 || HalfOfASplitBar(system, c))
        return;
    std::vector<int> full;
    int firmlyShort = 0;
    for (int s = 0; s < int(column.staves.size()); ++s) {
        const SStaffBar& staff = column.staves[std::size_t(s)];
        const int length = StaffLength(staff);
        if (SameLength(length, column.signature))
            full.push_back(s);
        else if (length > 0 && length < column.signature && !CShortVoiceFit::HasLongerReading(staff))
            ++firmlyShort;
    }
    if (full.empty()) {
        // No staff fills the bar: where the system's beams are left open,
        // staves misread alike under them are read longer together.
        if (CJointVoiceFit::HasOpenBeams(system)) {
            SBarColumn& mended = system.columns[std::size_t(c)];
            for (const SBarChange& change : CJointVoiceFit(system, c).Mend(column.signature)) {
                Apply(mended.staves[std::size_t(change.staff)].voices[std::size_t(change.voice)], change);
                changes.push_back(change);
            }
        }
        return;
    }
    if (int(full.size()) < firmlyShort)
        return;
    for (int s = 0; s < int(column.staves.size()); ++s) {
        SStaffBar& staff = column.staves[std::size_t(s)];
        const int length = StaffLength(staff);
        if (length <= 0 || length >= column.signature - kTolerance)
            continue;
        for (int v = 0; v < int(staff.voices.size()); ++v) {
            for (const SBarChange& change : CShortVoiceFit(system, c, s, v, full).Mend(column.signature)) {
                Apply(staff.voices[std::size_t(v)], change);
                changes.push_back(change);
            }
        }
    }
}

bool CBarFitter::HalfOfASplitBar(const SSystemBars& system, int c)
{
    const SBarColumn& column = system.columns[std::size_t(c)];
    const int length = AgreedLength(column);
    if (length >= column.signature - kTolerance)
        return false;
    for (int neighbour : {c - 1, c + 1}) {
        if (neighbour < 0 || neighbour >= int(system.columns.size()))
            continue;
        const SBarColumn& other = system.columns[std::size_t(neighbour)];
        if (other.signature == column.signature && SameLength(length + AgreedLength(other), column.signature))
            return true;
    }
    return false;
}

int CBarFitter::StaffLength(const SStaffBar& staff)
{
    if (IsWholeBarRest(staff))
        return -1;
    int length = 0;
    for (const SBarVoice& voice : staff.voices)
        length = std::max(length, VoiceEnd(voice));
    return length;
}

int CBarFitter::AgreedLength(const SBarColumn& column)
{
    std::vector<std::pair<int, int>> counts;
    // A staff that shows nothing in the part's first bar rests through it
    // as its time signature gives: it reads the signature's length.
    int empty = 0;
    for (const SStaffBar& staff : column.staves) {
        const int length = StaffLength(staff);
        empty += length == 0 && column.opening ? 1 : 0;
        if (length <= 0)
            continue;
        const auto same = std::find_if(counts.begin(), counts.end(),
                                       [length](const auto& entry) { return SameLength(entry.first, length); });
        if (same != counts.end())
            ++same->second;
        else
            counts.emplace_back(length, 1);
    }
    int most = 0;
    int length = 0;
    int signatureCount = 0;
    for (const auto& [read, count] : counts) {
        if (column.signature > 0 && SameLength(read, column.signature))
            signatureCount = count;
        if (count > most || (count == most && read < length)) {
            most = count;
            length = read;
        }
    }
    if (column.signature <= 0)
        return length;
    signatureCount += empty;
    if (most == 0 || signatureCount >= most || length > column.signature)
        return column.signature;
    return length;
}

int CBarFitter::UnanimousLength(const SBarColumn& column, int& staves)
{
    int length = 0;
    staves = 0;
    for (const SStaffBar& staff : column.staves) {
        const int read = StaffLength(staff);
        if (read <= 0)
            continue;
        if (staves > 0 && !SameLength(read, length)) {
            staves = 0;
            return 0;
        }
        length = read;
        ++staves;
    }
    if (staves < 2) {
        staves = 0;
        return 0;
    }
    return length;
}

int CBarFitter::PrintedOverLength(const SBarColumn& column, const std::vector<SUnfitBar>& unfit, std::size_t first)
{
    int staves = 0;
    const int length = UnanimousLength(column, staves);
    if (staves == 0 || column.signature <= 0 || length <= column.signature + kTolerance
        || unfit.size() - first != std::size_t(staves))
        return 0;
    return length;
}

int CBarFitter::PrintedShortLength(const SBarColumn& column)
{
    // Two staves can lose the same length to misreadings of their own (a
    // song's voice and its clarinet each an eighth short in one bar): it
    // takes three agreeing to tell a bar printed short.
    constexpr int kFewestAgreeing = 3;
    int staves = 0;
    const int length = UnanimousLength(column, staves);
    if (staves < kFewestAgreeing || column.opening || column.signature <= 0
        || length >= column.signature - kTolerance)
        return 0;
    return length;
}

SBarFitting CBarFitter::Fit(const SSystemBars& table) const
{
    SBarFitting fitting;
    // The table as the changes so far read it.
    SSystemBars system = table;
    for (int c = 0; c < int(system.columns.size()); ++c) {
        LengthenShortVoices(system, c, fitting.changes);
        const SBarColumn& column = system.columns[std::size_t(c)];
        const int target = AgreedLength(column);
        fitting.lengths.push_back(target);
        const std::size_t firstChange = fitting.changes.size();
        const std::size_t firstUnfit = fitting.unfit.size();
        // The staves that run over are first fitted against every other
        // staff as read; those left over then against the staves that add
        // up, once the others are mended (two staves misread alike agree
        // with each other).
        std::vector<int> over;
        for (int s = 0; s < int(column.staves.size()); ++s) {
            const SStaffBar& staff = column.staves[std::size_t(s)];
            const int read = StaffLength(staff);
            if (read < 0) {
                // A whole-bar rest in a bar shorter than its signature rests
                // for the bar's length.
                int code = 0;
                int dots = 0;
                if (target > 0 && column.signature > 0 && target < column.signature - kTolerance
                    && RestFor(target, code, dots)) {
                    for (int v = 0; v < int(staff.voices.size()); ++v) {
                        if (!staff.voices[std::size_t(v)].events.empty())
                            fitting.changes.push_back({SBarChange::kDuration, c, s, v, 0, code, dots});
                    }
                }
                continue;
            }
            if (read > 0 && target > 0 && read > target + kTolerance)
                over.push_back(s);
        }
        std::vector<SBarChange> changes;
        for (int s : over) {
            const std::vector<SBarChange> mended = MendOverLongStaff(system, c, s, target, Others(column, s));
            changes.insert(changes.end(), mended.begin(), mended.end());
        }
        for (const SBarChange& change : changes)
            Apply(system.columns[std::size_t(c)].staves[std::size_t(change.staff)].voices[std::size_t(change.voice)],
                  change);
        fitting.changes.insert(fitting.changes.end(), changes.begin(), changes.end());
        for (int s : over) {
            const std::vector<int> references = Fitting(column, s, target);
            if (StaffLength(column.staves[std::size_t(s)]) <= target + kTolerance || references.empty())
                continue;
            for (const SBarChange& change : MendOverLongStaff(system, c, s, target, references)) {
                Apply(system.columns[std::size_t(c)].staves[std::size_t(s)].voices[std::size_t(change.voice)],
                      change);
                fitting.changes.push_back(change);
            }
        }
        for (int s = 0; s < int(column.staves.size()); ++s) {
            const int read = StaffLength(table.columns[std::size_t(c)].staves[std::size_t(s)]);
            const int now = StaffLength(column.staves[std::size_t(s)]);
            if (read > 0 && target > 0 && !SameLength(now, target))
                fitting.unfit.push_back({system.page, system.system, s + 1, c, column.number, read, target});
        }
        const int printed = PrintedOverLength(column, fitting.unfit, firstUnfit);
        if (printed > 0) {
            fitting.changes.erase(fitting.changes.begin() + std::ptrdiff_t(firstChange), fitting.changes.end());
            fitting.unfit.erase(fitting.unfit.begin() + std::ptrdiff_t(firstUnfit), fitting.unfit.end());
            fitting.lengths.back() = printed;
            fitting.asWritten.push_back(c);
        } else if (PrintedShortLength(table.columns[std::size_t(c)]) > 0) {
            fitting.asWritten.push_back(c);
        }
    }
    return fitting;
}

} // namespace ov
