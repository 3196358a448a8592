#pragma once

// CDefaultSettingsScoreDocument: a headless score document that carries the
// document settings a new document of the program starts with, so that a
// score read over it keeps what its file sets among them (the number of a
// pickup measure) and is drawn as the program draws it. Used where a score
// is drawn without the program (the page renderer).

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/HeadlessScoreDocument.h"

namespace ov {

class CDefaultSettingsScoreDocument : public CHeadlessScoreDocument {
public:
    CDefaultSettingsScoreDocument();

    IPropertiesOwner* GetPropertiesOwner() override { return &m_settings; }

private:
    IPropertiesOwner m_settings;
};

} // namespace ov
