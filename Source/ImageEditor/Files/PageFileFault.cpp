#include "ImageEditor/Files/PageFileFault.h"

namespace ov {

namespace {

// Loads run on the GUI thread and on the recognition workers at once.
thread_local QString t_pageFileFault;

} // namespace

void ClearPageFileFault()
{
    t_pageFileFault.clear();
}

void NotePageFileFault(const QString& reason)
{
    if (t_pageFileFault.isEmpty())
        t_pageFileFault = reason;
}

QString GetPageFileFault()
{
    return t_pageFileFault;
}

QString PageFileFaultOr(const QString& otherwise)
{
    return t_pageFileFault.isEmpty() ? otherwise : t_pageFileFault;
}

} // namespace ov
