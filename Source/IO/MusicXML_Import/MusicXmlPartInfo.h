#pragma once

// The importer's records of one MusicXML score-part: its instruments (from
// score-instrument and midi-instrument) and its staves (created as the
// part's elements name them). Owned by the importer for one import.

#include "Mac/MacMFC/Collections/String.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace ov {

class CStaff;

// One pitched instrument of a score-part. Channel and program are 0-based;
// volume and pan are controller values 0 to 127.
struct TXmlInstrumentInfo {
    CString name;
    int channel = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
};

// One staff of a score-part and, per voice 0 to 3, whether a note of that
// voice has given the voice its instrument already.
struct TXmlStaffEntry {
    CStaff* staff = nullptr;
    std::array<bool, 4> voiceInstrumentSet{};
};

struct TXmlPartInfo {
    CString id;
    // Instrument id -> midi-unpitched number (1 to 128 as written).
    std::map<std::string, int> unpitched;
    // Instrument id -> pitched instrument, ordered by id byte by byte.
    std::map<std::string, TXmlInstrumentInfo> instruments;
    std::vector<TXmlStaffEntry> staves;
};

} // namespace ov
