/*
 * Turns stored records into score objects. A constant table pairs each kind with a small creator
 * function, and a map built from it at first use finds the creator. The creators give constructors
 * provisional values, since the real ones are in the record body; ReadObjects therefore creates an
 * object first and then lets it read its body. Edits that already know a span's variant go through
 * CreateSpanOfKind instead. Objects come from plain new, and whoever receives the pointer or the
 * list has to release them.
 */
#include "Score/Format/ObjectFactory.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/BreathChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/ExpressionChunk.h"
#include "Score/Chunks/Marks/GuitarChordChunk.h"
#include "Score/Chunks/Marks/PedalChunk.h"
#include "Score/Chunks/Marks/RehearsalChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoRubatoChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/MidiEvents/MidiChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Notes/TabulatureNoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ObjectList.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreLogging.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Beams/LongTremoloChunkData.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"
#include "Score/Spans/Dynamics/HairpinChunkData.h"
#include "Score/Spans/Dynamics/OssiaChunkData.h"
#include "Score/Spans/GlissChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/Pedals/LongPedalStepChunk.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

#include <map>

namespace ov {

namespace {

using Creator = CScoreObject* (*)(DWORD kind, DWORD id);

template <class TObject>
CScoreObject* Create(DWORD kind, DWORD id)
{
    // The kind is passed on because the one class created this way, CLongChunkEnd, serves sixteen
    // kinds: 'slu[' and 'slu]' differ in nothing else here.
    return new TObject(kind, id);
}

// The classes of one kind take the id alone.
template <class TObject>
CScoreObject* FactoryCreateWithId(DWORD /*kind*/, DWORD id)
{
    // The kind is dropped: a class used here stands for a single kind, so its constructor needs no
    // telling.
    return new TObject(id);
}

// A rest is read as a quarter; its record gives the value.
CScoreObject* FactoryCreateRest(DWORD /*kind*/, DWORD id)
{
    // The 4 means a quarter. It has to be a valid value even though it is provisional, because
    // CreateObjectOfKind can also be called without a body to read.
    return new CRestChunk(id, 4, 0);
}

// A stem likewise; its record gives the value and the stem length.
CScoreObject* FactoryCreateStem(DWORD /*kind*/, DWORD id)
{
    return new CStemChunk(id, 4);
}

// A tablature stem's record gives its value.
CScoreObject* FactoryCreateTabulatureStem(DWORD /*kind*/, DWORD id)
{
    return new CTabulatureStemChunk(id, 4);
}

// A note head's record gives its position and accidental.
CScoreObject* FactoryCreateNote(DWORD /*kind*/, DWORD id)
{
    return new CNoteChunk(id, 0, 0);
}

// Span data of a family with sub-types is read as sub-type 0; its record
// gives the sub-type.
template <class TSpan>
CScoreObject* FactoryCreateSpan(DWORD /*kind*/, DWORD id)
{
    // The 0 suits reading alone, where the body follows. An edit that wants another variant must
    // use CreateSpanOfKind, which passes the sub-type to the same constructors.
    return new TSpan(id, 0);
}

// An arpeggio's record gives its type.
CScoreObject* FactoryCreateArpeggio(DWORD /*kind*/, DWORD id)
{
    return new CArpeggioChunk(id, CArpeggioChunk::kRollUp);
}

// A dynamic symbol's record gives its type.
CScoreObject* FactoryCreateDynaSymbol(DWORD /*kind*/, DWORD id)
{
    return new CDynaSymbolChunk(id);
}

// A MIDI event chunk's record gives its sub-type.
CScoreObject* FactoryCreateMidi(DWORD kind, DWORD id)
{
    // Seven kinds share this creator, among them 'bend', 'ctrl' and 'sysx', so the kind has to be
    // handed on for CreateMidiChunk to tell them apart.
    return CreateMidiChunk(kind, id, 0);
}

// A pedal mark's record gives its kind.
CScoreObject* FactoryCreatePedal(DWORD /*kind*/, DWORD id)
{
    return new CPedalChunk(id, CPedalChunk::kRelease);
}

// A pedal line's record gives its kind.
CScoreObject* FactoryCreatePedalLine(DWORD /*kind*/, DWORD id)
{
    return new CLongPedalChunkData(id, CLongPedalChunkData::kBracket);
}

// A jump symbol's record gives its type.
CScoreObject* FactoryCreateJump(DWORD /*kind*/, DWORD id)
{
    return new CJumpChunk(id, 0);
}

// Every start and end marker is one class, whatever its span's kind.
constexpr Creator kSpanMarker = &Create<CLongChunkEnd>;

// One row of the factory table. The creators are plain function pointers of one signature, which
// lets the table be constexpr and hides the differing constructors.
struct FactoryEntry {
    DWORD kind;
    Creator create;
};

// The order of rows has no effect, since lookups go through the map. A kind without a row is
// skipped by ReadObjects without a warning; that is how 'scor' and the kinds ending in '~' are
// passed over. A new stored kind needs a row here, or its records are lost on reading.
constexpr FactoryEntry kCreatedKinds[] = {
    // the score tree
    { MakeKind("part"), &FactoryCreateWithId<CPart> },
    { MakeKind("staf"), &FactoryCreateWithId<CStaff> },
    { MakeKind("syst"), &FactoryCreateWithId<CSystem> },
    { MakeKind("meas"), &FactoryCreateWithId<CMeasure> },
    // chunks
    { MakeKind("arpg"), &FactoryCreateArpeggio },
    { MakeKind("bend"), &FactoryCreateMidi },
    { MakeKind("brln"), &FactoryCreateWithId<CBarlineChunk> },
    { MakeKind("brth"), &FactoryCreateWithId<CBreathChunk> },
    { MakeKind("chpr"), &FactoryCreateMidi },
    { MakeKind("clef"), &FactoryCreateWithId<CClefChunk> },
    { MakeKind("ctrl"), &FactoryCreateMidi },
    { MakeKind("dyns"), &FactoryCreateDynaSymbol },
    { MakeKind("expr"), &FactoryCreateWithId<CExpressionChunk> },
    { MakeKind("fing"), &FactoryCreateWithId<CRehearsalChunk> },
    { MakeKind("guch"), &FactoryCreateWithId<CGuitarChordChunk> },
    { MakeKind("kepr"), &FactoryCreateMidi },
    { MakeKind("kysg"), &FactoryCreateWithId<CKeySignatureChunk> },
    { MakeKind("meta"), &FactoryCreateMidi },
    { MakeKind("note"), &FactoryCreateNote },
    { MakeKind("pchg"), &FactoryCreateMidi },
    { MakeKind("ped^"), &FactoryCreateWithId<CLongPedalStepChunk> },
    { MakeKind("pedl"), &FactoryCreatePedal },
    { MakeKind("repe"), &FactoryCreateJump },
    { MakeKind("rest"), &FactoryCreateRest },
    { MakeKind("stem"), &FactoryCreateStem },
    { MakeKind("sysx"), &FactoryCreateMidi },
    { MakeKind("temk"), &FactoryCreateWithId<CTempoMarkChunk> },
    { MakeKind("temp"), &FactoryCreateWithId<CTempoSymbolChunk> },
    { MakeKind("temr"), &FactoryCreateWithId<CTempoRubatoChunk> },
    { MakeKind("text"), &FactoryCreateWithId<CTextChunk> },
    { MakeKind("tmsg"), &FactoryCreateWithId<CTimeSignatureChunk> },
    { MakeKind("tnot"), &FactoryCreateWithId<CTabulatureNoteChunk> },
    { MakeKind("tstm"), &FactoryCreateTabulatureStem },
    { MakeKind("vert"), &FactoryCreateWithId<CVerticalEventChunk> },
    // span data
    { MakeKind("acc-"), &FactoryCreateSpan<CAccelerandoChunkData> },
    { MakeKind("al8-"), &FactoryCreateSpan<CAll8ChunkData> },
    { MakeKind("bea-"), &FactoryCreateWithId<CBeamChunkData> },
    { MakeKind("cre-"), &FactoryCreateSpan<CCrescendoChunkData> },
    { MakeKind("dyn-"), &FactoryCreateSpan<CHairpinChunkData> },
    { MakeKind("gli-"), &FactoryCreateWithId<CGlissChunkData> },
    { MakeKind("oss-"), &FactoryCreateWithId<COssiaChunkData> },
    { MakeKind("ped-"), &FactoryCreatePedalLine },
    { MakeKind("slu-"), &FactoryCreateWithId<CSlurChunkData> },
    { MakeKind("tie-"), &FactoryCreateWithId<CTieChunkData> },
    { MakeKind("tre-"), &FactoryCreateWithId<CLongTremoloChunkData> },
    { MakeKind("tri-"), &FactoryCreateWithId<CTrillChunkData> },
    { MakeKind("tup-"), &FactoryCreateWithId<CTupletChunkData> },
    // span start and end markers
    { MakeKind("acc["), kSpanMarker },
    { MakeKind("acc]"), kSpanMarker },
    { MakeKind("al8["), kSpanMarker },
    { MakeKind("al8]"), kSpanMarker },
    { MakeKind("cre["), kSpanMarker },
    { MakeKind("cre]"), kSpanMarker },
    { MakeKind("dyn["), kSpanMarker },
    { MakeKind("dyn]"), kSpanMarker },
    { MakeKind("oss["), kSpanMarker },
    { MakeKind("oss]"), kSpanMarker },
    { MakeKind("slu["), kSpanMarker },
    { MakeKind("slu]"), kSpanMarker },
    { MakeKind("tri["), kSpanMarker },
    { MakeKind("tri]"), kSpanMarker },
    { MakeKind("tup["), kSpanMarker },
    { MakeKind("tup]"), kSpanMarker },
};

const std::map<DWORD, Creator>& Factory()
{
    // Built by the first lookup and constant from then on; the language makes this initialisation
    // happen once, even with concurrent callers.
    static const std::map<DWORD, Creator> factory = [] {
        std::map<DWORD, Creator> creators;
        // emplace keeps the first row of a kind, so a second row for the same kind would be
        // ignored silently.
        for (const FactoryEntry& entry : kCreatedKinds)
            creators.emplace(entry.kind, entry.create);
        return creators;
    }();
    return factory;
}

} // namespace

CScoreObject* CreateObjectOfKind(DWORD kind, DWORD id)
{
    const auto found = Factory().find(kind);
    // A null result is the normal answer for a kind without a row, not an error, so callers must
    // test for it before using the object.
    return found != Factory().end() ? found->second(kind, id) : nullptr;
}

CScoreObject* CreateSpanOfKind(DWORD kind, DWORD id, int subType)
{
    // The four cases are the families that the table creates through FactoryCreateSpan. A further
    // family with sub-types needs a case here as well, or its edits would always start as sub-type
    // 0.
    switch (kind) {
    case MakeKind("acc-"):
        return new CAccelerandoChunkData(id, subType);
    case MakeKind("al8-"):
        return new CAll8ChunkData(id, subType);
    case MakeKind("cre-"):
        return new CCrescendoChunkData(id, subType);
    case MakeKind("dyn-"):
        return new CHairpinChunkData(id, subType);
    default:
        // The sub-type is dropped here: 'slu-' with sub-type 2 gives the same slur as with 0. A
        // kind without a row gives null.
        return CreateObjectOfKind(kind, id);
    }
}

template <class TObjects>
bool ReadObjects(TObjects& list, CENFReader& reader)
{
    // Progress comes from the record heads: a head takes 10 bytes, so even a record without a body
    // moves the position on. Empty data skips the loop and succeeds with nothing added.
    while (reader.GetPosition() < reader.GetSize()) {
        DWORD kind = 0;
        WORD length = 0;
        DWORD id = 0;
        // After a bad head the start of the next record is unknown, so reading stops instead of
        // searching for one.
        if (!reader.ReadRecordHead(kind, length, id))
            return false;
        if (CScoreObject* object = CreateObjectOfKind(kind, id)) {
            object->ReadBody(reader);
            // Appended before the corruption test, so an object whose body was cut short is still
            // held by the list and is not leaked. After a false result the caller has to dispose
            // of the objects already there.
            list.push_back(object);
            if (reader.IsCorrupt()) {
                qCWarning(lcScore) << "the body of record" << KindToText(kind).c_str() << id << "runs past the data";
                return false;
            }
        }
        // Moves to the record's stored end whether the body was read or skipped. With a record of
        // 24 bytes, a body reader that stops after 12 bytes is at offset 22 and the next head is
        // still read from 24.
        reader.EndRecord();
    }
    return !reader.IsCorrupt();
}

// The template's body is in this source file, so other files can link just the versions
// instantiated here. Another list type needs its own line.
template bool ReadObjects(CScoreObjectList&, CENFReader&);
template bool ReadObjects(CScoreObjectArray&, CENFReader&);

} // namespace ov
