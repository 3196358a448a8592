/*
 * Builds and destroys a score and keeps the values its parts share. Tempo, device volumes and
 * object ids each have a stored value here that is handed on to, or replaced by, a linked MIDI
 * model or document when there is one. The MIDI model is looked up through the base object's link
 * at each call, so a score without one still stores its values. Layout generations are stepped
 * here too, for page views to compare.
 */
#include "Score/Score.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/BeatLength.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Format/ScoreKind.h"
#include "Score/MidiModel.h"
#include "Score/MidiSyncObject.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ChunkHitArea.h"
#include "Score/PageLayout/Pages/ChunkMarker.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Parts/PageImageStore.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreDocument.h"

#include <algorithm>
#include <climits>

namespace ov {

namespace {

constexpr DWORD kScoreKind = MakeKind("scor");
constexpr int kFullVolume = 0xFFFF;
constexpr int kQuarterUnit = 4;

int InitialViewMode()
{
    return CDrawSettings(GetAppPropertiesOwner()).Int(CScore::kViewModeSetting, 1);
}

} // namespace

CScore::CScore()
    : CScoreObject(kScoreKind, 0),
      m_pBoxPool(std::make_unique<CChunkBoxPool>()),
      m_pHitAreaPool(std::make_unique<CChunkHitAreaPool>()),
      m_pVelocityMarkerPool(std::make_unique<CChunkMarkerPool>()),
      m_pTempoMarkerPool(std::make_unique<CChunkMarkerPool>()),
      m_pStaffPositionPool(std::make_unique<CStaffPositionPool>()),
      m_pPageImageStore(std::make_unique<CPageImageStore>()),
      m_viewMode(InitialViewMode())
{
    // The arrays have no initialiser in the class, so they hold indeterminate values until filled
    // here.
    m_deviceVolumeA.fill(kFullVolume);
    m_deviceVolumeB.fill(kFullVolume);
}

CScore::~CScore()
{
    m_pDrumTrackPart = nullptr;
    // Deleting in the destructor body, before any member is destroyed, keeps the record pools
    // alive while the parts go.
    for (CPart* part : m_parts)
        delete part;
}

LONG* CScore::GetIdCounter() const
{
    // A shared counter wins even over a document's, so the order of these tests matters.
    if (m_pSharedIdCounter != nullptr)
        return m_pSharedIdCounter;
    return m_pDocument != nullptr ? &m_pDocument->GetIdCounter() : &m_ownIdCounter;
}

IPropertiesOwner* CScore::GetDocumentProperties() const
{
    return m_pDocument != nullptr ? m_pDocument->GetPropertiesOwner() : nullptr;
}

void CScore::LinkMidi(CMidiSyncObject& midi, bool relink)
{
    if (GetMidiObject() == &midi)
        return;
    // Without relink this function sets no link itself and only lets the model attach the score.
    if (relink)
        LinkMidiObject(&midi);
    if (auto* model = dynamic_cast<IMidiModel*>(&midi))
        model->AttachScore(*this);
}

IMidiModel* CScore::GetMidi() const
{
    // The cast gives null both for no linked object and for one that is not an IMidiModel.
    return dynamic_cast<IMidiModel*>(GetMidiObject());
}

void CScore::PassDeviceVolumes(IMidiModel& midi) const
{
    for (int device = 0; device < kDeviceCount; ++device)
        midi.SetDeviceVolume(device, m_deviceVolumeA[static_cast<std::size_t>(device)],
                             m_deviceVolumeB[static_cast<std::size_t>(device)]);
}

void CScore::GetDeviceVolume(int device, int& first, int& second) const
{
    // Out-of-range devices read the nearest entry: -1 gives device 0, 40 gives device 31.
    const auto index = static_cast<std::size_t>(std::clamp(device, 0, kDeviceCount - 1));
    first = m_deviceVolumeA[index];
    second = m_deviceVolumeB[index];
}

void CScore::GetDefaultTempo(int& unit, int& dotted, int& beatsPerMinute) const
{
    unit = m_tempoUnit;
    dotted = m_tempoDotted;
    beatsPerMinute = m_tempoBeatsPerMinute;
}

int CScore::GetDefaultQuarterTempo() const
{
    // Multiplies in 64 bits before dividing, so the product cannot overflow an int and the
    // fraction is lost only at the end: a dotted quarter at 61 is 91.5 quarters, returned as 91.
    const long long tempo = static_cast<long long>(m_tempoBeatsPerMinute) * BeatLength(m_tempoUnit, m_tempoDotted)
        / BeatLength(kQuarterUnit, 0);
    return static_cast<int>(std::clamp<long long>(tempo, INT_MIN, INT_MAX));
}

void CScore::SetDefaultTempo(int unit, int dotted, int beatsPerMinute)
{
    m_tempoUnit = unit;
    m_tempoDotted = dotted;
    m_tempoBeatsPerMinute = beatsPerMinute;
    // The fields must be stored first, because GetDefaultQuarterTempo computes from them.
    if (IMidiModel* midi = GetMidi())
        midi->SetQuarterTempo(GetDefaultQuarterTempo());
}

int CScore::GetParam(int param) const
{
    return param == kRecognisedLayoutParam ? m_recognisedLayout : 0;
}

void CScore::ApplyParam(int param, int value)
{
    if (param == kRecognisedLayoutParam)
        m_recognisedLayout = value != 0 ? 1 : 0;
}

void CScore::SetTitleAndComposer(const CString& title, const CString& composer)
{
    m_title = title;
    m_composer = composer;
}

void CScore::SetInstrumentTemplates(const CInstrumentTemplateList& templates)
{
    m_instrumentTemplates = templates;
}

void CScore::CopyTemplatesFrom(const CScore& other)
{
    m_instrumentTemplates = other.m_instrumentTemplates;
    m_textStyles = other.m_textStyles;
}

void CScore::AdvanceLayoutGeneration()
{
    m_layoutGeneration = NextLayoutGeneration(m_layoutGeneration);
}

int CScore::NextLayoutGeneration(int generation)
{
    // Unsigned, so that the step after the largest value wraps instead of
    // overflowing.
    auto next = static_cast<DWORD>(generation) + 1;
    // A page view starts from 0, so a score at generation 0 would look already built to it.
    if (next == 0)
        next = 1;
    return static_cast<int>(next);
}

} // namespace ov
