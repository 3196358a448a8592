#include "MIDI/NativeSounds/AudioFileWriter.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Orvella4Doc.h"

namespace ov {

bool CAudioFileWriter::StartPlayback(COrvella4Doc* /*document*/)
{
    NotImplementedWarn("CAudioFileWriter::StartPlayback: the document's play operation (the transport)", __FILE__,
                       __LINE__);
    return false;
}

bool CAudioFileWriter::StopPlayback(COrvella4Doc* document)
{
    if (document != nullptr)
        document->Stop();
    return true;
}

} // namespace ov
