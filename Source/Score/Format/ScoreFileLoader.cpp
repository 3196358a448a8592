#include "Score/Format/ScoreFileLoader.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ObjectList.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/OldFiles/ENFOldReader.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Score.h"
#include "Score/Format/ScoreKind.h"
#include "Score/ScoreLogging.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>
#include <set>

namespace ov {

namespace {

constexpr DWORD kLoaderScoreKind = MakeKind("scor");
constexpr DWORD kLoaderPartKind = MakeKind("part");
// Files before this version are old, page-based score files.
constexpr WORD kLoaderFirstRecordVersion = 512;
// The parse reports eight steps.
constexpr int kParseSteps = 8;

} // namespace

CScoreFileLoader::CScoreFileLoader(CScore& score, CENFReader& reader, LONG& idCounter, IProgress* progress)
    : m_score(score), m_reader(reader), m_idCounter(idCounter), m_pProgress(progress)
{
}

CScoreFileLoader::~CScoreFileLoader()
{
    DeleteLoose(m_loaded);
}

void CScoreFileLoader::DeleteLoose(CScoreObjectArray& objects)
{
    // Links made while linking a load that failed may join the objects in
    // any way: each forgets them first, so that each is deleted once.
    ForEachObject(objects, [](CScoreObject* object) { object->DropLinks(); });
    DeleteObjects(objects);
}

bool CScoreFileLoader::Step(int steps)
{
    if (m_pProgress == nullptr)
        return true;
    m_pProgress->Step(steps);
    m_bCancelled = m_pProgress->IsCancelled();
    return !m_bCancelled;
}

bool CScoreFileLoader::Parse()
{
    if (m_pProgress != nullptr)
        m_pProgress->PushRange(kParseSteps);
    // The converter of old files numbers what it builds from the counter;
    // every load renumbers from where the counter stood before.
    const LONG first = m_idCounter;
    const bool parsed = ReadContents() && Step(1) && PlaceParts() && Step(1) && LinkObjects() && CheckGrids()
        && Step(1);
    if (parsed) {
        // Only the objects the parts keep are renumbered, and only what they
        // keep decides whether stored ids stay: records that are dropped, or
        // decide otherwise than what survives them, would make the saved
        // file load with other ids again. Until then, measures the grids
        // lack take ids past any that may be kept.
        ReserveStoredIds(m_idCounter, m_loaded);
        CompleteGrids();
        // Records no part holds go first: what they were joined to may be
        // left empty by their going, and is dropped with the empty objects.
        DistributeRecords();
        SortAndDropEmptyObjects();
        RelinkStaves();
        if (m_reader.GetVersion() < kLoaderFirstRecordVersion)
            RemoveUselessOldClefs();
        m_idCounter = first;
        RenumberLoadedObjects(m_idCounter, m_loaded);
        // The parts own every object now.
        m_loaded.clear();
        CommitParts();
        RebuildSpans();
    }
    // The stems of old files laid their notes out as they took them; the
    // steps of that pass, and those of the relinking and timing done above,
    // are taken all the same.
    const bool finished = parsed && Step(1) && Step(2) && Step(1) && Step(1);
    if (m_pProgress != nullptr)
        m_pProgress->PopRange();
    return finished;
}

bool CScoreFileLoader::ReadContents()
{
    if (m_reader.GetVersion() >= kLoaderFirstRecordVersion)
        return ReadScoreRecord() && ReadRecords();
    m_score.m_pendingIds.assign(1, {});
    CScoreObjectList converted;
    CENFOldReader converter(m_reader, m_score, converted, m_score.m_pendingIds[0], m_idCounter);
    const bool read = converter.ReadScore();
    m_loaded.insert(m_loaded.end(), converted.begin(), converted.end());
    return read;
}

bool CScoreFileLoader::ReadScoreRecord()
{
    // Only the kind of the head is looked at: the record reading goes on
    // where the body ends, whatever length the head gives.
    DWORD kind = 0;
    WORD length = 0;
    DWORD id = 0;
    m_reader.ReadBigEndian(&kind, 4);
    m_reader.ReadBigEndian(&length, 2);
    m_reader.ReadBigEndian(&id, 4);
    if (kind != kLoaderScoreKind) {
        qCWarning(lcScore) << "the file begins with a record" << KindToText(kind).c_str() << "instead of 'scor'";
        return false;
    }
    m_score.ReadScoreBody(m_reader);
    return !m_reader.IsCorrupt();
}

bool CScoreFileLoader::ReadRecords()
{
    return ReadObjects(m_loaded, m_reader);
}

bool CScoreFileLoader::PlaceParts()
{
    m_score.m_pDrumTrackPart = nullptr;
    const std::vector<DWORD>& listed = m_score.GetPendingIds().front();
    m_placed.assign(listed.size(), nullptr);
    std::vector<CPart*> parts;
    ForEachObject(m_loaded, [&parts](CScoreObject* object) {
        if (object->GetKind() == kLoaderPartKind)
            parts.push_back(static_cast<CPart*>(object));
    });
    for (CPart* part : parts) {
        for (std::size_t index = 0; index < listed.size(); ++index) {
            if (listed[index] != part->GetId())
                continue;
            if (m_placed[index] != nullptr || !m_score.AdoptChild(*part)) {
                qCWarning(lcScore) << "part" << part->GetId() << "stands twice in the score's list of parts";
                return false;
            }
            m_placed[index] = part;
            part->JoinScore(&m_score);
            if (part->GetId() == m_score.m_drumTrackPartId)
                m_pDrumTrackPart = part;
        }
    }
    const auto missing = std::count(m_placed.begin(), m_placed.end(), nullptr);
    if (missing != 0) {
        qCWarning(lcScore) << missing << "listed parts have no record; the list closes up";
        m_placed.erase(std::remove(m_placed.begin(), m_placed.end(), nullptr), m_placed.end());
    }
    return true;
}

bool CScoreFileLoader::LinkObjects()
{
    CScoreObjectIdMap idMap;
    BuildIdMap(m_loaded, idMap);
    bool linked = true;
    ForEachObject(m_loaded, [&idMap, &linked](CScoreObject* object) { linked = object->ResolveReferences(idMap) && linked; });
    return linked;
}

bool CScoreFileLoader::CheckGrids()
{
    for (const CPart* part : m_placed) {
        if (part->GetSystemManager() != nullptr && !part->GetSystemManager()->CheckLoadedGrid()) {
            qCWarning(lcScore) << "the staves, columns and measures of part" << part->GetId() << "do not form a grid";
            return false;
        }
    }
    return true;
}

void CScoreFileLoader::CompleteGrids()
{
    CScoreObjectList made;
    for (CPart* part : m_placed) {
        if (part->GetSystemManager() != nullptr)
            part->GetSystemManager()->CompleteLoadedGrid(m_idCounter, made);
    }
    m_loaded.insert(m_loaded.end(), made.begin(), made.end());
}

void CScoreFileLoader::LeaveLoaded(const std::set<CScoreObject*>& left)
{
    m_loaded.erase(std::remove_if(m_loaded.begin(), m_loaded.end(),
                                  [&left](CScoreObject* object) { return left.count(object) != 0; }),
                   m_loaded.end());
}

void CScoreFileLoader::DropLoaded(const std::set<CScoreObject*>& dropped)
{
    if (dropped.empty())
        return;
    LeaveLoaded(dropped);
    for (CScoreObject* object : dropped)
        delete object;
}

void CScoreFileLoader::SortAndDropEmptyObjects()
{
    ForEachObject(m_loaded, [](CScoreObject* object) { object->SortChildren(); });
    CScoreObjectList removed;
    std::set<CScoreObject*> dropped;
    ForEachObject(m_loaded, [&removed, &dropped](CScoreObject* object) {
        if (object->RemoveIfEmpty(&removed))
            dropped.insert(object);
    });
    dropped.insert(removed.begin(), removed.end());
    DropLoaded(dropped);
}

void CScoreFileLoader::RelinkStaves()
{
    for (CPart* part : m_placed) {
        CSystemManager* grid = part->GetSystemManager();
        for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row) {
            CStaff* staff = grid->GetStaff(row);
            staff->RelinkChains();
            staff->RegisterVoiceInstruments();
        }
    }
}

