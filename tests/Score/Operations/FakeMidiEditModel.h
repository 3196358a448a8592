/*
 * Lets MIDI edit operations run against a small in-memory tree in place of a real score's MIDI
 * data. Parts own systems and tracks, tracks own measures and measures own events, while plain
 * pointers lead back up. A measure belongs to a system through its pointer and not through its
 * place in a list, and the start of a system is summed up from the lengths before it on each call.
 * Edits that reach past the last system first append systems, with ids from the model's own
 * counter, and then place the event. Operations hand in base class references, which the model
 * casts down without a check, so an object of the right kind must be passed.
 */
#pragma once

// A MIDI model in plain containers for the MIDI operation tests: parts with
// systems and tracks, tracks with one measure per system, measures with
// events, the instrument list and the division. It implements the lookups
// and edits the operations call, the way the real model does them, and
// dumps its whole state as text so that apply, undo and redo can be
// compared.

#include "Score/Operations/MidiEditModel.h"
#include "Score/Operations/MidiPath.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ov::test {

// Declared ahead because events, measures, systems and tracks point up to owners that are defined
// further down.
struct FakeMidiPart;
struct FakeMidiTrack;
struct FakeMidiSystem;
struct FakeMidiMeasure;

// One struct serves all kinds of event; status and subtype tell the kind, and fields a kind does
// not use keep their defaults. The path getters give null, since the measure is reached through
// GetEventMeasure.
struct FakeMidiEvent final : IMidiEventObject {
    DWORD GetPathId() const override { return id; }
    IMidiPathObject* GetPathPart() const override { return nullptr; }
    IMidiPathObject* GetPathTrack() const override { return nullptr; }
    IMidiPathObject* GetPathSystem() const override { return nullptr; }

    DWORD id = 0;
    // Points back to the owning measure. AddEvent sets it, so an event that has been created but
    // not yet added has null here.
    FakeMidiMeasure* measure = nullptr;
    int status = 0;
    int subtype = 0;
    // Ticks from the start of the event's measure, not of the part: tick 2000 in a second system
    // starting at 1920 is stored as 80.
    LONG time = 0;
    // AddEventTo and SetEventTime set this equal to time; SetEventTimes can give the two different
    // values.
    LONG secondTime = 0;
    int value = 0;
    int controllerValue = 0;
    // Separate from keySignature below: GetKey reads this field, GetKeySignature the other one
    // together with mode.
    int key = 0;
    int keySignature = 0;
    int mode = 0;
    std::vector<BYTE> data;
    int number = 0;
    DWORD smpte = 0;
    BYTE smpteFraction = 0;
    CString text;
    DWORD textInstrument = 0;
    int pitch = 0;
    int velocity = 0;
    int offVelocity = 0;
    LONG duration = 0;
    // The model reads these links and scoreHead but does not set them; a test that needs ties or
    // score heads fills them in itself.
    FakeMidiEvent* tiePrevious = nullptr;
    FakeMidiEvent* tieNext = nullptr;
    bool scoreHead = false;
    int program = 0;
    bool follow = false;
    DWORD instrument = 0;
};

struct FakeMidiMeasure final : IMidiPathObject {
    DWORD GetPathId() const override { return id; }
    IMidiPathObject* GetPathPart() const override { return nullptr; }
    IMidiPathObject* GetPathTrack() const override;
    IMidiPathObject* GetPathSystem() const override;

    DWORD id = 0;
    FakeMidiTrack* track = nullptr;
    // The system this measure lies in, compared by address. RemoveSystem deletes the measures that
    // point to a system before the system itself goes.
    FakeMidiSystem* system = nullptr;
    // AddEvent puts a new event behind those with the same or an earlier time.
    std::vector<std::unique_ptr<FakeMidiEvent>> events;
};

struct FakeMidiSystem final : IMidiPathObject {
    DWORD GetPathId() const override { return id; }
    IMidiPathObject* GetPathPart() const override;
    IMidiPathObject* GetPathTrack() const override { return nullptr; }
    IMidiPathObject* GetPathSystem() const override { return nullptr; }

    DWORD id = 0;
    FakeMidiPart* part = nullptr;
    // Each system has a copy of the signature in force and not just of changes, so lengths can be
    // computed without looking back. SetTimeSignature spreads a change over the systems that
    // follow.
    SMidiTimeSignature signature;
};

struct FakeMidiTrack final : IMidiPathObject {
    DWORD GetPathId() const override { return id; }
    IMidiPathObject* GetPathPart() const override;
    IMidiPathObject* GetPathTrack() const override { return nullptr; }
    IMidiPathObject* GetPathSystem() const override { return nullptr; }

