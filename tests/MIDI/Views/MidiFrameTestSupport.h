#pragma once

// The started program with documents opened from small Standard MIDI Files
// (a tempo track and two tracks of four quarters), for the MIDI windows'
// cases. Posted messages run and closed windows go at every settling.

#include "Document/Orvella4Doc.h"
#include "MIDI/MidiFileTestSupport.h"
#include "Mac/MacMFC/Document/DocTemplate.h"

#include "StartedProgram.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QFile>

namespace ov::test {

class MidiWindowFixture : public StartedProgram {
protected:
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Four quarters of the pitch from tick 0 at 480 per quarter.
    static ByteBuilder Quarters(int pitch)
    {
        ByteBuilder events;
        for (int i = 0; i < 4; ++i) {
            events.U8(0).U8(0x90).U8(static_cast<unsigned>(pitch)).U8(90).VarLen(480);
            events.U8(0x80).U8(static_cast<unsigned>(pitch)).U8(0);
        }
        events.U8(0).U8(0xFF).U8(0x2F).U8(0);
        return events;
    }

    // A format-1 file of a tempo track and two tracks, opened as a document.
    COrvella4Doc* OpenMidi(const QString& name)
    {
        ByteBuilder tempo;
        tempo.U8(0).U8(0xFF).U8(0x51).U8(3).U8(0x07).U8(0xA1).U8(0x20).U8(0).U8(0xFF).U8(0x2F).U8(0);
        const std::vector<BYTE> bytes =
            MidiFile(1, 480, {TrackChunk(tempo), TrackChunk(Quarters(60)), TrackChunk(Quarters(72))});
        const QString path = PathOf(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        file.close();
        auto* document =
            dynamic_cast<COrvella4Doc*>(StartedApp().GetTemplate(1)->OpenDocumentFile(path.toUtf8().constData()));
        Settle();
        return document;
    }
};

} // namespace ov::test
