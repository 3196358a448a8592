// CPart: the 'part' record and the records of the part's grid.

#include "Score/Parts/Part.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"
#include "Score/Systems/SystemManager.h"
#include "Score/Texts/TextEncoding.h"

namespace ov {

namespace {

// Reads and writes the part's own record; on writing, the grid's records follow it. ReadBody takes
// the fields in the sequence WriteRecords puts them out, so a change to one side needs the same
// change to the other. Reading only collects the staff and system ids in m_pendingIds and builds
// no grid from them.
constexpr WORD kFirstVersionWithHeaderOffsets = 523;

} // namespace

void CPart::ReadBody(CENFReader& reader)
{
    // Slot 0 takes the staff ids and slot 1 the system ids; assigning also drops what an earlier
    // read left there.
    m_pendingIds.assign(2, {});
    reader.ReadString(m_name, kEncodingUtf8);
    m_firstHeader = ReadEnfU8(reader) != 0 ? 1 : 0;
    m_secondHeader = ReadEnfU8(reader) != 0 ? 1 : 0;
    // Records before version 523 go straight on to the page templates, so both offsets keep the
    // values they had.
    if (reader.GetVersion() >= kFirstVersionWithHeaderOffsets) {
        m_firstHeaderOffset = ReadEnfI32(reader);
        m_secondHeaderOffset = ReadEnfI32(reader);
    }
    m_pageTemplates.Read(reader);
    reader.ReadIdList(m_pendingIds[0]);
    reader.ReadIdList(m_pendingIds[1]);
    const WORD images = ReadEnfU16(reader);
    m_pageImages.clear();
    // A damaged count could ask for 65,535 entries; the corrupt check ends the loop early.
    for (WORD index = 0; index < images && !reader.IsCorrupt(); ++index) {
        SPageImageRef image;
        reader.ReadString(image.path, kEncodingUtf8);
        image.pageInFile = ReadEnfU16(reader);
        if (image.path.IsEmpty())
            image.pageInFile = 0;
        m_pageImages.push_back(image);
    }
    if (!reader.IsCorrupt() && !reader.GetPath().IsEmpty())
        LoadPageImages(reader.GetPath());
}

void CPart::WriteRecords(CENFWriter& writer, bool includedOnly) const
{
    writer.OpenRecord(GetKind(), GetId());
    writer.WriteString(m_name, kEncodingUtf8);
    WriteEnfU8(writer, m_firstHeader);
    WriteEnfU8(writer, m_secondHeader);
    WriteEnfI32(writer, m_firstHeaderOffset);
    WriteEnfI32(writer, m_secondHeaderOffset);
    m_pageTemplates.Write(writer);
    if (m_pManager != nullptr) {
        m_pManager->WriteStaffIds(writer);
        m_pManager->WriteSystemIds(writer);
    } else {
        // Two empty lists keep the later fields where ReadBody expects them.
        writer.WriteIdList({});
        writer.WriteIdList({});
    }
    WriteEnfU16(writer, static_cast<int>(m_pageImages.size()));
    for (const SPageImageRef& image : m_pageImages) {
        writer.WriteString(image.path, kEncodingUtf8);
        WriteEnfU16(writer, image.path.IsEmpty() ? 0 : image.pageInFile);
    }
    writer.CloseRecord();
    if (m_pManager != nullptr) {
        m_pManager->WriteStaffRecords(writer, includedOnly);
        m_pManager->WriteSystemRecords(writer, includedOnly);
    }
}

} // namespace ov