    DWORD id = 0;
    FakeMidiPart* part = nullptr;
    CString name;
    // In the order of insertion, which need not be that of the systems: a measure put back by an
    // undo comes last. Use MeasureIn to find one, not an index.
    std::vector<std::unique_ptr<FakeMidiMeasure>> measures;

    // Gives null if the track has no measure there, as for a track added to a part that already
    // had systems. Callers have to expect that.
    FakeMidiMeasure* MeasureIn(const FakeMidiSystem* system) const
    {
        for (const auto& measure : measures) {
            if (measure->system == system)
                return measure.get();
        }
        return nullptr;
    }
};

struct FakeMidiPart final : IMidiPathObject {
    DWORD GetPathId() const override { return id; }
    IMidiPathObject* GetPathPart() const override { return nullptr; }
    IMidiPathObject* GetPathTrack() const override { return nullptr; }
    IMidiPathObject* GetPathSystem() const override { return nullptr; }

    DWORD id = 0;
    // Their order is the order in time, since StartOf adds up the lengths from the front.
    std::vector<std::unique_ptr<FakeMidiSystem>> systems;
    std::vector<std::unique_ptr<FakeMidiTrack>> tracks;
    // Points into tracks without owning; null means that the part has no drum track. RemoveTrack
    // clears it along with the track it points to.
    FakeMidiTrack* drumTrack = nullptr;
};

// Turning a pointer to a track, system or part into its base needs the complete class, so these
// bodies have to stand below all of the structs.
inline IMidiPathObject* FakeMidiMeasure::GetPathTrack() const { return track; }
inline IMidiPathObject* FakeMidiMeasure::GetPathSystem() const { return system; }
inline IMidiPathObject* FakeMidiSystem::GetPathPart() const { return part; }
inline IMidiPathObject* FakeMidiTrack::GetPathPart() const { return part; }

class FakeMidiEditModel final : public IMidiEditModel {
public:
    // The subtype that, with status 255, marks a time signature event. SetTimeSignature writes it
    // and HoldsTimeSignature looks for it.
    static constexpr int kTimeSignatureMeta = 0x58;

    // --- Building ---
    FakeMidiPart& AddPart(DWORD id)
    {
        parts.push_back(std::make_unique<FakeMidiPart>());
        parts.back()->id = id;
        return *parts.back();
    }
    // The new track gets no measures, not even for systems already there. Add the tracks before
    // the systems if each is to have a measure in every system.
    FakeMidiTrack& AddTrack(FakeMidiPart& part, DWORD id, const char* name = "")
    {
        InsertTrack(part, id, static_cast<int>(part.tracks.size()), name);
        return *part.tracks.back();
    }
    // A system at the end with a measure in every track, the measures'
    // ids following the system's.
    FakeMidiSystem& AddSystem(FakeMidiPart& part, DWORD id)
    {
        // Passes false so that InsertSystem makes no measures with ids from ownCounter. They are
        // made below with ids a test can foresee: system 10 with two tracks gets measures 11 and
        // 12, so the next free id is 13.
        InsertSystem(part, id, static_cast<int>(part.systems.size()), false);
        FakeMidiSystem& system = *part.systems.back();
        DWORD measureId = id;
        for (const auto& track : part.tracks)
            InsertMeasure(*track, system, ++measureId);
        return system;
    }
    FakeMidiEvent& AddEventTo(FakeMidiMeasure& measure, DWORD id, int status, LONG time, int subtype = 0)
    {
        // The status must be one that CreateMidiEvent knows, since the null it returns for others
        // would be dereferenced next. The time is set before AddEvent, which sorts by it.
        std::unique_ptr<IMidiEventObject> event = CreateMidiEvent(id, status, subtype);
        static_cast<FakeMidiEvent&>(*event).time = time;
        static_cast<FakeMidiEvent&>(*event).secondTime = time;
        return static_cast<FakeMidiEvent&>(*AddEvent(measure, std::move(event)));
    }
    // Takes indexes, not ids, and does not check them: the track and system must exist and the
    // track must have a measure in that system.
    FakeMidiMeasure& MeasureAt(FakeMidiPart& part, int track, int system)
    {
        return *part.tracks[static_cast<size_t>(track)]->MeasureIn(part.systems[static_cast<size_t>(system)].get());
    }

