// CPart: a copy of the part for another score, made by writing the part's
// records to memory and reading them back.

#include "Score/Parts/Part.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ObjectList.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Score.h"
#include "Score/ScoreLogging.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <set>

namespace ov {

namespace {

// Loaded copies forget their links before they are deleted, so that each is
// deleted once whatever linking made of them.
void DeleteDuplicateObjects(CScoreObjectList& objects)
{
    for (CScoreObject* object : objects)
        object->DropLinks();
    DeleteObjects(objects);
}

} // namespace

CPart* CPart::Duplicate(CScore& target) const
{
    CScoreObjectList kept;
    CPart* copy = CopyThroughRecords(target, false, kept);
    if (copy != nullptr)
        RenumberChunks(*target.GetIdCounter(), kept);
    return copy;
}

CPart* CPart::CopyThroughRecords(CScore& target, bool includedOnly, CScoreObjectList& kept) const
{
    CENFWriter writer;
    WriteRecords(writer, includedOnly);
    CENFReader reader(writer, target.GetDocument());
    CScoreObjectList loaded;
    if (!ReadObjects(loaded, reader) || reader.IsCorrupt()) {
        qCWarning(lcScore) << "the records of part" << GetId() << "do not read back";
        DeleteDuplicateObjects(loaded);
        return nullptr;
    }
    SortByKindNumber(loaded);

    CPart* copy = nullptr;
    for (CScoreObject* object : loaded) {
        if (object->GetKind() == GetKind() && object->GetId() == GetId())
            copy = static_cast<CPart*>(object);
    }
    if (copy == nullptr) {
        DeleteDuplicateObjects(loaded);
        return nullptr;
    }
    copy->JoinScore(&target);
    CSystemManager* grid = copy->GetSystemManager();
    LONG& counter = grid->GetIdCounter();

    CScoreObjectIdMap idMap;
    BuildIdMap(loaded, idMap);
    bool linked = true;
    for (CScoreObject* object : loaded)
        linked = object->ResolveReferences(idMap) && linked;
    if (!linked || !grid->CheckLoadedGrid()) {
        qCWarning(lcScore) << "the copy of part" << GetId() << "does not form a grid";
        DeleteDuplicateObjects(loaded);
        return nullptr;
    }
    // The copy's ids stand apart from the target's until it is renumbered;
    // measures a complete grid lacks do not occur in a copy of one.
    grid->CompleteLoadedGrid(counter, loaded);
    for (CScoreObject* object : loaded)
        object->SortChildren();
    for (int row = 0; row < grid->GetStaffCount(); ++row)
        grid->GetStaff(row)->RegisterVoiceInstruments();
    copy->AttachToScore(nullptr);

    // Whatever the part does not hold (nothing, for records it wrote
    // itself) is not carried over.
    CScoreObjectList loose;
    for (CScoreObject* object : loaded) {
        const CScoreObject* top = object;
        while (top->GetOwner() != nullptr)
            top = top->GetOwner();
        (top == copy ? kept : loose).push_back(object);
    }
    if (!loose.empty()) {
        qCWarning(lcScore) << loose.size() << "records of part" << GetId() << "belong to no part of its copy";
        DeleteDuplicateObjects(loose);
    }
    return copy;
}

} // namespace ov
