// CScore: new, cloned and recognised scores, and the pages of a
// recognition merged into the document's score.

#include "Score/Score.h"

#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/InstrumentTemplateDefaults.h"
#include "Score/Parts/NewScoreParams.h"
#include "Score/Parts/Part.h"
#include "Score/Parts/SystemTemplateList.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace ov {

namespace {

// Builds whole scores and joins recognised pages to an existing one. A new score starts either
// from plain parameters, which insert a single part, or from a template score that is loaded and
// then given the caller's title, tempo and page templates. A clone copies the settings first and
// then duplicates one part or all of them into the new score. A merge takes the first part out of
// a page score, after translating its text style numbers, and either adds it as a part or appends
// it to the last one. New object ids come from the score's id counter through a recorder.
constexpr const char* kSoloPartTemplateName = "IDR_ST_SYSTEM_SOLO_PART";
constexpr const char* kPianoTemplateName = "IDR_ST_SYSTEM_PIANO";
constexpr const char* kDrumTemplateName = "IDR_ST_SYSTEM_DRUM";
constexpr int kDrumInstructionsLeft = 4000;
constexpr int kDrumInstructionsPitch = 0x8803800;
constexpr const char* kDrumInstructions = QT_TRANSLATE_NOOP(
    "QObject",
    "To create a new drum accompaniment style:\n1) Build your new rhythmic pattern here (Pay attention to the time "
    "signature).\n2) Push \"Open Map\" to reassign drum sounds. Hit spacebar to test. Push \"Save Pattern\" when "
    "done.\n3) Give your new pattern a name in the \"Name\" field. Push \"Generate\" to save.\n\nYou will then be "
    "able to select it from the Automatic Drum Pattern Library.");

// Adds the measure of each grid cell to the set, column by column; a part without a grid adds
// nothing. Measures are told apart by address alone, so the set is of use only while the same
// objects live on.
void CollectMeasures(const CPart& part, std::set<const CMeasure*>& measures)
{
    const CSystemManager* grid = part.GetSystemManager();
    for (int column = 0; grid != nullptr && column < grid->GetSystemCount(); ++column)
        for (int row = 0; row < grid->GetStaffCount(); ++row)
            measures.insert(grid->GetSystem(column)->GetMeasure(row));
}

} // namespace

// Title and tempo are set directly, and the recorder gets null for its first two arguments: here
// it serves to hand out ids from the score's counter. The result is false when no part could be
// inserted.
bool CScore::CreateFromParams(IScoreDocument* document, const CNewScoreParams& params,
                              const std::vector<SNewStaffSetup>& staffSetup, const CPageTemplateList& templates)
{
    SetDocument(document);
    SetTitleAndComposer(params.title, params.composer);
    SetDefaultTempo(params.tempoUnit, params.tempoDotted ? 1 : 0, params.beatsPerMinute);
    COperationRecorder recorder(nullptr, nullptr, GetIdCounter());
    return InsertPartFromParams(0, recorder, params, staffSetup, templates) != nullptr;
}

bool CScore::CreateFromTemplate(IScoreDocument* document, CNewScoreParams& params,
                                const std::vector<SNewStaffSetup>& staffSetup, const CPageTemplateList& templates,
                                const CSystemTemplateList& list)
{
    SetDocument(document);
    // Custom has no template score: one staff is a solo part, two a piano.
    int index = params.templateIndex;
    // The last index of the list, and anything past it, counts as Custom: with 8 entries that is 7
    // and up. With no staff, or with three or more, the index stays as it is and the lookup below
    // decides.
    if (index >= list.GetCount() - 1) {
        if (staffSetup.size() == 1)
            index = list.Find(kSoloPartTemplateName);
        else if (staffSetup.size() == 2)
            index = list.Find(kPianoTemplateName);
    }
    // The caller gets the resolved index back, even when the lookup or the load then fails.
    params.templateIndex = index;
    const SSystemTemplate* entry = list.GetAt(index);
    if (entry == nullptr)
        return false;
    CENFReader reader(CString(CSystemTemplateList::kTemplateFolder) + entry->file, document);
    if (!reader.LoadResource() || !Load(document, reader))
        return false;
    // Made only after the load has succeeded: a load counts ids on a copy and hands the count back
    // at its end, so ids drawn earlier could collide with those of the template's objects.
    COperationRecorder recorder(nullptr, nullptr, GetIdCounter());
    if (index == list.Find(kDrumTemplateName))
        AddDrumInstructions(recorder.NewId());

    LoadDefaultInstrumentTemplates(m_instrumentTemplates);
    for (CPart* part : m_parts) {
        CSystemManager* grid = part->GetSystemManager();
        for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row)
            grid->GetStaff(row)->SyncTrackName(nullptr);
    }
    // This has to follow the load, because the score body read from the template carries a title,
    // a composer and a tempo of its own.
    SetTitleAndComposer(params.title, params.composer);
    SetDefaultTempo(params.tempoUnit, params.tempoDotted ? 1 : 0, params.beatsPerMinute);
    // Each part's stored index must equal its place in the list, counted from 0.
    for (std::size_t number = 0; number < m_parts.size(); ++number)
        m_parts[number]->SetIndex(static_cast<int>(number));
    Relayout(nullptr);
    recorder.Begin(0);
    ApplyPageTemplates(recorder, templates, true, nullptr);
    recorder.End();
    Relayout(nullptr);
    return true;
}