    // One line per object: the division and instruments, then per part its
    // drum track, systems (id, time signature, start) and per track its
    // measures system by system with their events.
    std::string Dump() const
    {
        std::ostringstream out;
        out << "division " << division << "\n";
        // The map is ordered by id, so an instrument removed and added again appears on its old
        // line and the dump compares equal.
        for (const auto& [id, values] : instruments)
            out << "instrument " << id << " p" << values.program << " d" << values.device << " c" << values.channel
                << (values.percussion ? " perc" : "") << (values.locked ? " locked" : "") << "\n";
        for (const auto& part : parts) {
            out << "part " << part->id << " drum " << (part->drumTrack != nullptr ? part->drumTrack->id : 0) << "\n";
            for (const auto& system : part->systems) {
                const SMidiTimeSignature& s = system->signature;
                out << " system " << system->id << " " << s.numerator << "/" << s.denominator << "/" << s.third << "/"
                    << s.fourth << " at " << StartOf(*system) << "\n";
            }
            for (const auto& track : part->tracks) {
                out << " track " << track->id << " '" << track->name.ToStdString() << "'\n";
                // Goes by the part's systems rather than the track's own list. A measure that an
                // undo appended at the end of the list is thus still printed in its place, and the
                // order of storage does not disturb a comparison.
                for (const auto& system : part->systems) {
                    const FakeMidiMeasure* measure = track->MeasureIn(system.get());
                    if (measure == nullptr)
                        continue;
                    out << "  measure " << measure->id << " in " << system->id << ":";
                    for (const auto& event : measure->events)
                        out << " " << Describe(*event);
                    out << "\n";
                }
            }
        }
        return out.str();
    }
    static std::string Describe(const FakeMidiEvent& e)
    {
        std::ostringstream out;
        // The fraction is cast to int because a BYTE would be printed as a character. The data
        // bytes enter by their count alone, so a test about their contents has to compare them
        // itself.
        out << "[" << e.id << " s" << e.status << "/" << e.subtype << " t" << e.time << "/" << e.secondTime << " v"
            << e.value << " cv" << e.controllerValue << " k" << e.key << " ks" << e.keySignature << "/" << e.mode
            << " n" << e.number << " p" << e.pitch << " vel" << e.velocity << "/" << e.offVelocity << " d"
            << e.duration << " pr" << e.program << (e.follow ? "f" : "") << " i" << e.instrument << " ti"
            << e.textInstrument << " x" << e.smpte << "." << int(e.smpteFraction) << " '" << e.text.ToStdString()
            << "' data" << e.data.size() << "]";
        return out.str();
    }

    LONG LengthOf(const FakeMidiSystem& system) const
    {
        const SMidiTimeSignature& s = system.signature;
        // A division is the ticks of a quarter, so times 4 gives a whole note. At 480, 3/4 gives 3
        // * 480 * 4 / 4 = 1440 and 6/8 gives 6 * 480 * 4 / 8 = 1440. Multiplying first keeps the
        // integer division from cutting off too early. A denominator of 0 counts as one whole
        // note, 1920.
        return s.denominator > 0 ? s.numerator * division * 4 / s.denominator : division * 4;
    }
    // Adds up the lengths of the systems before this one, so a change of signature or division
    // moves all later starts at once. With three systems of 1920 ticks they are 0, 1920 and 3840.
    LONG StartOf(const FakeMidiSystem& system) const
    {
        LONG start = 0;
        for (const auto& other : system.part->systems) {
            if (other.get() == &system)
                break;
            start += LengthOf(*other);
        }
        return start;
    }

    // --- Lookups ---
    IMidiPathObject* FindPart(DWORD id) override { return FindIn(parts, id); }
    IMidiPathObject* FindSystem(IMidiPathObject& part, DWORD id) override { return FindIn(AsPart(part).systems, id); }
    IMidiPathObject* FindTrack(IMidiPathObject& part, DWORD id) override { return FindIn(AsPart(part).tracks, id); }
    IMidiPathObject* FindSystemMeasure(IMidiPathObject& system, DWORD id) override
    {
        // Counts each call, found or not, apart from the lookups through a track, so a test can
        // tell which of the two ways an operation took to a measure.
        ++systemMeasureLookups;
        for (const auto& track : AsSystem(system).part->tracks) {
            FakeMidiMeasure* measure = track->MeasureIn(&AsSystem(system));
            if (measure != nullptr && measure->id == id)
                return measure;
        }
        return nullptr;
    }
    IMidiPathObject* FindTrackMeasure(IMidiPathObject& track, DWORD id) override
    {
        ++trackMeasureLookups;
        return FindIn(AsTrack(track).measures, id);
    }
    IMidiPathObject* FindEvent(IMidiPathObject& measure, DWORD id) override
    {
        return FindIn(AsMeasure(measure).events, id);
    }

