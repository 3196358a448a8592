#pragma once

// The direction of the stems a MusicXML file leaves to the reader (a note
// without a stem element). The score makes every new stem point up, which
// puts the stems of high notes far above the staff.

#include <set>
#include <vector>

namespace ov {

class COperationRecorder;
class CStemChunk;

// Turns each of the stems (all in measures already read, their heads in
// place): a grace stem points up at half the standard length; in a measure
// of several voices slots 0 and 2 point up and slots 1 and 3 down; otherwise
// a chord points away from its head furthest from the middle line of its
// staff, down when both ends lie equally far. The stems of a beam whose
// every stem is automatic turn together, by the extremes of all its heads.
// Stems with heads in another staff keep their direction.
void TurnAutomaticStems(const std::vector<CStemChunk*>& stems, const std::set<const CStemChunk*>& automatic,
                        COperationRecorder& recorder);

} // namespace ov
