#pragma once

// How far the content of a MusicXML measure element reaches, in divisions
// from its start: the furthest running position its notes, backups and
// forwards lead to, moved as the measure reader moves it (chord and grace
// notes take no time, a backup stops at the start, every sum saturates at
// kXmlNumberLimit).

#include <QtCore/QtGlobal>

namespace ov {

class COVXmlElement;

qint64 MusicXmlMeasureReach(const COVXmlElement& measure);

// The running position d after a backup element: each of its duration
// children moves back on its own, never before the measure's start.
qint64 MusicXmlBackFrom(qint64 d, const COVXmlElement& backup);

// How many grace notes of their own (chord notes of a grace chord not
// counted) follow the note element before the next note that takes time,
// a backup or a forward.
int MusicXmlGracesAfter(const COVXmlElement& note);

} // namespace ov