    // --- Structure ---
    int GetSystemCount(IMidiPathObject& part) override { return static_cast<int>(AsPart(part).systems.size()); }
    IMidiPathObject* GetSystemAt(IMidiPathObject& part, int index) override
    {
        auto& systems = AsPart(part).systems;
        // An index outside the list gives null and not an error; GetTrackAt does the same.
        return index >= 0 && index < static_cast<int>(systems.size()) ? systems[static_cast<size_t>(index)].get()
                                                                       : nullptr;
    }
    int GetSystemIndex(IMidiPathObject& part, IMidiPathObject& system) override
    {
        return IndexIn(AsPart(part).systems, &system);
    }
    void InsertSystem(IMidiPathObject& part, DWORD id, int index, bool measuresInAllTracks) override
    {
        FakeMidiPart& owner = AsPart(part);
        auto system = std::make_unique<FakeMidiSystem>();
        system->id = id;
        system->part = &owner;
        // The plain pointer is taken before the unique_ptr is moved into the list, which leaves
        // the latter empty; the measures below still need the system.
        FakeMidiSystem* inserted = system.get();
        // The index is clamped: a negative one inserts at the front, one past the end appends.
        owner.systems.insert(owner.systems.begin() + std::clamp(index, 0, static_cast<int>(owner.systems.size())),
                             std::move(system));
        if (measuresInAllTracks) {
            // These measures take their ids from the model's own counter. A caller that needs
            // certain ids passes false and inserts the measures itself.
            for (const auto& track : owner.tracks)
                InsertMeasure(*track, *inserted, ++ownCounter);
        }
    }
    void RemoveSystem(IMidiPathObject& part, IMidiPathObject& system) override
    {
        // Measures left in a track go with their system.
        for (const auto& track : AsPart(part).tracks) {
            auto& measures = track->measures;
            // The measures are found by the system's address and destroyed with their events while
            // the system still exists. Later they would be left with a pointer to a deleted
            // object.
            measures.erase(std::remove_if(measures.begin(), measures.end(),
                                          [&system](const auto& measure) { return measure->system == &system; }),
                           measures.end());
        }
        auto& systems = AsPart(part).systems;
        // The system must belong to this part: IndexIn gives the list's size for a stranger, and
        // there is nothing to erase at that place.
        systems.erase(systems.begin() + IndexIn(systems, &system));
    }
    // Tells how many systems as long as the last one must be appended to reach a tick. With a
    // single system of 1920 ticks, tick 1920 needs one more, but none if the end counts as inside.
    // Tick 4000 needs two, as the ends run 1920, 3840, 5760. A part without systems gives 0.
    int CountSystemsForTick(IMidiPathObject& part, LONG tick, bool endInclusive) override
    {
        const auto& systems = AsPart(part).systems;
        if (systems.empty())
            return 0;
        const LONG length = LengthOf(*systems.back());
        LONG end = StartOf(*systems.back()) + length;
        int count = 0;
        // The test for a positive length keeps the loop from running forever when the end does not
        // move.
        while (length > 0 && (endInclusive ? tick > end : tick >= end)) {
            end += length;
            ++count;
        }
        return count;
    }
    int GetTrackCount(IMidiPathObject& part) override { return static_cast<int>(AsPart(part).tracks.size()); }
    IMidiPathObject* GetTrackAt(IMidiPathObject& part, int index) override
    {
        auto& tracks = AsPart(part).tracks;
        return index >= 0 && index < static_cast<int>(tracks.size()) ? tracks[static_cast<size_t>(index)].get()
                                                                     : nullptr;
    }
    int GetTrackIndex(IMidiPathObject& part, IMidiPathObject& track) override
    {
        return IndexIn(AsPart(part).tracks, &track);
    }
    void InsertTrack(IMidiPathObject& part, DWORD id, int index, const CString& name) override
    {
        FakeMidiPart& owner = AsPart(part);
        auto track = std::make_unique<FakeMidiTrack>();
        track->id = id;
        track->part = &owner;
        track->name = name;
        // Clamped like the index of a system. The track comes without measures; the caller inserts
        // them one by one.
        owner.tracks.insert(owner.tracks.begin() + std::clamp(index, 0, static_cast<int>(owner.tracks.size())),
                            std::move(track));
    }
    void RemoveTrack(IMidiPathObject& part, IMidiPathObject& track) override
    {
        FakeMidiPart& owner = AsPart(part);
        // The pointer is cleared before the track is destroyed and would otherwise dangle.
        // InsertTrack does not set it again; that takes a SetDrumTrack.
        if (owner.drumTrack == &track)
            owner.drumTrack = nullptr;
        owner.tracks.erase(owner.tracks.begin() + IndexIn(owner.tracks, &track));
    }
    CString GetTrackName(IMidiPathObject& track) override { return AsTrack(track).name; }
    IMidiPathObject* GetDrumTrack(IMidiPathObject& part) override { return AsPart(part).drumTrack; }
    void SetDrumTrack(IMidiPathObject& part, IMidiPathObject* track) override
    {
        AsPart(part).drumTrack = track != nullptr ? &AsTrack(*track) : nullptr;
    }
    // Appends without looking for a measure the track may already have in that system. MeasureIn
    // returns the first match, so a second one would not be found by it.
    void InsertMeasure(IMidiPathObject& track, IMidiPathObject& system, DWORD id) override
    {
        auto measure = std::make_unique<FakeMidiMeasure>();
        measure->id = id;
        measure->track = &AsTrack(track);
        measure->system = &AsSystem(system);
        AsTrack(track).measures.push_back(std::move(measure));
    }
    void RemoveMeasure(IMidiPathObject& track, IMidiPathObject& measure) override
    {
        auto& measures = AsTrack(track).measures;
        // Destroys the measure together with its events, so whatever is to be put back later must
        // be read before this call.
        measures.erase(measures.begin() + IndexIn(measures, &measure));
    }
    int GetDivision() const override { return division; }
    // Changes the number alone. Lengths and starts of systems follow at once, being computed from
    // it, while the times stored in events stay as they are.
    void ApplyDivision(int value) override { division = value; }
    SMidiTimeSignature GetTimeSignature(IMidiPathObject& system) override { return AsSystem(system).signature; }
    void SetTimeSignature(IMidiPathObject& system, const SMidiTimeSignature& values, DWORD eventId) override
    {
        FakeMidiSystem& target = AsSystem(system);
        auto& systems = target.part->systems;
        const int index = IndexIn(systems, &system);
        // The given system takes the values in any case, later ones until one has a signature
        // event of its own. With systems A, B, C, D and an event in C, a change at A reaches A and
        // B and leaves C and D.
        for (size_t at = static_cast<size_t>(index); at < systems.size(); ++at) {
            if (at != static_cast<size_t>(index) && HoldsTimeSignature(*systems[at]))
                break;
            systems[at]->signature = values;
        }
        // The first system is compared with a default signature, as nothing comes before it. The
        // loop above changes no earlier system, so this still is the value in force before the
        // target.
        const SMidiTimeSignature previous =
            index > 0 ? systems[static_cast<size_t>(index - 1)]->signature : SMidiTimeSignature();
        FakeMidiMeasure* measure = FirstTrackMeasure(target);
        // An event is made only where the signature really changes, where the first track has a
        // measure to hold it and where none is there yet. In the other cases eventId stays unused.
        if (!(values == previous) && measure != nullptr && !HoldsTimeSignature(target))
            AddEventTo(*measure, eventId, 255, 0, kTimeSignatureMeta);
    }

