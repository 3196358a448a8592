#include "Settings/DefaultSettingsScoreDocument.h"

#include "Settings/DocumentSettings.h"

namespace ov {

CDefaultSettingsScoreDocument::CDefaultSettingsScoreDocument()
{
    // The settings never reach the profile.
    m_settings.BeginOptionDefinitions(false);
    DefineDocumentSettings(m_settings);
    m_settings.BeginValueDefinitions(false);
    DefineDocumentValues(m_settings);
}

} // namespace ov
