// Feeds arbitrary bytes to the score-file reader: as a file (header, then
// records through the object factory, linking, renumbering and writing back)
// and as a script of primitive reads chosen by the data itself. Any read
// outside the buffer is caught by the address sanitizer; a record stream
// that, once written, does not read back and write the same bytes again
// stops the run.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/Chunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ObjectFactory.h"
#include "Score/Format/ObjectList.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Texts/TextEncoding.h"

#include <QLoggingCategory>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace ov;

// Writes the object's record alone; false for the kinds that a score writes
// only through their owners (spans through their staff), which are left out.
bool WriteAlone(CScoreObject& object, CENFWriter* writer)
{
    if (auto* chunk = dynamic_cast<CChunk*>(&object)) {
        if (writer != nullptr)
            chunk->WriteRecord(*writer, false);
    } else if (auto* part = dynamic_cast<CPart*>(&object)) {
        if (writer != nullptr)
            part->WriteRecords(*writer, false);
    } else if (auto* staff = dynamic_cast<CStaff*>(&object)) {
        if (writer != nullptr)
            staff->WriteRecord(*writer, false);
    } else if (auto* system = dynamic_cast<CSystem*>(&object)) {
        if (writer != nullptr)
            system->WriteRecord(*writer, false);
    } else if (auto* measure = dynamic_cast<CMeasure*>(&object)) {
        if (writer != nullptr)
            measure->WriteRecord(*writer, false);
    } else {
        return false;
    }
    return true;
}

enum class Outcome { Unread, Refused, Linked };

// Reads the records from the reader's position, links and renumbers them
// and writes them back. Written alone, records do not name each other as a
// saved score does (an event drops its arpeggio while the arpeggio keeps
// naming it), so what is written may refuse its links when read again, as a
// load would refuse it.
Outcome ReadAndWriteBack(CENFReader& reader, CENFWriter& writer)
{
    CScoreObjectList objects;
    if (!ReadObjects(objects, reader)) {
        DeleteObjects(objects);
        return Outcome::Unread;
    }
    SortByKindNumber(objects);
    CScoreObjectIdMap idMap;
    BuildIdMap(objects, idMap);
    bool linked = true;
    for (CScoreObject* object : objects)
        linked = object->ResolveReferences(idMap) && linked;
    // Each object then writes its own record alone, and each is deleted
    // once: the links just made are forgotten again, those to the owner
    // too. A child that kept its owner would name it (a stem its event)
    // while the owner, written alone, names no child; read again, nothing
    // adopts the child, which then names no owner, as a load drops a record
    // that nothing holds.
    for (CScoreObject* object : objects)
        object->DropLinks();
    for (CScoreObject* object : objects) {
        if (CScoreObject* owner = object->GetOwner())
            owner->ReleaseChild(*object);
    }
    // Only what is written takes an id: an object left out would leave a gap
    // in the numbers that the second round, without it, closes.
    CScoreObjectList written;
    for (CScoreObject* object : objects) {
        if (WriteAlone(*object, nullptr))
            written.push_back(object);
    }
    LONG counter = 0;
    RenumberChunks(counter, written);
    for (CScoreObject* object : written)
        WriteAlone(*object, &writer);
    DeleteObjects(objects);
    return linked ? Outcome::Linked : Outcome::Refused;
}

// Records that read must write records that read; where those link, they
// must write the same bytes again.
void ReadAsFile(const BYTE* data, int size)
{
    CENFReader reader(data, size, nullptr);
    reader.ReadHeader();
    CENFWriter first;
    if (ReadAndWriteBack(reader, first) == Outcome::Unread)
        return;
    if (first.HasFailed())
        __builtin_trap();
    CENFReader again(first, nullptr);
    CENFWriter second;
    const Outcome outcome = ReadAndWriteBack(again, second);
    if (outcome == Outcome::Unread)
        __builtin_trap();
    if (outcome == Outcome::Linked
        && (second.HasFailed() || second.GetPosition() != first.GetPosition()
            || !std::equal(first.GetData(), first.GetData() + first.GetPosition(), second.GetData())))
        __builtin_trap();
}

void ReadAsScript(const BYTE* data, int size)
{
    CENFReader reader(data, size, nullptr);
    reader.ReadHeader();
    while (!reader.IsCorrupt() && reader.GetRemaining() > 0) {
        BYTE operation = 0;
        reader.ReadBigEndian(&operation, 1);
        switch (operation % 10) {
        case 0: {
            DWORD value = 0;
            reader.ReadBigEndian(&value, 1 + operation / 10 % 4);
            break;
        }
        case 1: {
            std::vector<BYTE> blob;
            reader.ReadBlob(blob);
            break;
        }
        case 2: {
            BYTE buffer[16];
            reader.ReadBlobInto(buffer, sizeof(buffer));
            break;
        }
        case 3: {
            std::vector<DWORD> ids;
            reader.ReadIdList(ids);
            break;
        }
        case 4: {
            CString text;
            reader.ReadString(text, kEncodingUtf8);
            break;
        }
        case 5: {
            std::string text;
            reader.ReadString(text, kEncodingLatin1);
            break;
        }
        case 6: {
            char buffer[12] = {};
            reader.ReadStringInto(buffer, static_cast<int>(sizeof(buffer)), kEncodingUtf8);
            break;
        }
        case 7: {
            BYTE buffer[8];
            reader.ReadRaw(buffer, operation / 10 % 9);
            break;
        }
        case 8: {
            DWORD kind = 0;
            WORD length = 0;
            DWORD id = 0;
            std::vector<BYTE> rest;
            if (reader.ReadRecordHead(kind, length, id))
                reader.ReadRecordRest(rest);
            reader.EndRecord();
            break;
        }
        default:
            reader.GetFileDrumMap().Read(reader);
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every corrupt input would log a warning.
    QLoggingCategory::setFilterRules(QStringLiteral("ov.score.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t>(INT_MAX))
        return 0;
    ReadAsFile(data, static_cast<int>(size));
    ReadAsScript(data, static_cast<int>(size));
    return 0;
}
