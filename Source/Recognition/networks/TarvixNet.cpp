/*
 * Keeps the table that tells the networks apart and loads a network's values according to its
 * entry. A TarvixNet points at its entry and takes output count, codes and blob name from it,
 * while the parsing is left to LearnedNet. CheckNetworkBlobs walks the same table without making
 * any network, so a bad blob can be reported before an engine exists.
 */
#include "Recognition/networks/TarvixNet.h"

#include "Recognition/networks/DataFolder.h"
#include "Recognition/networks/TarvixExceptions.h"
#include "Recognition/networks/TarvixLogging.h"

#include <initializer_list>
#include <utility>

namespace ov::tarvix {

namespace {

// Codes from inclusive ranges, in order.
std::vector<int> Ranges(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<int> codes;
    // The order given is kept, not sorted: for AllNet output 0 is code 34, output 26 is 66 and
    // output 52 is 17.
    for (const auto& [first, last] : ranges)
        for (int code = first; code <= last; ++code)
            codes.push_back(code);
    return codes;
}

// Entries must stand in NetworkId order, as GetNetworkInfo indexes by the id. A code's position is
// its output number, so DotNet's output 0 means 15 and output 1 means 171. Swapping codes would
// relabel trained outputs without any error, because the count stays the same.
std::vector<NetworkInfo> MakeInfos()
{
    // AllNet has no apostrophe (8); MusicalSymbolsNet no 113 and no reject.
    return {
        {NetworkId::All, "AllNet", "all",
         Ranges({{34, 59}, {66, 91}, {17, 26}, {2, 7}, {13, 13}, {9, 12}, {14, 16}, {27, 33}, {60, 65}, {92, 95}})},
        {NetworkId::Dot, "DotNet", "dotNet", {15, 171}},
        {NetworkId::Flag, "FlagNet", "flagNet", {202, 203, 204, 205, 206, 171}},
        {NetworkId::MusicalSymbols, "MusicalSymbolsNet", "musicalSymbolsNet", Ranges({{96, 112}, {114, 166}})},
        {NetworkId::Noteheads, "NoteheadsNet", "noteheadsNet", {169, 170, 171}},
        {NetworkId::Digits, "NetDigits", "digitRecognitionNet", Ranges({{17, 26}})},
        {NetworkId::TimeSignNumbers, "TimeSignNumbersNet", "timeSignNumbersNet",
         {173, 174, 175, 176, 177, 178, 179, 180, 183, 171}},
        {NetworkId::Trill, "TrillNet", "TrillNet", {201, 171}},
        {NetworkId::Rests, "RestsNet", "restsNet", {114, 115, 116, 117, 194, 195, 197, 198, 199, 200, 171}},
        {NetworkId::SemicircleTimeSign, "SemicircleTimeSignNet", "semicircleTimeSignNet", {125, 126, 171}},
        {NetworkId::ShortTie, "ShortTieNet", "shortTieNet", {207, 208, 171}},
        {NetworkId::SimileMark, "SimileMarkNet", "SimileMarkNet", {193, 171}},
        {NetworkId::SingleDigits, "SingleDigitsNet", "SingleDigitsNet", {18, 19, 20, 21, 22, 171}},
        {NetworkId::SolidNoteheads, "SolidNoteheadsNet", "solidNoteheadsNet", {169, 170, 171}},
        {NetworkId::StemMiddles, "StemMiddlesNet", "stemMiddlesNet", {191, 171}},
        {NetworkId::StemNotesLines, "StemNotesLinesNet", "stemNotesLinesNet", {169, 171}},
        {NetworkId::StemNotesSpaces, "StemNotesSpacesNet", "stemNotesSpacesNet", {169, 171}},
        {NetworkId::Pedals, "PedalsNet", "pedalsNet", {158, 159, 171}},
        {NetworkId::WholeNotesOnLine, "WholeNotesOnLineNet", "wholeNotesOnLinesNet", {97, 171}},
        {NetworkId::WholeNotesOnSpace, "WholeNotesOnSpaceNet", "wholeNotesOnSpacesNet", {97, 171}},
        {NetworkId::WholeNotes, "WholeNotesNet", "wholeNotesNet", {97, 171}},
    };
}

} // namespace

const std::vector<NetworkInfo>& GetNetworkInfos()
{
    // Built once, on first use, and never changed, so the entry pointers held by networks stay
    // valid.
    static const std::vector<NetworkInfo> infos = MakeInfos();
    return infos;
}

const NetworkInfo& GetNetworkInfo(NetworkId id)
{
    return GetNetworkInfos()[static_cast<std::size_t>(id)];
}

TarvixNet::TarvixNet(NetworkId id, bool load) : m_info(&GetNetworkInfo(id))
{
    // During construction the virtual call reaches TarvixNet::Load, not an override in a derived
    // class.
    if (load)
        Load();
}

bool TarvixNet::Load()
{
    // The blob is stored before parsing because GetData and GetDataSize answer from this member.
    m_blob = GetNetworkBlob(m_info->name);
    // Present is also true for a blob with a fault, so this test catches only the missing one and
    // the fault is raised below.
    if (!m_blob.Present())
        return false;
    if (!m_blob.fault.empty())
        throw FileReadException(m_blob.fault);
    return LearnedNet::Load();
}

int TarvixNet::GetOutputCount() const
{
    return static_cast<int>(m_info->codes.size());
}

// The output must lie between 0 and GetOutputCount() - 1; the index is not checked.
int TarvixNet::GetClassCode(int output) const
{
    return m_info->codes[static_cast<std::size_t>(output)];
}

// Folder and name are joined as they are, with no separator added.
std::string TarvixNet::GetName() const
{
    return GetDataFolder() + m_info->name;
}

int CheckNetworkBlobs()
{
    int usable = 0;
    for (const NetworkInfo& info : GetNetworkInfos()) {
        const NetworkBlob blob = GetNetworkBlob(info.name);
        // Caught per network, so that one bad blob does not hide the state of the rest.
        try {
            if (!blob.Present()) {
                qCCritical(lcTarvix).noquote() << "network" << info.className << QString::fromStdString(info.name)
                                               << "has no blob: it stays unloaded";
                continue;
            }
            if (!blob.fault.empty())
                throw FileReadException(blob.fault);
            // The expected output count comes from the code list, so the table and the blob must
            // agree. The count below rises only when this returns without throwing.
            CheckBlob(blob.Data(), blob.Size(), static_cast<int>(info.codes.size()));
            ++usable;
        } catch (const FileReadException& error) {
            qCCritical(lcTarvix).noquote() << "network" << info.className << QString::fromStdString(info.name)
                                           << "has a malformed blob (" << error.what() << "): it stays unloaded";
        }
    }
    return usable;
}

} // namespace ov::tarvix
