#include "Mac/MacMFC/App/PlatformScript.h"

#include "Mac/MacMFC/App/NotImplementedBox.h"
#include "Mac/MacMFC/NotImplemented.h"

namespace ov {

CPlatformScript::CPlatformScript(const char* text) : m_text(text)
{
    NotImplementedWarn("CPlatformScript: the platform's script runner", __FILE__, __LINE__);
}

CPlatformScript::~CPlatformScript()
{
    NotImplementedWarn("CPlatformScript::~CPlatformScript: the platform's script runner", __FILE__, __LINE__);
}

// The user asked for one thing, so the one step that fails to do it tells
// them; making and destroying the script only log.
BOOL CPlatformScript::Run()
{
    NotImplementedWarn("CPlatformScript::Run: the platform's script runner", __FILE__, __LINE__);
    AfxNotImplementedBox();
    return FALSE;
}

} // namespace ov
