#include "MIDI/NativeSounds/AudioFileWriter.h"

#include "Document/Orvella4Doc.h"

namespace ov {

bool CAudioFileWriter::StartPlayback(COrvella4Doc* document)
{
    if (document != nullptr)
        document->Play();
    return true;
}

bool CAudioFileWriter::StopPlayback(COrvella4Doc* document)
{
    if (document != nullptr)
        document->Stop();
    return true;
}

} // namespace ov
