// The time-signature questions of the page recogniser that the key
// signature's stop test asks.

#include "Recognition/PageRecognizer.h"

#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

int CPageRecognizer::TimeSignatureAt(const TRect16&, TWorkSpan, const TStaveRecord&) const
{
    NotImplementedWarnOnce("CPageRecognizer::TimeSignatureAt: the time-signature locator's semicircle and digit test",
                           __FILE__, __LINE__);
    return 0;
}

} // namespace ov