    // --- Events ---
    std::unique_ptr<IMidiEventObject> CreateMidiEvent(DWORD id, int status, int subtype) override
    {
        static const int kKnown[] = { 144, 160, 176, 192, 208, 224, 240, 247, 255 };
        // A status that is not in the list, such as 145, gives null. A caller has to test for that
        // before it passes the event on to AddEvent.
        if (std::find(std::begin(kKnown), std::end(kKnown), status) == std::end(kKnown))
            return nullptr;
        auto event = std::make_unique<FakeMidiEvent>();
        event->id = id;
        event->status = status;
        event->subtype = subtype;
        return event;
    }
    IMidiPathObject* AddEvent(IMidiPathObject& measure, std::unique_ptr<IMidiEventObject> event) override
    {
        // Ownership leaves the base class pointer here and goes into a pointer of the concrete
        // type at the insertion below, because the list holds FakeMidiEvent.
        auto* added = static_cast<FakeMidiEvent*>(event.release());
        FakeMidiMeasure& owner = AsMeasure(measure);
        added->measure = &owner;
        // Looks for the first event that is strictly later, so equal times keep the order in which
        // they were added: into 0, 480, 960 a new 480 goes third.
        const auto at = std::find_if(owner.events.begin(), owner.events.end(),
                                     [added](const auto& other) { return other->time > added->time; });
        owner.events.insert(at, std::unique_ptr<FakeMidiEvent>(added));
        return added;
    }
    void DetachFromMeasure(IMidiPathObject& measure, IMidiPathObject& event) override
    {
        auto& events = AsMeasure(measure).events;
        // Erasing destroys the event, so the reference passed in is dead afterwards. An operation
        // that wants to restore the event must have read its values before.
        events.erase(events.begin() + IndexIn(events, &event));
    }
    IMidiPathObject* GetEventMeasure(IMidiPathObject& event) override { return AsEvent(event).measure; }
    int GetEventStatus(IMidiPathObject& event) override { return AsEvent(event).status; }
    int GetEventSubtype(IMidiPathObject& event) override { return AsEvent(event).subtype; }
    LONG GetEventTime(IMidiPathObject& event) override { return AsEvent(event).time; }
    // Writes the times in place, counted from the start of the measure. The event keeps its
    // measure and its place in the list; SetEventTime is the one that moves it.
    void SetEventTimes(IMidiPathObject& event, LONG time, LONG secondTime) override
    {
        AsEvent(event).time = time;
        AsEvent(event).secondTime = secondTime;
    }
    LONG GetAbsoluteTime(IMidiPathObject& event) override
    {
        // The event must be in a measure. At time 100 in the second of two systems of 1920 ticks
        // it gives 1920 + 100 = 2020.
        return StartOf(*AsEvent(event).measure->system) + AsEvent(event).time;
    }
    // Moves an event to a tick counted from the start of the part, into another measure of the
    // same track if need be. The part must have at least one system, and systems missing at the
    // end are appended first, so that the search below has one to find.
    void SetEventTime(IMidiPathObject& track, IMidiPathObject& event, LONG tick, bool endInclusive) override
    {
        FakeMidiTrack& owner = AsTrack(track);
        FakeMidiPart& part = *owner.part;
        for (int count = CountSystemsForTick(part, tick, endInclusive); count > 0; --count)
            InsertSystem(part, ++ownCounter, static_cast<int>(part.systems.size()), true);
        FakeMidiSystem* target = nullptr;
        for (const auto& system : part.systems) {
            const LONG start = StartOf(*system);
            // The last system that passes is taken. With starts 0 and 1920, tick 1920 belongs to
            // the second system at time 0; with endInclusive it belongs to the first at time 1920,
            // as the end of something that lasts up to the barline.
            if (endInclusive ? start < tick : start <= tick)
                target = system.get();
        }
        FakeMidiEvent& moved = AsEvent(event);
        // Happens with endInclusive at tick 0, since no system starts before 0; the event then
        // goes to the start of the first one.
        if (target == nullptr)
            target = part.systems.front().get();
        FakeMidiMeasure* measure = owner.MeasureIn(target);
        // Without a measure of this track in the target system the event stays where it was, with
        // its old times.
        if (measure == nullptr)
            return;
        FakeMidiMeasure& from = *moved.measure;
        auto& events = from.events;
        // The event is moved out before its slot is erased, since erasing a filled slot would
        // destroy it. The move leaves a null, which is how the next line finds the slot. The
        // object itself stays at its address, so references to it remain valid.
        std::unique_ptr<FakeMidiEvent> held = std::move(events[static_cast<size_t>(IndexIn(events, &event))]);
        events.erase(std::find(events.begin(), events.end(), nullptr));
        // Set before AddEvent, which sorts by this time.
        held->time = tick - StartOf(*target);
        held->secondTime = held->time;
        AddEvent(*measure, std::move(held));
    }
    LONG GetTiedDuration(IMidiPathObject& note) override { return AsEvent(note).duration; }
    void SetNoteDuration(IMidiPathObject& track, IMidiPathObject& note, LONG duration) override
    {
        FakeMidiPart& part = *AsTrack(track).part;
        // The end counts as inside: a note at 1440 with 480 ticks ends at 1920 and needs no system
        // after a first one of 1920, with 481 ticks it needs one. The note is not split at the
        // barline but keeps its whole duration.
        for (int count = CountSystemsForTick(part, GetAbsoluteTime(note) + duration, true); count > 0; --count)
            InsertSystem(part, ++ownCounter, static_cast<int>(part.systems.size()), true);
        AsEvent(note).duration = duration;
    }
    void SetNoteTimeDuration(IMidiPathObject& track, IMidiPathObject& note, LONG tick, LONG duration) override
    {
        // Here a tick on the barline belongs to the next system, since it is a note's start. The
        // move keeps the same object, so the note can still be used for the duration afterwards.
        SetEventTime(track, note, tick, false);
        AsEvent(note).duration = duration;
    }

