#pragma once

// The networks of the library: which ones there are, their names, output
// counts and class codes, and the network class that answers them from that
// table and reads its blob from the program's network blobs.

#include "Recognition/networks/LearnedNet.h"
#include "Recognition/networks/NetworkBlobs.h"

#include <string>
#include <vector>

namespace ov::tarvix {

// The reject class of every network: nothing recognised.
inline constexpr int kRejectCode = 171;

// The 21 networks, in the engine's member order.
enum class NetworkId {
    All,
    Dot,
    Flag,
    MusicalSymbols,
    Noteheads,
    Digits,
    TimeSignNumbers,
    Trill,
    Rests,
    SemicircleTimeSign,
    ShortTie,
    SimileMark,
    SingleDigits,
    SolidNoteheads,
    StemMiddles,
    StemNotesLines,
    StemNotesSpaces,
    Pedals,
    WholeNotesOnLine,
    WholeNotesOnSpace,
    WholeNotes,
};
inline constexpr int kNetworkCount = 21;

struct NetworkInfo {
    NetworkId id;
    const char* className; // for messages
    std::string name;      // the blob's name and what GetName appends
    std::vector<int> codes; // the class code of each output, in output order
};

// Every network in the engine's member order.
const std::vector<NetworkInfo>& GetNetworkInfos();
const NetworkInfo& GetNetworkInfo(NetworkId id);

class TarvixNet : public LearnedNet {
public:
    // With load set, loads at once (raising FileReadException for a
    // malformed blob); the engine passes false.
    TarvixNet(NetworkId id, bool load);

    // Takes the network's current blob, then parses it. Without a blob the
    // network stays unloaded and answers false; a malformed one raises
    // FileReadException.
    bool Load() override;
    int GetOutputCount() const override;
    int GetClassCode(int output) const override;
    std::string GetName() const override;
    std::size_t GetDataSize() const override { return m_blob.Size(); }
    const float* GetData() const override { return m_blob.Data(); }

    NetworkId Id() const { return m_info->id; }
    const NetworkInfo& Info() const { return *m_info; }

private:
    const NetworkInfo* m_info;
    // The values this network reads, held while it lives.
    NetworkBlob m_blob;
};

// Checks every network's blob (its presence, size and headers, without
// parsing the weights) and logs each missing or malformed one by name at
// ERROR. Answers the number of networks that can load.
int CheckNetworkBlobs();

} // namespace ov::tarvix