void CScoreFileLoader::RebuildSpans()
{
    // After the renumbering: the pieces, the pedal proxies and the proxies
    // of columns with notes on the staff above or below are never saved and
    // draw their ids from the counter past every loaded object.
    for (CPart* part : m_score.m_parts) {
        CSystemManager* grid = part->GetSystemManager();
        for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row)
            grid->GetStaff(row)->UpdateSpans();
        if (grid != nullptr)
            grid->ResolveLoadedProxies();
    }
}

void CScoreFileLoader::RemoveUselessOldClefs()
{
    // Every line of an old file begins with its clef; the pass drops the
    // clefs that change nothing. It runs before the renumbering, and the
    // clefs leave the loaded list with it: a dropped clef's id would leave
    // a gap in the saved file's ids, which its next load would close.
    COperationRecorder recorder(nullptr, nullptr, &m_idCounter);
    CScoreObjectList removed;
    for (CPart* part : m_placed) {
        CSystemManager* grid = part->GetSystemManager();
        for (int row = 0; grid != nullptr && row < grid->GetStaffCount(); ++row)
            grid->GetStaff(row)->RemoveRedundantClefs(recorder, &removed);
    }
    DropLoaded(std::set<CScoreObject*>(removed.begin(), removed.end()));
}

void CScoreFileLoader::DistributeRecords()
{
    const auto kept = [this](const CScoreObject* object) {
        while (object->GetOwner() != nullptr)
            object = object->GetOwner();
        return object == &m_score;
    };
    CScoreObjectArray unplaced;
    ForEachObject(m_loaded, [&](CScoreObject* object) {
        if (!kept(object))
            unplaced.push_back(object);
    });
    if (unplaced.empty())
        return;
    qCWarning(lcScore) << unplaced.size() << "records belong to no part of the score's list and are dropped";
    LeaveLoaded(std::set<CScoreObject*>(unplaced.begin(), unplaced.end()));
    DeleteLoose(unplaced);
}

void CScoreFileLoader::CommitParts()
{
    for (CPart* part : m_score.m_parts)
        delete part;
    m_score.m_parts = m_placed;
    m_placed.clear();
    m_score.m_pDrumTrackPart = m_pDrumTrackPart;
    for (std::size_t index = 0; index < m_score.m_parts.size(); ++index) {
        CPart* part = m_score.m_parts[index];
        part->AttachToScore(&m_score);
        part->SetIndex(static_cast<int>(index));
    }
}

} // namespace ov