    // --- Values ---
    int GetEventValue(IMidiPathObject& event) override { return AsEvent(event).value; }
    void SetEventValue(IMidiPathObject& event, int value) override { AsEvent(event).value = value; }
    int GetControllerValue(IMidiPathObject& event) override { return AsEvent(event).controllerValue; }
    void SetControllerValue(IMidiPathObject& event, int value) override { AsEvent(event).controllerValue = value; }
    int GetKey(IMidiPathObject& event) override { return AsEvent(event).key; }
    void SetKey(IMidiPathObject& event, int key) override { AsEvent(event).key = key; }
    void GetKeySignature(IMidiPathObject& event, int& key, int& mode) override
    {
        key = AsEvent(event).keySignature;
        mode = AsEvent(event).mode;
    }
    void SetKeySignatureKey(IMidiPathObject& event, int key) override { AsEvent(event).keySignature = key; }
    void SetKeySignatureMode(IMidiPathObject& event, int mode) override { AsEvent(event).mode = mode; }
    std::vector<BYTE> GetEventData(IMidiPathObject& event) override { return AsEvent(event).data; }
    void SetEventData(IMidiPathObject& event, const std::vector<BYTE>& data) override { AsEvent(event).data = data; }
    int GetMetaNumber(IMidiPathObject& event) override { return AsEvent(event).number; }
    void SetMetaNumber(IMidiPathObject& event, int number) override { AsEvent(event).number = number; }
    void GetSmpteOffset(IMidiPathObject& event, DWORD& offset, BYTE& fraction) override
    {
        offset = AsEvent(event).smpte;
        fraction = AsEvent(event).smpteFraction;
    }
    void SetSmpteOffset(IMidiPathObject& event, DWORD offset, BYTE fraction) override
    {
        AsEvent(event).smpte = offset;
        AsEvent(event).smpteFraction = fraction;
    }
    CString GetEventText(IMidiPathObject& event) override { return AsEvent(event).text; }
    void SetEventText(IMidiPathObject& event, const CString& text) override { AsEvent(event).text = text; }
    DWORD GetTextInstrument(IMidiPathObject& event) override { return AsEvent(event).textInstrument; }
    void SetTextInstrument(IMidiPathObject& event, DWORD id) override { AsEvent(event).textInstrument = id; }
    int GetNotePitch(IMidiPathObject& note) override { return AsEvent(note).pitch; }
    void SetNotePitch(IMidiPathObject& note, int pitch) override { AsEvent(note).pitch = pitch; }
    int GetNoteVelocity(IMidiPathObject& note) override { return AsEvent(note).velocity; }
    void SetNoteVelocities(IMidiPathObject& note, int on, int off) override
    {
        AsEvent(note).velocity = on;
        AsEvent(note).offVelocity = off;
    }
    IMidiPathObject* GetTiePrevious(IMidiPathObject& note) override { return AsEvent(note).tiePrevious; }
    IMidiPathObject* GetTieNext(IMidiPathObject& note) override { return AsEvent(note).tieNext; }
    bool HasScoreNoteHead(IMidiPathObject& note) override { return AsEvent(note).scoreHead; }
    int GetProgram(IMidiPathObject& event) override { return AsEvent(event).program; }
    void SetProgram(IMidiPathObject& event, int program) override { AsEvent(event).program = program; }
    bool GetFollowInstrument(IMidiPathObject& event) override { return AsEvent(event).follow; }
    void SetFollowInstrument(IMidiPathObject& event, bool follow) override { AsEvent(event).follow = follow; }
    DWORD GetEventInstrument(IMidiPathObject& event) override { return AsEvent(event).instrument; }
    void SetEventInstrument(IMidiPathObject& event, DWORD id) override { AsEvent(event).instrument = id; }

