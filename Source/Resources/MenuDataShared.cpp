// The pop-ups that the document and MIDI menu bars share. Data only.

#include "Resources/MenuData.h"

#include <QtCore/QtGlobal>

namespace ov {

namespace {

// Defines the Help and Window pop-ups once so that menu bars elsewhere can point to them. The
// About row has a null label just like a separator, so rows must be told apart by kind, not by
// text.
const TMenuLine kHelpLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Help")},
    {1, kLineCmd, 64773, QT_TRANSLATE_NOOP("QObject", "Quick-keys Map PDF")},
    {1, kLineCmd, 335, QT_TRANSLATE_NOOP("QObject", "Orvella 64 User Guide")},
    {1, kLineCmd, 336, QT_TRANSLATE_NOOP("QObject", "Check for &Updates...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 64526, QT_TRANSLATE_NOOP("QObject", "Revert to Factory Settings...")},
    {1, kLineAbout, 57664, nullptr},
};

// "Task Window..." 32899 is also in the MIDI File pop-ups, so one bar can hold that command twice.
const TMenuLine kWindowLines[] = {
    {0, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Window")},
    {1, kLineCmd, 32899, QT_TRANSLATE_NOOP("QObject", "Task Window...")},
    {1, kLineSep, 0, nullptr},
    {1, kLineCmd, 57650, QT_TRANSLATE_NOOP("QObject", "&Cascade")},
    {1, kLinePop, 0, QT_TRANSLATE_NOOP("QObject", "&Tile")},
    {2, kLineCmd, 57651, QT_TRANSLATE_NOOP("QObject", "&Horizontally")},
    {2, kLineCmd, 57652, QT_TRANSLATE_NOOP("QObject", "&Vertically")},
    {2, kLineCmd, 57649, QT_TRANSLATE_NOOP("QObject", "&Smart")},
    {1, kLineCmd, 64309, QT_TRANSLATE_NOOP("QObject", "Tabbed View")},
};

} // namespace

// Outside the unnamed namespace because other files take its address.
const TMenuOutline g_menuHelp = Outline(kHelpLines);
const TMenuOutline g_menuWindow = Outline(kWindowLines);

} // namespace ov
