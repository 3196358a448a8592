// ScoreContext: the common range dialog of accelerandos, crescendo words,
// hairpins, dynamics, slurs and tempo words. Each use fills its texts,
// slider range, built-in and remembered values; OK first updates the
// remembered values (reset, then remember), then records the change on the
// object, its piano partner, or every object of its kind in the score.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/PaggingLogging.h"
#include "Score/Pagging/Properties/RememberedSettings.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"
#include "Score/Spans/Dynamics/TempoChunkData.h"

#include <cstdlib>

namespace ov {

namespace {

constexpr UINT kRangeDynamicsStep = 44104;     // "Dynamics properties"
constexpr UINT kRangeAccelerandoStep = 44108;  // "Accelerando/descelerando properties"
constexpr UINT kRangeDynamicSymbolStep = 44109; // "Dynamic symbol properties"
constexpr UINT kRangeTempoStep = 44111;        // "Tempo properties"

// A remembered pair of values and its built-in defaults.
struct SRangePair {
    UINT startSetting;
    UINT endSetting;
    int builtInStart;
    int builtInEnd;
};

// The accelerando family by span subtype.
struct SAccelerandoRow {
    int subType;
    UINT titleId;
    int minimum;
    int maximum;
    int constraint;
    SRangePair pair;
};

// Searched by subtype. The constraint follows the direction of the defaults: an accelerando goes
// from 100 up to 150 and its start may not exceed its end, while the other two fall from 100. The
// minimum and maximum bound both values.
constexpr SAccelerandoRow kAccelerandoRows[] = {
    { 3, 61463, 100, 400, SRangePropertiesRequest::kStartNotAboveEnd, { 1047, 1048, 100, 150 } }, // accelerando
    { 4, 61464, 15, 100, SRangePropertiesRequest::kStartNotBelowEnd, { 1049, 1050, 100, 35 } },   // decelerando
    { 9, 63009, 15, 100, SRangePropertiesRequest::kStartNotBelowEnd, { 1051, 1052, 100, 50 } },   // ritenuto
};

constexpr SRangePair kCrescendoPair = { 1028, 1029, 70, 130 };
// The end setting's id is the lower one here, unlike in the crescendo pair, so the end id cannot
// be derived from the start id.
constexpr SRangePair kDecrescendoPair = { 1024, 1023, 130, 70 };

// Levels of crescendos and hairpins: the dialog shows percent, the span
// keeps tenths of a percent.
constexpr int kRangeLevelScale = 10;
// The dynamic's type is added to this: type 2 is remembered under 1033.
constexpr int kRangeFirstDynamicSetting = 1031;
// Shown as the remembered value of dynamics whose type has no setting of its own.
constexpr int kRangeOtherDynamicVolume = 85;
constexpr UINT kRangeMetronomeTempoSetting = 1067;
// Type 1 is the first in use, at 1053. The base id itself already belongs to the end value of a
// ritenuto.
constexpr UINT kRangeFirstTempoSetting = 1052; // + the word's type, 1 to 8
constexpr int kRangeOtherTempo = 120;
constexpr int kRangeTempoPerType = 30;
constexpr int kRangeMetronomeWord = 9;

void PresetRangePair(SRangePropertiesRequest& request, const SRangePair& pair)
{
    request.builtInStart = pair.builtInStart;
    request.builtInEnd = pair.builtInEnd;
    // The built-in value is the fallback, so a setting the application does not hold shows the
    // same number as built-in and as remembered.
    request.rememberedStart = ReadRememberedInt(pair.startSetting, pair.builtInStart);
    request.rememberedEnd = ReadRememberedInt(pair.endSetting, pair.builtInEnd);
}

// Reset first, so that remembering wins when both are chosen.
void RememberRangePair(const SRangePropertiesRequest& request, const SRangePair& pair)
{
    // Both writes go to the application settings and not through the recorder, so they stay out of
    // the recorded step.
    if (request.reset) {
        WriteRememberedInt(pair.startSetting, pair.builtInStart);
        WriteRememberedInt(pair.endSetting, pair.builtInEnd);
    }
    if (request.remember) {
        WriteRememberedInt(pair.startSetting, request.start);
        WriteRememberedInt(pair.endSetting, request.end);
    }
}

// The remembered setting of a tempo word's type; 0 for none.
UINT TempoWordSetting(int type)
{
    // Type 5 gives 1052 + 5 = 1057 and the metronome word, type 9, gives 1067. Type 12 gives 0,
    // which callers must test for before they read or write.
    if (type >= CTempoSymbolChunk::kFirstType && type < kRangeMetronomeWord)
        return kRangeFirstTempoSetting + static_cast<UINT>(type);
    return type == kRangeMetronomeWord ? kRangeMetronomeTempoSetting : 0;
}

} // namespace

// Handles the three subtypes of the table with one dialog; the row supplies the title, the limits,
// the constraint and the settings. An unknown subtype is logged and opens nothing.
void ScoreContext::ShowAccelerandoProperties(CTempoChunkData& span)
{
    const int subType = span.GetSubType();
    const SAccelerandoRow* row = nullptr;
    for (const SAccelerandoRow& candidate : kAccelerandoRows) {
        if (candidate.subType == subType)
            row = &candidate;
    }
    if (row == nullptr) {
        qCWarning(lcPagging) << "Wrong accelerando subtype" << subType;
        return;
    }
    SRangePropertiesRequest request;
    request.titleId = row->titleId;
    request.startLabelId = 61466;
    request.endLabelId = 61465;
    request.applyTextId = 61462;
    request.nameShown = true;
    request.name = span.GetUncommonName();
    request.minimum = row->minimum;
    request.maximum = row->maximum;
    request.percent = true;
    request.constraint = row->constraint;
    // Fills only the built-in and remembered values for the dialog's choices; the current values
    // come from the span.
    PresetRangePair(request, row->pair);
    request.start = span.GetStartPercent();
    request.end = span.GetEndPercent();
    if (!GetDialogs().RangeProperties(m_pView->GetContextWindow(), request))
        return;
    // Done before the step opens, and it uses the values of the answer, so it must come after the
    // dialog.
    RememberRangePair(request, row->pair);
    m_pRecorder->Begin(kRangeAccelerandoStep);
    // The name is set on the clicked span alone, even when the percentages go to the whole score.
    span.SetUncommonName(*m_pRecorder, request.name);
    // The subtype limits the score-wide change, so applying a ritenuto does not alter
    // accelerandos.
    if (request.applyToAll)
        m_pScore->ApplyAccelerandoPercents(*m_pRecorder, request.start, request.end, subType);
    else
        span.SetStartEndPercent(*m_pRecorder, request.start, request.end);
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

// Serves crescendo words and hairpins in both directions. The subtype chooses the defaults and the
// constraint, the hairpin flag the texts, and the span's own kind decides whether there is a name
// and which score-wide change is used.
void ScoreContext::ShowRelativeDynamicProperties(CRelativeDynamicChunkData& span, bool hairpin)
{
    const int subType = span.GetSubType();
    if (subType != CDynamicCommonChunkData::kCrescendo && subType != CDynamicCommonChunkData::kDecrescendo) {
        qCWarning(lcPagging) << (hairpin ? "Wrong hairpin subtype" : "Wrong crescendo subtype") << subType;
        return;
    }
    const bool crescendo = subType == CDynamicCommonChunkData::kCrescendo;
    // Taken from the kind of the span data, which has its own code, and not from the kind of the
    // clicked piece.
    const bool words = span.GetKind() == MakeKind("cre-");
    const SRangePair& pair = crescendo ? kCrescendoPair : kDecrescendoPair;
    SRangePropertiesRequest request;
    if (hairpin) {
        request.titleId = 61450;
        request.applyTextId = 61447;
    } else {
        request.titleId = crescendo ? 61453 : 61454;
        request.applyTextId = crescendo ? 61451 : 61452;
    }
    request.startLabelId = 61448;
    request.endLabelId = 61449;
    request.nameShown = words;
    request.name = span.GetUncommonName();
    request.minimum = 10;
    request.maximum = 200;
    request.percent = true;
    // Derived from the defaults: 70 to 130 rises, so the start may not exceed the end; 130 to 70
    // falls, so the start may not be lower.
    request.constraint = pair.builtInEnd > pair.builtInStart ? SRangePropertiesRequest::kStartNotAboveEnd
                                                             : SRangePropertiesRequest::kStartNotBelowEnd;
    PresetRangePair(request, pair);
    // Whole-number division drops the tenths: 755 is shown as 75, and OK without a change records
    // 750.
    request.start = span.GetBeginPermille() / kRangeLevelScale;
    request.end = span.GetEndPermille() / kRangeLevelScale;
    if (!GetDialogs().RangeProperties(m_pView->GetContextWindow(), request))
        return;
    RememberRangePair(request, pair);
    const int begin = request.start * kRangeLevelScale;
    const int end = request.end * kRangeLevelScale;
    // Found before the change: the partner matches the present levels.
    auto* partner = dynamic_cast<CRelativeDynamicChunkData*>(FindPropertiesPartner(span));
    m_pRecorder->Begin(kRangeDynamicsStep);
    if (words)
        span.SetUncommonName(*m_pRecorder, request.name);
    // The partner is changed only here, with the same levels as the clicked span. In the
    // score-wide branches the score is given the subtype and finds the spans itself.
    if (!request.applyToAll) {
        span.SetBeginEndPermille(*m_pRecorder, begin, end);
        if (partner != nullptr)
            partner->SetBeginEndPermille(*m_pRecorder, begin, end);
    } else if (words) {
        m_pScore->ApplyCrescendoPermille(*m_pRecorder, begin, end, subType);
    } else {
        m_pScore->ApplyHairpinPermille(*m_pRecorder, begin, end, subType);
    }
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

// A dynamic has one value, so only the start half of the range request is used and no end label is
// set. The dialog opens with the choice for the whole score already on.
void ScoreContext::ShowDynamicSymbolProperties(CDynaSymbolChunk& symbol)
{
    const int type = symbol.GetType();
    // Types outside the known range have no setting. The flag guards each read and write below,
    // since the id computed next means nothing for them.
    const bool remembered = type >= 0 && type < CDynaSymbolChunk::kTypeCount;
    const UINT setting = kRangeFirstDynamicSetting + static_cast<UINT>(type);
    SRangePropertiesRequest request;
    request.titleId = 61459;
    request.startLabelId = 61461;
    request.applyTextId = 61460;
    request.nameShown = true;
    request.name = symbol.GetUncommonName();
    request.minimum = 10;
    request.maximum = 127;
    request.applyToAll = true;
    request.builtInStart = GetDefaultDynamicVelocity(type);
    request.rememberedStart =
        remembered ? ReadRememberedInt(setting, request.builtInStart) : kRangeOtherDynamicVolume;
    request.start = symbol.GetVelocity();
    if (!GetDialogs().RangeProperties(m_pView->GetContextWindow(), request))
        return;
    // Looked up before the velocity changes, while the two dynamics still match. The cast leaves
    // it null if the partner is not a dynamic symbol.
    auto* partner = dynamic_cast<CDynaSymbolChunk*>(FindPropertiesPartner(symbol));
    m_pRecorder->Begin(kRangeDynamicSymbolStep);
    symbol.SetUncommonName(*m_pRecorder, request.name);
    // Reset first, so that remembering wins when both are chosen.
    if (remembered && request.reset)
        WriteRememberedInt(setting, request.builtInStart);
    if (remembered && request.remember)
        WriteRememberedInt(setting, request.start);
    if (request.applyToAll) {
        // The type limits the change to dynamics of the same sort as the clicked one.
        m_pScore->ApplyDynamicVelocity(*m_pRecorder, request.start, type);
    } else {
        symbol.SetVelocity(*m_pRecorder, request.start);
        if (partner != nullptr)
            partner->SetVelocity(*m_pRecorder, request.start);
    }
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

// One setting holds both the amount and a bit that turns the extension off, so it is taken apart
// for the dialog and put together again when remembered.
void ScoreContext::ShowSlurProperties(CSlurChunkData& slur)
{
    const int remembered =
        ReadRememberedInt(CSlurChunkData::kExtendDurationSetting, CSlurChunkData::kDefaultExtendDuration);
    SRangePropertiesRequest request;
    request.titleId = 61480;
    request.startLabelId = 61479;
    request.applyTextId = 61481;
    request.minimum = 10;
    request.maximum = 50;
    request.percent = true;
    request.builtInStart = CSlurChunkData::kDefaultExtendDuration;
    // The off bit is removed first, or it would be added to the amount that the dialog shows.
    request.rememberedStart = remembered & ~CSlurChunkData::kExtendOffBit;
    request.rememberedFlag = (remembered & CSlurChunkData::kExtendOffBit) != 0;
    request.applyToAll = true;
    request.flagShown = true;
    request.start = slur.GetExtendDuration();
    request.flag = slur.IsExtendDurationOff();
    if (!GetDialogs().RangeProperties(m_pView->GetContextWindow(), request))
        return;
    // Keeps the amount from being negative: the sign would set high bits and mix with the off bit
    // when the two are joined in the setting.
    const int amount = std::abs(request.start);
    // Reset writes the default without the off bit; the remember choice comes after it and so wins
    // when both are on.
    if (request.reset)
        WriteRememberedInt(CSlurChunkData::kExtendDurationSetting, CSlurChunkData::kDefaultExtendDuration);
    if (request.remember)
        WriteRememberedInt(CSlurChunkData::kExtendDurationSetting,
                           amount | (request.flag ? CSlurChunkData::kExtendOffBit : 0));
    // The dialog's flag means off while the score and the slur take on, hence the negation. No
    // step is opened here around either call.
    if (request.applyToAll)
        m_pScore->ApplySlurExtension(*m_pRecorder, amount, !request.flag);
    else
        slur.SetSlurExtendDuration(*m_pRecorder, amount, !request.flag);
    m_pPart->Relayout();
    RefreshIfStale();
}

// A tempo of 0 on the word or in the setting means that it follows the score's default quarter
// tempo. The dialog shows this as a real number with the default state on, and OK turns that state
// back into 0.
void ScoreContext::ShowTempoWordProperties(CTempoSymbolChunk& word)
{
    const int type = word.GetType();
    const int quarterTempo = m_pScore->GetDefaultQuarterTempo();
    const UINT setting = TempoWordSetting(type);
    SRangePropertiesRequest request;
    request.titleId = 61456;
    request.startLabelId = 61455;
    request.applyTextId = 61458;
    request.defaultStateLabelId = 63508;
    request.nameShown = true;
    request.name = word.GetUncommonName();
    request.minimum = 20;
    request.maximum = 400;
    request.applyToAll = true;
    // Three sources: the metronome word uses the score's tempo, words with a setting get 30 per
    // type, so type 4 gives 120, and other types get the fixed 120.
    if (type == kRangeMetronomeWord)
        request.builtInStart = quarterTempo;
    else if (setting != 0)
        request.builtInStart = type * kRangeTempoPerType;
    else
        request.builtInStart = kRangeOtherTempo;
    request.builtInDefault = type == kRangeMetronomeWord;
    if (setting != 0) {
        // The metronome word falls back to 0, so when nothing is stored it shows the score's tempo
        // with the default state on.
        const int stored = ReadRememberedInt(
            setting, type == kRangeMetronomeWord ? 0 : CTempoSymbolChunk::GetDefaultTempo(type));
        // A setting without a tempo stands for the score's default tempo.
        const bool none = (stored & 0xFFFF) == 0;
        request.rememberedStart = none ? quarterTempo : stored;
        request.rememberedDefault = none;
    } else {
        // Types without a setting have nothing to read, so a fixed tempo stands in for the
        // remembered one.
        request.rememberedStart = kRangeOtherTempo;
    }
    request.start = word.GetTempoValue();
    // Without this the dialog would open at 0, below its minimum of 20.
    if (request.start == 0) {
        request.start = quarterTempo;
        request.isDefault = true;
    }
    if (!GetDialogs().RangeProperties(m_pView->GetContextWindow(), request))
        return;
    // Used for the change and for the remembered value alike, so a remembered default state is
    // stored as 0 and recognised as such at the next reading.
    const int tempo = request.isDefault ? 0 : request.start;
    m_pRecorder->Begin(kRangeTempoStep);
    word.SetUncommonName(*m_pRecorder, request.name);
    // Reset first, so that remembering wins when both are chosen; the
    // metronome word's built-in default is the score's tempo, stored as 0.
    if (setting != 0 && request.reset)
        WriteRememberedInt(setting, request.builtInDefault ? 0 : request.builtInStart);
    if (setting != 0 && request.remember)
        WriteRememberedInt(setting, tempo);
    // The name set above belongs to this word only; the tempo can go to every word of the same
    // type.
    if (request.applyToAll)
        m_pScore->ApplyTempoValue(*m_pRecorder, tempo, type);
    else
        word.SetTempoValue(*m_pRecorder, tempo);
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

} // namespace ov