    // --- Instruments ---
    DWORD FindByChannel(int channel) override
    {
        // The map is ordered, so of several instruments on one channel the one with the lowest id
        // is returned. A result of 0 means none, so 0 must not be used as an instrument's id.
        for (const auto& [id, values] : instruments) {
            if (values.channel == channel)
                return id;
        }
        return 0;
    }
    bool GetInstrument(DWORD id, SMidiInstrumentValues& values) override
    {
        const auto found = instruments.find(id);
        // For an unknown id values is left as it was, so the caller must look at the result before
        // using it.
        if (found == instruments.end())
            return false;
        values = found->second;
        return true;
    }
    // An instrument with this id is overwritten. The id comes from the caller and the counter is
    // not touched, which lets a removed instrument return under its old id.
    void AddInstrument(DWORD id, const SMidiInstrumentValues& values) override { instruments[id] = values; }
    bool RemoveInstrument(DWORD id) override { return instruments.erase(id) != 0; }
    bool SetInstrumentProgram(DWORD id, int program) override
    {
        const auto found = instruments.find(id);
        // Searched with find because the index operator would create an instrument for an unknown
        // id in place of reporting failure.
        if (found == instruments.end())
            return false;
        found->second.program = program;
        return true;
    }
    SMidiInstrumentValues GetChannelInstrumentValues(int channel) override
    {
        SMidiInstrumentValues values;
        values.channel = channel;
        // Channels count from 0, so 9 is what MIDI users know as channel 10, the General MIDI
        // percussion channel.
        values.percussion = channel == 9;
        values.locked = true;
        return values;
    }