// Puts the help text into the first measure of the first staff of the first part. If any link of
// that chain is absent the score stays as it is, though the caller has already drawn the id.
void CScore::AddDrumInstructions(DWORD id)
{
    CPart* part = GetPart(0);
    CSystemManager* grid = part != nullptr ? part->GetSystemManager() : nullptr;
    CMeasure* first = grid != nullptr && grid->GetStaffCount() > 0 ? grid->GetStaff(0)->GetMeasure(0) : nullptr;
    if (first == nullptr)
        return;
    const QString text = QCoreApplication::translate("QObject", kDrumInstructions);
    // Splitting yields at least one piece, so the first can be taken without a test. Empty pieces
    // are kept, which preserves the blank line that the double line break in the text stands for.
    const QStringList parts = text.split(QLatin1Char('\n'));
    CTextData lines(parts.at(0).toStdU32String(), 0);
    for (int line = 1; line < parts.size(); ++line)
        lines.AppendLine(CString(parts.at(line)));
    // 4000 layout units left of the content area, in the measure's 0x8000
    // parts of its content width.
    const int width = std::max(1, first->GetContentWidth());
    // With a content left of 200 and a width of 2000 this gives (-200 - 4000) * 32768 / 2000 =
    // -68812, a negative position to the left of the content. The product is formed in 64 bits
    // because a distance of 65536 units would already overflow an int.
    const long long position = (static_cast<long long>(-first->GetContentLeft()) - kDrumInstructionsLeft) * 0x8000 / width;
    auto* chunk = new CTextChunk(id);
    chunk->SetTextDirect(lines);
    chunk->SetPositionDirect(static_cast<int>(position));
    chunk->SetPitchDirect(kDrumInstructionsPitch);
    chunk->AttachToMeasure(*first);
}

// Copies the given part, or all parts when it is null. The caller owns the result; null means that
// a part could not be duplicated or added.
CScore* CScore::Clone(IScoreDocument* target, CPart* part) const
{
    auto clone = std::make_unique<CScore>();
    clone->SetDocument(target);
    // The new score's built-in styles give way to this score's table.
    clone->m_textStyles = m_textStyles;
    clone->m_instrumentTemplates = m_instrumentTemplates;
    clone->m_drumTrackSettings = m_drumTrackSettings;
    clone->m_tempoUnit = m_tempoUnit;
    clone->m_tempoDotted = m_tempoDotted;
    clone->m_tempoBeatsPerMinute = m_tempoBeatsPerMinute;
    clone->m_title = m_title;
    clone->m_composer = m_composer;
    clone->m_recognisedLayout = m_recognisedLayout;
    std::vector<CPart*> sources;
    if (part != nullptr)
        sources.push_back(part);
    else
        sources = m_parts;
    for (const CPart* source : sources) {
        CPart* copy = source->Duplicate(*clone);
        if (copy == nullptr || !clone->AddPart(copy)) {
            // A refused copy has no owner yet and is deleted here, which does nothing when it is
            // null. The unfinished clone goes with its unique_ptr on return.
            delete copy;
            return nullptr;
        }
        copy->GetSystemManager()->FixUpAfterLoad();
        // The drum track must point at the copy, not at this score's part. A clone of some other
        // single part ends up without a drum track part.
        if (source == m_pDrumTrackPart)
            clone->m_pDrumTrackPart = copy;
    }
    clone->Relayout(nullptr);
    return clone.release();
}

