/*
 * Keeps a dynamic symbol's type, velocity and optional name, and the back links to the measures
 * and events it governs. A table indexed by type supplies letters, width, fallback velocity and
 * commands, so types are clamped before they are stored or looked up. Setting a type also sets the
 * velocity; changing the velocity either has the staff relink its dynamics or refreshes the MIDI
 * of the governed measures. Drawing and box width both prefer the name to the type's own letters.
 */
#include "Score/Chunks/Marks/DynaSymbolChunk.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Texts/TextEncoding.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kDynaFirstVelocitySetting = 1031;
constexpr DWORD kDynaInsertMode = 0x10;
constexpr DWORD kDynaDeleteMode = 0x40;
constexpr DWORD kDynaSelectMode = 0x100;
constexpr DWORD kDynaPropertiesMode = 0x100000;
constexpr DWORD kDynaHideToggle = 0x10010;
constexpr int kDynaHitTest = 1;
// The velocity of the kinds the table does not hold.
constexpr int kDynaOtherVelocity = 85;
constexpr DWORD kDynaSelectedFlag = 1;

// One type's fixed data. The velocity is only the fallback for the user's setting, and an
// insertStep of 0 marks a type without an insert step. Types without a palette command of their
// own (0 to 2, 11, 12) share 16513 with "f".
struct DynaTypeRow {
    const char* letters;
    int width;
    int velocity;
    UINT command;
    UINT insertStep;
};

// Indexed by the type, 0 to 15.
constexpr DynaTypeRow kDynaTypes[CDynaSymbolChunk::kTypeCount] = {
    { "", 2, 0, 16513, 0 },           { "", 2, 0, 16513, 0 },         { "", 2, 0, 16513, 0 },
    { "ppp", 3, 40, 16508, 44018 },   { "pp", 2, 50, 16509, 44019 },  { "p", 1, 60, 16510, 44020 },
    { "mp", 3, 70, 16511, 44021 },    { "mf", 3, 80, 16512, 44023 },  { "f", 1, 90, 16513, 44024 },
    { "ff", 2, 100, 16514, 44025 },   { "fff", 2, 110, 16515, 44026 }, { "sf", 2, 110, 16513, 0 },
    { "sfz", 2, 110, 16513, 0 },      { "pppp", 4, 30, 16554, 44017 }, { "ffff", 3, 120, 16555, 44027 },
    { "fp", 2, 75, 16558, 44022 },
};

// Out-of-range types go to the nearest end: -1 becomes 0 and 20 becomes 15, which keeps table
// lookups in bounds.
int ClampDynaType(int type)
{
    return std::clamp(type, 0, CDynaSymbolChunk::kTypeCount - 1);
}

// The palette commands are not contiguous: ppp to fff fill 16508 to 16515, while pppp, ffff and fp
// lie apart and are tested one by one.
bool IsDynaCommand(UINT command)
{
    return (command >= 16508 && command <= 16515) || command == 16554 || command == 16555 || command == 16558;
}

// The types whose width is not the table's: no letters, and the two whose
// width their drawing sets.
bool DynaKeepsWidth(int type)
{
    return type <= 2 || type == 11 || type == 12;
}

} // namespace

CDynaSymbolChunk::CDynaSymbolChunk(DWORD id, int type) : CSimpleMeasureChunk(MakeKind("dyns"), id)
{
    SetPitchDirect(kDefaultPitch);
    SetTypeDirect(type);
}

CDynaSymbolChunk::~CDynaSymbolChunk()
{
    // Each call takes the measure or event out of the lists; work on copies.
    for (int list : { kStartList, kEndList }) {
        const std::vector<CMeasure*> measures = m_measures[static_cast<std::size_t>(list)];
        for (CMeasure* measure : measures) {
            // The link is cut only while the measure still points here, so a measure that has
            // since taken another symbol keeps that one.
            if (list == kStartList && measure->GetStartDynamic() == this)
                measure->SetStartDynamic(nullptr);
            if (list == kEndList && measure->GetEndDynamic() == this)
                measure->SetEndDynamic(nullptr);
        }
    }
    // Each event is popped before it is told, so the loop ends whatever the event does, and a call
    // back into RemoveGovernedEvent finds nothing left to erase for it.
    while (!m_events.empty()) {
        CVerticalEventChunk* event = m_events.back();
        m_events.pop_back();
        if (event->GetDynamicInForce() == this)
            event->SetDynamicInForce(nullptr);
    }
}

