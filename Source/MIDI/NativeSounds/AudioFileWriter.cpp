/*
 * The base versions start or stop the document's playback and return true even for a null
 * document, which they skip.
 */
#include "MIDI/NativeSounds/AudioFileWriter.h"

#include "MIDI/NativeSounds/RenderedDocument.h"

namespace ov {

bool CAudioFileWriter::StartPlayback(IRenderedDocument* document)
{
    if (document != nullptr)
        document->Play();
    return true;
}

bool CAudioFileWriter::StopPlayback(IRenderedDocument* document)
{
    if (document != nullptr)
        document->Stop();
    return true;
}

} // namespace ov
