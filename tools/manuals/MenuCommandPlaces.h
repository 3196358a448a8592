#pragma once

// Where each command sits in the program's menu bars, read from the menu
// tables (Resources/MenuData.h): "File > Save As" for command 57604, with
// the key its entry names after a tab ("Space" for Play-Pause), which the
// windows handle themselves. The score window's bar is read first, then
// the MIDI, page-image, main and karaoke bars; a command met again keeps
// its first place. Texts are the English source texts without their
// mnemonic marks, key hints and dots.

#include "Mac/MacMFC/WinTypes.h"

#include <QtCore/QString>

#include <map>

namespace ov {

struct SMenuPlace {
    QString path;    // "Playback > Play-Pause"
    QString keyHint; // "Space", or empty
};

std::map<UINT, SMenuPlace> MenuCommandPlaces();

// A menu text as the map shows it: "Save &As...\tCtrl+S" is "Save As".
QString PlainMenuText(const char* text);

} // namespace ov
