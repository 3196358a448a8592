// COrvella4Doc: a file opened hidden for the jukebox.

#include "MIDI/Playback/JukeboxDocument.h"

#include "Document/Orvella4Doc.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Orvella4.h"

#include <memory>

namespace ov {

// Returns a document the caller owns, or null when the file does not open. The quiet state covers
// only the open itself and is restored before the result is examined.
IJukeboxDocument* OpenJukeboxDocument(const CString& path)
{
    auto* application = dynamic_cast<COrvella4App*>(AfxGetApp());
    COrvella4App::SQuietOpenState previous;
    if (application != nullptr)
        previous = application->SetQuietOpen();
    auto document = std::make_unique<COrvella4Doc>();
    // The unique_ptr owns the document, so OnCloseDocument must not delete it as well.
    document->m_bAutoDelete = FALSE;
    const BOOL opened = document->OnOpenDocument(path);
    if (application != nullptr)
        application->RestoreQuietOpen(previous);
    if (!opened) {
        document->OnCloseDocument();
        return nullptr;
    }
    return document.release();
}

} // namespace ov
