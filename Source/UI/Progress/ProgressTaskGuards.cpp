/*
 * Protects a task's surroundings: the pause object saves and restores the action registry's active
 * state, and the wrapper turns an escaping exception into a logged 0.
 */
#include "UI/Progress/ProgressTaskGuards.h"

#include "Mac/MacMFC/Exception.h"
#include "UI/ActionRegistry.h"
#include "UI/Progress/ProgressLogging.h"

#include <exception>

namespace ov {

CCommandRefreshPause::CCommandRefreshPause()
    : m_pRegistry(GetActionRegistry()),
      m_bWasActive(m_pRegistry->IsActive())
{
    // The earlier state was read in the initialiser list, so a nested pause saves "off" and leaves
    // the registry off when it ends.
    m_pRegistry->SetActive(false);
}

CCommandRefreshPause::~CCommandRefreshPause()
{
    m_pRegistry->SetActive(m_bWasActive);
}

int RunCatchingExceptions(const std::function<int()>& body)
{
    try {
        return body();
    } catch (CException* error) {
        char message[512] = {};
        error->GetErrorMessage(message, sizeof message);
        // The exception arrives by pointer, so it is deleted here, after its message has been
        // copied out.
        error->Delete();
        qCCritical(lcProgress) << "A progress task ended by an exception:" << message;
    } catch (const std::exception& error) {
        qCCritical(lcProgress) << "A progress task ended by an exception:" << error.what();
    } catch (...) {
        qCCritical(lcProgress) << "A progress task ended by an unknown exception";
    }
    return 0;
}

} // namespace ov