const char* CDynaSymbolChunk::GetTypeLetters(int type)
{
    return kDynaTypes[ClampDynaType(type)].letters;
}

int CDynaSymbolChunk::GetTypeWidth(int type)
{
    return kDynaTypes[ClampDynaType(type)].width;
}

int CDynaSymbolChunk::GetDefaultVelocity(int type)
{
    // The clamped type picks both the setting and its fallback: type 7 (mf) reads setting 1038 and
    // gets 80 when that is not set.
    const int clamped = ClampDynaType(type);
    // The velocities are options of the program's Properties dialog.
    return CDrawSettings(GetAppPropertiesOwner())
        .Int(kDynaFirstVelocitySetting + static_cast<UINT>(clamped), kDynaTypes[clamped].velocity);
}

// Unlike GetDefaultVelocity this neither reads the settings nor clamps: kind 16 gives 85 here,
// while there it would count as type 15.
int GetDefaultDynamicVelocity(int kind)
{
    return kind >= 0 && kind < CDynaSymbolChunk::kTypeCount ? kDynaTypes[kind].velocity : kDynaOtherVelocity;
}

UINT CDynaSymbolChunk::GetTypeCommandId(int type)
{
    return kDynaTypes[ClampDynaType(type)].command;
}

UINT CDynaSymbolChunk::GetInsertStepName(int type)
{
    return kDynaTypes[ClampDynaType(type)].insertStep;
}

void CDynaSymbolChunk::SetTypeDirect(int type)
{
    // The base class stores the type first because the velocity is looked up from GetType(). Any
    // velocity set earlier is overwritten, so a custom one has to be set after the type.
    CSimpleMeasureChunk::SetTypeDirect(ClampDynaType(type));
    m_velocity = GetDefaultVelocity(GetType());
}

void CDynaSymbolChunk::SetVelocityDirect(int velocity)
{
    // Taken before the store, since GovernsNotes() reads m_velocity. Going from 80 to 0 flips the
    // answer and relinks the staff, because other measures may now fall under another symbol;
    // going from 80 to 100 leaves the links alone and only refreshes MIDI.
    const bool governed = GovernsNotes();
    m_velocity = velocity;
    if (governed != GovernsNotes() && GetStaff() != nullptr) {
        GetStaff()->RelinkDynamics();
        return;
    }
    for (const std::vector<CMeasure*>& measures : m_measures) {
        for (CMeasure* measure : measures) {
            // Measures without a MIDI object are passed over, as are those whose score is missing
            // or has no MIDI model.
            const CScore* score = measure->GetMidiObject() != nullptr ? measure->GetScore() : nullptr;
            if (IMidiModel* midi = score != nullptr ? score->GetMidi() : nullptr)
                midi->RefreshMeasure(*measure);
        }
    }
}

const std::vector<CMeasure*>& CDynaSymbolChunk::GetGovernedMeasures(int list) const
{
    // Any list number other than kEndList means the start list, so the index stays within the two
    // lists.
    return m_measures[list == kEndList ? 1 : 0];
}

void CDynaSymbolChunk::AddGovernedMeasure(CMeasure& measure, int list)
{
    // A staff relinks its dynamics measure by measure from the left on
    // every inserted dynamic: a sort for each added measure made importing
    // a part with many dynamics cost n^2 log n in its measures.
    InsertMeasureBySystem(m_measures[list == kEndList ? 1 : 0], measure);
}

void CDynaSymbolChunk::RemoveGovernedMeasure(CMeasure& measure, int list)
{
    std::vector<CMeasure*>& measures = m_measures[list == kEndList ? 1 : 0];
    // Erasing keeps the remaining measures in their order, so no new sort is needed; a measure
    // that is not listed changes nothing.
    measures.erase(std::remove(measures.begin(), measures.end(), &measure), measures.end());
}

void CDynaSymbolChunk::AddGovernedEvent(CVerticalEventChunk& event)
{
    // An event is listed once at most, however often it is linked; the order is that of linking,
    // not of columns.
    if (std::find(m_events.begin(), m_events.end(), &event) == m_events.end())
        m_events.push_back(&event);
}

