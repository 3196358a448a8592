#include "UI/DefaultShortcuts.h"

#include "UI/ActionRegistry.h"
#include "UI/OVQtAction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QtGlobal>
#include <QtGui/QKeySequence>

#include <initializer_list>

namespace ov {

namespace {

struct TActionShortcut {
    UINT nID;
    std::initializer_list<const char*> keys; // the first is the one menus show
};

struct TWindowShortcut {
    UINT nID;
    const char* key;
};

const TActionShortcut kActionShortcuts[] = {
    {57665, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Q")}},        // Exit
    {32939, {QT_TRANSLATE_NOOP("QObject", "Ctrl+L")}},        // Part Linking
    {32876, {QT_TRANSLATE_NOOP("QObject", "Ctrl+G")}},        // Go To
    {32816, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Shift+I")}},  // Voices
    {57600, {QT_TRANSLATE_NOOP("QObject", "Ctrl+N")}},        // New
    {57601, {QT_TRANSLATE_NOOP("QObject", "Ctrl+O")}},        // Open
    {57603, {QT_TRANSLATE_NOOP("QObject", "Ctrl+S")}},        // Save
    {32899, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Shift+T")}},  // Task Window
    {57607, {QT_TRANSLATE_NOOP("QObject", "Ctrl+P")}},        // Print
    {57642, {QT_TRANSLATE_NOOP("QObject", "Ctrl+A")}},        // Select All
    {57643, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Z"), QT_TRANSLATE_NOOP("QObject", "Alt+Backspace")}}, // Undo
    {57635, {QT_TRANSLATE_NOOP("QObject", "Ctrl+X"), QT_TRANSLATE_NOOP("QObject", "Shift+Del")}},     // Cut
    {57634, {QT_TRANSLATE_NOOP("QObject", "Ctrl+C"), QT_TRANSLATE_NOOP("QObject", "Ctrl+Ins")}},      // Copy
    {57637, {QT_TRANSLATE_NOOP("QObject", "Ctrl+V"), QT_TRANSLATE_NOOP("QObject", "Shift+Ins")}},     // Paste
    {57644, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Y")}},        // Redo
    {57639, {QT_TRANSLATE_NOOP("QObject", "Ctrl+R")}},        // Paste (replace)
    {57632, {QT_TRANSLATE_NOOP("QObject", "Del"), QT_TRANSLATE_NOOP("QObject", "Backspace")}},        // Erase
    {32892, {QT_TRANSLATE_NOOP("QObject", "Ctrl+U")}},        // Default voices
    {32851, {QT_TRANSLATE_NOOP("QObject", "Ctrl+T")}},        // Transpose
    {375, {QT_TRANSLATE_NOOP("QObject", "Shift+Z")}},         // Zoom In/Out
    {22411, {QT_TRANSLATE_NOOP("QObject", "Ctrl+I")}},        // MIDI Views
    {32872, {QT_TRANSLATE_NOOP("QObject", "Ctrl+9")}},        // Playback Console
    {32988, {QT_TRANSLATE_NOOP("QObject", "Shift+V")}},       // Velocity
    {32989, {QT_TRANSLATE_NOOP("QObject", "Shift+R")}},       // Tempo
    {370, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Shift+F5")}},   // image-editor tool 370
};

const TWindowShortcut kWindowShortcuts[] = {
    {64780, QT_TRANSLATE_NOOP("QObject", "Ctrl+F")}, // the status bar's tool search
    {16401, QT_TRANSLATE_NOOP("QObject", "1")},      // Note 1/1
    {16402, QT_TRANSLATE_NOOP("QObject", "2")},
    {16403, QT_TRANSLATE_NOOP("QObject", "3")},
    {16404, QT_TRANSLATE_NOOP("QObject", "4")},
    {16405, QT_TRANSLATE_NOOP("QObject", "5")},
    {16406, QT_TRANSLATE_NOOP("QObject", "6")},
    {16407, QT_TRANSLATE_NOOP("QObject", "7")},
    {16408, QT_TRANSLATE_NOOP("QObject", "8")},      // Note 1/128
    {16400, QT_TRANSLATE_NOOP("QObject", "9")},      // Note 2/1
    {32850, QT_TRANSLATE_NOOP("QObject", "A")},
    {32776, QT_TRANSLATE_NOOP("QObject", "B")},      // Beam notes
    {32845, QT_TRANSLATE_NOOP("QObject", "C")},
    {32848, QT_TRANSLATE_NOOP("QObject", "D")},
    {63547, QT_TRANSLATE_NOOP("QObject", "F")},      // Change Half-beam Direction
    {32900, QT_TRANSLATE_NOOP("QObject", "G")},      // Delete articulations
    {32936, QT_TRANSLATE_NOOP("QObject", "H")},      // Vertical split
    {16456, QT_TRANSLATE_NOOP("QObject", "I")},      // Barline
    {63502, QT_TRANSLATE_NOOP("QObject", "L")},      // Swap Stems
    {32855, QT_TRANSLATE_NOOP("QObject", "O")},      // Select
    {16510, QT_TRANSLATE_NOOP("QObject", "P")},      // Piano
    {32837, QT_TRANSLATE_NOOP("QObject", "S")},      // Stem direction
    {16499, QT_TRANSLATE_NOOP("QObject", "T")},      // Triplet
    {32853, QT_TRANSLATE_NOOP("QObject", "U")},      // Unify Signatures
    {32849, QT_TRANSLATE_NOOP("QObject", "V")},
    {32878, QT_TRANSLATE_NOOP("QObject", "X")},
    {32901, QT_TRANSLATE_NOOP("QObject", "Y")},      // Vertical alignment
    {32879, QT_TRANSLATE_NOOP("QObject", "Z")},
    {63545, QT_TRANSLATE_NOOP("QObject", "Shift+A")}, // Apply auto spacing
    {16420, QT_TRANSLATE_NOOP("QObject", "Ctrl+1")}, // Natural
    {16418, QT_TRANSLATE_NOOP("QObject", "Ctrl+2")}, // Flat
    {16416, QT_TRANSLATE_NOOP("QObject", "Ctrl+3")}, // Sharp
    {16423, QT_TRANSLATE_NOOP("QObject", "Shift+1")}, // Rest 1/1
    {16424, QT_TRANSLATE_NOOP("QObject", "Shift+2")},
    {16425, QT_TRANSLATE_NOOP("QObject", "Shift+3")},
    {16426, QT_TRANSLATE_NOOP("QObject", "Shift+4")},
    {16427, QT_TRANSLATE_NOOP("QObject", "Shift+5")},
    {16428, QT_TRANSLATE_NOOP("QObject", "Shift+6")}, // Rest 1/32
    {16504, QT_TRANSLATE_NOOP("QObject", "<")},      // Crescendo
    {16505, QT_TRANSLATE_NOOP("QObject", ">")},      // Decrescendo
    // The score view's palette commands; F1 is one of them, not help.
    {64766, QT_TRANSLATE_NOOP("QObject", "F1")},
    {64759, QT_TRANSLATE_NOOP("QObject", "F2")},
    {64768, QT_TRANSLATE_NOOP("QObject", "F3")},
    {64763, QT_TRANSLATE_NOOP("QObject", "F4")},
    {64760, QT_TRANSLATE_NOOP("QObject", "F5")},
    {64769, QT_TRANSLATE_NOOP("QObject", "F6")},
    {64772, QT_TRANSLATE_NOOP("QObject", "F7")},
    {64770, QT_TRANSLATE_NOOP("QObject", "F8")},
    {64765, QT_TRANSLATE_NOOP("QObject", "F9")},
    {64771, QT_TRANSLATE_NOOP("QObject", "F10")},
    {64762, QT_TRANSLATE_NOOP("QObject", "F11")},
    {64761, QT_TRANSLATE_NOOP("QObject", "F12")},
    {16529, QT_TRANSLATE_NOOP("QObject", "Shift+T")}, // Text
    {33207, QT_TRANSLATE_NOOP("QObject", "Shift+H")}, // Hand tool
};

// The key text as the current translation gives it, read in the platform's
// own notation.
QKeySequence TranslatedKeys(const char* key)
{
    return QKeySequence::fromString(QCoreApplication::translate("QObject", key), QKeySequence::NativeText);
}

} // namespace

void AssignDefaultShortcuts(CActionRegistry& registry)
{
    for (const TActionShortcut& binding : kActionShortcuts) {
        OVQtAction* action = registry.FindAction(binding.nID);
        if (action == nullptr)
            continue;
        QList<QKeySequence> keys;
        for (const char* key : binding.keys)
            keys.append(TranslatedKeys(key));
        action->setShortcuts(keys);
    }
    for (const TWindowShortcut& binding : kWindowShortcuts)
        registry.ShortcutToAction(binding.nID, TranslatedKeys(binding.key));
}

} // namespace ov