    DWORD CreateChannelInstrument(int channel) override
    {
        // Counted up before use, so the first instrument made this way is 80001. ownCounter starts
        // at 90000, which keeps its ids apart from these.
        const DWORD id = ++instrumentCounter;
        instruments[id] = GetChannelInstrumentValues(channel);
        return id;
    }

    std::vector<std::unique_ptr<FakeMidiPart>> parts;
    // A map rather than a hash table: both the dump and FindByChannel rely on the order by id.
    std::map<DWORD, SMidiInstrumentValues> instruments;
    // Ticks per quarter note; LengthOf takes four times this for a whole note.
    int division = 480;
    // The model's own id counter, for what it appends by itself.
    DWORD ownCounter = 90000;
    // The instrument list's own counter.
    DWORD instrumentCounter = 80000;
    // The model counts up and does not reset these two; a test compares with an earlier value or
    // sets them back itself.
    int systemMeasureLookups = 0;
    int trackMeasureLookups = 0;

private:
    // Returns the first object with the id, or null. It compares ids and not addresses, so it also
    // finds an object that was deleted and made again under its old id.
    template <typename T>
    static IMidiPathObject* FindIn(const std::vector<std::unique_ptr<T>>& objects, DWORD id)
    {
        for (const auto& object : objects) {
            if (object->id == id)
                return object.get();
        }
        return nullptr;
    }
    // Compares addresses. A missing object gives the size of the list, not -1, so a caller that
    // erases at the result must be sure that the object is there.
    template <typename T>
    static int IndexIn(const std::vector<std::unique_ptr<T>>& objects, const IMidiPathObject* object)
    {
        for (size_t index = 0; index < objects.size(); ++index) {
            if (objects[index].get() == object)
                return static_cast<int>(index);
        }
        return static_cast<int>(objects.size());
    }
    bool HoldsTimeSignature(const FakeMidiSystem& system) const
    {
        // Looks in the first track alone, because that is where SetTimeSignature puts its event;
        // one in another track does not stop a change from spreading.
        const FakeMidiMeasure* measure = FirstTrackMeasure(system);
        return measure != nullptr
            && std::any_of(measure->events.begin(), measure->events.end(), [](const auto& event) {
                   return event->status == 255 && event->subtype == kTimeSignatureMeta;
               });
    }
    static FakeMidiMeasure* FirstTrackMeasure(const FakeMidiSystem& system)
    {
        // Null when the part has no tracks or its first track has no measure in this system.
        // Callers test for it.
        return system.part->tracks.empty() ? nullptr : system.part->tracks.front()->MeasureIn(&system);
    }
    // These casts check nothing at run time: an event passed where a measure is expected would be
    // undefined behaviour, not an error. The interface's parameter names tell which kind each call
    // needs.
    static FakeMidiPart& AsPart(IMidiPathObject& object) { return static_cast<FakeMidiPart&>(object); }
    static FakeMidiSystem& AsSystem(IMidiPathObject& object) { return static_cast<FakeMidiSystem&>(object); }
    static FakeMidiTrack& AsTrack(IMidiPathObject& object) { return static_cast<FakeMidiTrack&>(object); }
    static FakeMidiMeasure& AsMeasure(IMidiPathObject& object) { return static_cast<FakeMidiMeasure&>(object); }
    static FakeMidiEvent& AsEvent(IMidiPathObject& object) { return static_cast<FakeMidiEvent&>(object); }
};

} // namespace ov::test