// Moves only the first part of the page score; without one, nothing happens. No layout is run
// here, so that is left to the caller.
void CScore::MergePageScore(CScore& pageScore, bool asNewPart, bool addAtTop)
{
    CPart* part = pageScore.GetPart(0);
    if (part == nullptr)
        return;
    COperationRecorder recorder(nullptr, nullptr, GetIdCounter());
    recorder.Begin(0);

    // The page's recognition styles become this score's of the same size
    // and slant.
    const CETextStyleMgr& pageStyles = pageScore.GetTextStyles();
    // Maps a page style's index to its index in this score, with entries only where the two
    // differ. If page style 12 has no match and is appended as 15, the entry is 12 to 15; a match
    // found at 12 needs none.
    std::map<int, int> styles;
    for (int index = CETextStyleMgr::kBuiltInStyleCount; index < pageStyles.GetSize(); ++index) {
        const tagETextStyle& style = pageStyles.GetAt(index);
        // Font heights are stored as negative numbers here, so the sign is turned to get the size:
        // -240 is looked up as 240.
        int mapped = m_textStyles.FindRecognitionStyle(-style.font.lfHeight, style.font.lfItalic != 0);
        if (mapped < 0)
            mapped = m_textStyles.AddStyle(style);
        if (mapped != index)
            styles.emplace(index, mapped);
    }
    if (!styles.empty() && part->GetSystemManager() != nullptr)
        part->GetSystemManager()->RemapTextStyles(recorder, styles);

    // The part leaves the page score.
    pageScore.m_parts.erase(pageScore.m_parts.begin());
    pageScore.ReleaseChild(*part);
    // The page score must not keep a pointer to a part it no longer holds.
    if (pageScore.m_pDrumTrackPart == part)
        pageScore.m_pDrumTrackPart = nullptr;
    for (std::size_t index = 0; index < pageScore.m_parts.size(); ++index)
        pageScore.m_parts[index]->SetIndex(static_cast<int>(index));
    // The pages go along with their part, so the page score's list has to drop its pointers to
    // them.
    std::vector<CENFPage*> pages;
    part->AppendPagesTo(pages);
    pageScore.m_pages.erase(std::remove_if(pageScore.m_pages.begin(), pageScore.m_pages.end(),
                                           [&pages](const CENFPage* page) {
                                               return std::find(pages.begin(), pages.end(), page) != pages.end();
                                           }),
                            pageScore.m_pages.end());

    CPart* last = GetPart(GetPartCount() - 1);
    if (asNewPart || last == nullptr) {
        // The part has already left the page score, so if it is not accepted here nobody else
        // would free it.
        if (!AddPart(part))
            delete part;
    } else {
        // Rows one side lacks are filled with measures that stay hidden:
        // those systems never showed such a staff.
        std::set<const CMeasure*> found;
        for (const CPart* side : { last, part })
            CollectMeasures(*side, found);
        // The measures of both sides were collected before this call, so a measure that is not in
        // the set afterwards was created as filler. Joining 5 systems of two staves with 3 systems
        // of one staff leaves 3 fillers to hide.
        last->AppendPart(*part, addAtTop);
        delete part;
        const CSystemManager* grid = last->GetSystemManager();
        for (int column = 0; column < grid->GetSystemCount(); ++column)
            for (int row = 0; row < grid->GetStaffCount(); ++row)
                if (CMeasure* measure = grid->GetSystem(column)->GetMeasure(row); measure != nullptr && found.count(measure) == 0)
                    measure->SetVisible(false);
    }
    recorder.End();
}

// Bars are renumbered before the staff groups are updated. A part without a grid skips the first
// step only.
void CScore::FinishSystemManagers(COperationRecorder& recorder)
{
    for (CPart* part : m_parts) {
        if (CSystemManager* grid = part->GetSystemManager())
            grid->RenumberBars();
        part->UpdateStaffGroups(recorder);
    }
}

} // namespace ov