void CDynaSymbolChunk::RemoveGovernedEvent(CVerticalEventChunk& event)
{
    m_events.erase(std::remove(m_events.begin(), m_events.end(), &event), m_events.end());
}

CDynaSymbolChunk::SDrawing CDynaSymbolChunk::GetDrawing(int x) const
{
    SDrawing drawing;
    drawing.x = x;
    drawing.position = GetPitch();
    drawing.type = GetType();
    drawing.text = !m_name.IsEmpty();
    // A name replaces the type's letters: type 8 named "dolce" yields "dolce", without the name
    // "f". Types 0 to 2 without a name yield no letters, which clears the draws flag.
    drawing.letters = drawing.text ? m_name : CString(GetTypeLetters(GetType()));
    drawing.draws = !drawing.letters.IsEmpty();
    return drawing;
}

void CDynaSymbolChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    const SDrawing drawing = GetDrawing(box->GetAnchor());
    if (IsSelected())
        stateFlags |= kDynaSelectedFlag;
    dc.BeginDraw(stateFlags, -1, 0);
    // A name is drawn as text, a plain type by its number. With neither, nothing is put between
    // BeginDraw and EndDraw, but the pair still runs.
    if (drawing.text)
        dc.DrawDynamicTextAt(drawing.x, drawing.position, drawing.letters);
    else if (drawing.draws)
        dc.DrawDynamicAt(drawing.x, drawing.position, drawing.type);
    dc.EndDraw(1);
}

bool CDynaSymbolChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kDynaHitTest) != 0)
        return true;
    // Command 0 means that no particular symbol is chosen, so insert and delete accept it like a
    // dynamics command; the command of another kind of symbol fails both tests.
    const bool dynamics = IsDynaCommand(command) || command == 0;
    if ((toolFlags & kDynaDeleteMode) != 0 && dynamics)
        return true;
    if ((toolFlags & kDynaInsertMode) != 0 && dynamics)
        return true;
    if ((toolFlags & (kDynaSelectMode | kDynaPropertiesMode)) != 0)
        return true;
    return (toolFlags & kDynaHideToggle) == kDynaHideToggle && command == 0;
}

UINT CDynaSymbolChunk::GetCommandId() const
{
    return GetTypeCommandId(GetType());
}

void CDynaSymbolChunk::SetUncommonNameDirect(const CString& text)
{
    m_name = text;
    UpdateBoxWidth();
}

void CDynaSymbolChunk::UpdateBoxWidth()
{
    // The width counts the name's characters, so "dolce" gives 5. Without a name the table
    // decides, except for the types that keep the width they have.
    if (!m_name.IsEmpty())
        SetBoxWidth(m_name.GetLength());
    else if (!DynaKeepsWidth(GetType()))
        SetBoxWidth(GetTypeWidth(GetType()));
}

// Forgets the links from this side only: unlike the destructor it does not tell the measures and
// events, and a destructor run afterwards finds empty lists and touches none of them.
void CDynaSymbolChunk::DropLinks()
{
    CSimpleMeasureChunk::DropLinks();
    for (std::vector<CMeasure*>& measures : m_measures)
        measures.clear();
    m_events.clear();
}

void CDynaSymbolChunk::ReadBody(CENFReader& reader)
{
    // The fields must be read in the order WriteBody writes them: base body, velocity, name.
    CSimpleMeasureChunk::ReadBody(reader);
    // The type indexes the type tables.
    CSimpleMeasureChunk::SetTypeDirect(ClampDynaType(GetType()));
    // The stored velocity wins over the settings. That is why the clamp above calls the base
    // SetTypeDirect, as this class's own would look up the default velocity.
    m_velocity = ReadEnfU16(reader);
    reader.ReadString(m_name, kEncodingUtf8);
}

void CDynaSymbolChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CSimpleMeasureChunk::WriteBody(writer, includedOnly);
    // Saving the velocity itself, not just the type, keeps a score's loudness when the program's
    // settings change later.
    WriteEnfU16(writer, m_velocity);
    writer.WriteString(m_name, kEncodingUtf8);
}

} // namespace ov
