#pragma once

// CreateMidiEvent: an empty, unplaced event of the class that stands for a
// status byte (without channel) and, for meta events, a meta type (for
// status 247 the kind byte of the escaped data). Its times are 0; the
// caller sets them and adds it to a measure. None for a status that names
// no event kind, note-offs (128) included: a note makes its own end.
// GUI thread.

#include "Mac/MacMFC/WinTypes.h"

#include <memory>

namespace ov {

class CMidiTrackEvent;

std::unique_ptr<CMidiTrackEvent> CreateMidiEvent(LONG id, int status, int kind);
// The part of the table for statuses 240, 247 and 255 (MidiMetaFactory.cpp).
std::unique_ptr<CMidiTrackEvent> CreateMetaOrSystemEvent(LONG id, int status, int kind);

} // namespace ov
