#pragma once

// Where an imported measure's rests stand when it holds more than one voice:
// MusicXML leaves a rest's height to the reader, and a rest on the middle
// line would sit on the other voice's notes.

namespace ov {

class CMeasure;
class COperationRecorder;

// In a measure whose events use two voice slots or more, a rest still on the
// middle line moves two spaces up in slots 0 and 2 (the upper voices) and
// two spaces down in slots 1 and 3. A measure of one voice keeps its rests.
void PlaceRestsBesideVoices(CMeasure& measure, COperationRecorder& recorder);

} // namespace ov
