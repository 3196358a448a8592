/*
 * Holds the default keys in two static tables and binds them to commands. GetDefaultShortcuts
 * merges both tables into one list, marking each entry as a key of the action or a key of the main
 * window. AssignDefaultShortcuts walks that list, translates the key texts and hands them to the
 * action itself or to the registry. It looks actions up by command number, so the actions must be
 * registered before it runs.
 */
#include "UI/DefaultShortcuts.h"

#include "UI/ActionRegistry.h"
#include "UI/OVQtAction.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QtGlobal>
#include <QtGui/QKeySequence>

#include <initializer_list>

namespace ov {

namespace {

// Keys set on a command's action: menus show the first.
struct TActionShortcut {
    // Command number, the key by which the registry finds the action.
    UINT nID;
    // The braces in the table initialise this list directly, so its backing array lives as long as
    // the static table. A list assigned from a temporary would be left pointing at dead storage.
    std::initializer_list<const char*> keys;
    // English description, carried through to SDefaultShortcut; it is not marked for translation
    // and plays no part in the binding.
    const char* what;
};

// One key on the main window for the command.
struct TWindowShortcut {
    // Same command numbers as above, but the key is bound through the registry's ShortcutToAction
    // rather than set on the action, so it is not among the action's own keys.
    UINT nID;
    const char* key;
    const char* what;
};

// QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves the literal unchanged;
// the lookup happens later in TranslatedKeys. The context named here must stay the one used there,
// or the translation is not found. No key text occurs twice across the two tables: Qt treats a
// sequence with two enabled owners in the same window as ambiguous and triggers neither in the
// normal way. A translation that moves a key has to keep to this too.
const TActionShortcut kActionShortcuts[] = {
    {57665, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Q")}, "Quit the program"},
    {32939, {QT_TRANSLATE_NOOP("QObject", "Ctrl+L")}, "Part linking"},
    {32876, {QT_TRANSLATE_NOOP("QObject", "Ctrl+G")}, "Go to a measure, page or part"},
    {32816, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Shift+I")}, "Instrument templates"},
    {57600, {QT_TRANSLATE_NOOP("QObject", "Ctrl+N")}, "New score"},
    {57601, {QT_TRANSLATE_NOOP("QObject", "Ctrl+O")}, "Open a file"},
    {57603, {QT_TRANSLATE_NOOP("QObject", "Ctrl+S")}, "Save"},
    {32899, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Shift+T")}, "Task window"},
    {57607, {QT_TRANSLATE_NOOP("QObject", "Ctrl+P")}, "Print"},
    {57642, {QT_TRANSLATE_NOOP("QObject", "Ctrl+A")}, "Select all"},
    {57643, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Z"), QT_TRANSLATE_NOOP("QObject", "Alt+Backspace")}, "Undo"},
    {57635, {QT_TRANSLATE_NOOP("QObject", "Ctrl+X"), QT_TRANSLATE_NOOP("QObject", "Shift+Del")}, "Cut"},
    {57634, {QT_TRANSLATE_NOOP("QObject", "Ctrl+C"), QT_TRANSLATE_NOOP("QObject", "Ctrl+Ins")}, "Copy"},
    {57637, {QT_TRANSLATE_NOOP("QObject", "Ctrl+V"), QT_TRANSLATE_NOOP("QObject", "Shift+Ins")}, "Paste"},
    {57644, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Y")}, "Redo"},
    {57639, {QT_TRANSLATE_NOOP("QObject", "Ctrl+R")}, "Paste, replacing the selection"},
    {57632, {QT_TRANSLATE_NOOP("QObject", "Del"), QT_TRANSLATE_NOOP("QObject", "Backspace")}, "Delete the selection"},
    {32892, {QT_TRANSLATE_NOOP("QObject", "Ctrl+U")}, "Restore the default voices"},
    {32851, {QT_TRANSLATE_NOOP("QObject", "Ctrl+T")}, "Transpose"},
    {375, {QT_TRANSLATE_NOOP("QObject", "Shift+Z")}, "Zoom tool"},
    {22411, {QT_TRANSLATE_NOOP("QObject", "Ctrl+I")}, "MIDI views"},
    {32872, {QT_TRANSLATE_NOOP("QObject", "Ctrl+9")}, "Playback console"},
    {32988, {QT_TRANSLATE_NOOP("QObject", "Shift+V")}, "Velocity in the graphical controllers"},
    {32989, {QT_TRANSLATE_NOOP("QObject", "Shift+R")}, "Tempo (rubato) in the graphical controllers"},
    {370, {QT_TRANSLATE_NOOP("QObject", "Ctrl+Shift+F5")}, "Image editor: no tool"},
};

// The digits follow the command numbers except for one: 1 to 8 stand for 16401 to 16408, while 9
// stands for 16400. Each row holds a single key, so a command that needs alternatives, as Undo
// does, belongs in the table above.
const TWindowShortcut kWindowShortcuts[] = {
    {64780, QT_TRANSLATE_NOOP("QObject", "Ctrl+F"), "Search for a tool by name (status bar)"},
    {16401, QT_TRANSLATE_NOOP("QObject", "1"), "Whole note"},
    {16402, QT_TRANSLATE_NOOP("QObject", "2"), "Half note"},
    {16403, QT_TRANSLATE_NOOP("QObject", "3"), "Quarter note"},
    {16404, QT_TRANSLATE_NOOP("QObject", "4"), "Eighth note"},
    {16405, QT_TRANSLATE_NOOP("QObject", "5"), "16th note"},
    {16406, QT_TRANSLATE_NOOP("QObject", "6"), "32nd note"},
    {16407, QT_TRANSLATE_NOOP("QObject", "7"), "64th note"},
    {16408, QT_TRANSLATE_NOOP("QObject", "8"), "128th note"},
    {16400, QT_TRANSLATE_NOOP("QObject", "9"), "Double whole note"},
    {32850, QT_TRANSLATE_NOOP("QObject", "A"), "Next beam tool (an eighth or shorter value chosen)"},
    {32776, QT_TRANSLATE_NOOP("QObject", "B"), "Beam the selected notes"},
    {32845, QT_TRANSLATE_NOOP("QObject", "C"), "Insert mode"},
    {32848, QT_TRANSLATE_NOOP("QObject", "D"), "Dot tool; again: insert or delete dots"},
    {63547, QT_TRANSLATE_NOOP("QObject", "F"), "Change the half-beam direction"},
    {32900, QT_TRANSLATE_NOOP("QObject", "G"), "Delete the selected articulations"},
    {32936, QT_TRANSLATE_NOOP("QObject", "H"), "Split voices (the selected stems)"},
    {16456, QT_TRANSLATE_NOOP("QObject", "I"), "Barline"},
    {63502, QT_TRANSLATE_NOOP("QObject", "L"), "Swap stems"},
    {32855, QT_TRANSLATE_NOOP("QObject", "O"), "Select mode"},
    {16510, QT_TRANSLATE_NOOP("QObject", "P"), "Dynamic p (piano)"},
    {32837, QT_TRANSLATE_NOOP("QObject", "S"), "Flip the stem direction"},
    {16499, QT_TRANSLATE_NOOP("QObject", "T"), "Triplet"},
    {32853, QT_TRANSLATE_NOOP("QObject", "U"), "Unify key and time signatures"},
    {32849, QT_TRANSLATE_NOOP("QObject", "V"), "Multiple tie tool; again: insert or delete ties"},
    {32878, QT_TRANSLATE_NOOP("QObject", "X"), "Delete mode"},
    {32901, QT_TRANSLATE_NOOP("QObject", "Y"), "Vertical alignment (join the selected stems)"},
    {32879, QT_TRANSLATE_NOOP("QObject", "Z"), "Cluster tool, or back to the last note value"},
    {63545, QT_TRANSLATE_NOOP("QObject", "Shift+A"), "Apply auto-spacing to the selected measures"},
    {16420, QT_TRANSLATE_NOOP("QObject", "Ctrl+1"), "Natural"},
    {16418, QT_TRANSLATE_NOOP("QObject", "Ctrl+2"), "Flat"},
    {16416, QT_TRANSLATE_NOOP("QObject", "Ctrl+3"), "Sharp"},
    {16423, QT_TRANSLATE_NOOP("QObject", "Shift+1"), "Whole rest"},
    {16424, QT_TRANSLATE_NOOP("QObject", "Shift+2"), "Half rest"},
    {16425, QT_TRANSLATE_NOOP("QObject", "Shift+3"), "Quarter rest"},
    {16426, QT_TRANSLATE_NOOP("QObject", "Shift+4"), "Eighth rest"},
    {16427, QT_TRANSLATE_NOOP("QObject", "Shift+5"), "16th rest"},
    {16428, QT_TRANSLATE_NOOP("QObject", "Shift+6"), "32nd rest"},
    {16504, QT_TRANSLATE_NOOP("QObject", "<"), "Crescendo hairpin"},
    {16505, QT_TRANSLATE_NOOP("QObject", ">"), "Decrescendo hairpin"},
    // The score view's palette pages; F1 is one of them, not help.
    {64766, QT_TRANSLATE_NOOP("QObject", "F1"), "Symbol selection: the Notes page"},
    {64759, QT_TRANSLATE_NOOP("QObject", "F2"), "Symbol selection: the Accidentals page"},
    {64768, QT_TRANSLATE_NOOP("QObject", "F3"), "Symbol selection: the Rests page"},
    {64763, QT_TRANSLATE_NOOP("QObject", "F4"), "Symbol selection: the Dynamics page"},
    {64760, QT_TRANSLATE_NOOP("QObject", "F5"), "Symbol selection: the Articulations page"},
    {64769, QT_TRANSLATE_NOOP("QObject", "F6"), "Symbol selection: the Tempo page"},
    {64772, QT_TRANSLATE_NOOP("QObject", "F7"), "Symbol selection: the Tuplets page"},
    {64770, QT_TRANSLATE_NOOP("QObject", "F8"), "Symbol selection: the Text and tools page"},
    {64765, QT_TRANSLATE_NOOP("QObject", "F9"), "Symbol selection: the Key signatures page"},
    {64771, QT_TRANSLATE_NOOP("QObject", "F10"), "Symbol selection: the Time signatures page"},
    {64762, QT_TRANSLATE_NOOP("QObject", "F11"), "Symbol selection: the Clefs page"},
    {64761, QT_TRANSLATE_NOOP("QObject", "F12"), "Symbol selection: the Barlines and repeats page"},
    {16529, QT_TRANSLATE_NOOP("QObject", "Shift+T"), "Text"},
    {33207, QT_TRANSLATE_NOOP("QObject", "Shift+H"), "Hand tool"},
};

// The key text as the current translation gives it, read in the platform's
// own notation.
QKeySequence TranslatedKeys(const char* key)
{
    // Without a translation, translate returns the source text, so the key from the table applies.
    // It is looked up at the moment of the call, so translators must be installed before the
    // shortcuts are assigned; a later language change does not move keys already bound.
    return QKeySequence::fromString(QCoreApplication::translate("QObject", key), QKeySequence::NativeText);
}

} // namespace

std::vector<SDefaultShortcut> GetDefaultShortcuts()
{
    std::vector<SDefaultShortcut> shortcuts;
    // Copies the pointers, not the texts, which is enough because string literals last for the
    // whole run. The Undo row becomes 57643 with the keys "Ctrl+Z" and "Alt+Backspace" and
    // bOnAction true.
    for (const TActionShortcut& binding : kActionShortcuts)
        shortcuts.push_back({binding.nID, std::vector<const char*>(binding.keys), binding.what, true});
    // The single key is wrapped in a list of one: the row for "B" becomes 32776 with the keys
    // {"B"} and bOnAction false. AssignDefaultShortcuts relies on that list never being empty.
    for (const TWindowShortcut& binding : kWindowShortcuts)
        shortcuts.push_back({binding.nID, {binding.key}, binding.what, false});
    return shortcuts;
}

void AssignDefaultShortcuts(CActionRegistry& registry)
{
    // The loop keeps the returned vector alive until it ends, so the references into it stay
    // valid.
    for (const SDefaultShortcut& binding : GetDefaultShortcuts()) {
        // Window keys leave the loop body here, before the action lookup below; finding the
        // command is left to the registry.
        if (!binding.bOnAction) {
            registry.ShortcutToAction(binding.nID, TranslatedKeys(binding.keys.front()));
            continue;
        }
        OVQtAction* action = registry.FindAction(binding.nID);
        // A command without an action is passed over, and the remaining bindings still go through.
        if (action == nullptr)
            continue;
        // All keys are gathered before they are set, because setShortcuts replaces the action's
        // whole list; setting them one by one would leave only the last. Order counts as well: Cut
        // gets Ctrl+X first, which menus show, and Shift+Del as a second key that works but is not
        // shown.
        QList<QKeySequence> keys;
        for (const char* key : binding.keys)
            keys.append(TranslatedKeys(key));
        action->setShortcuts(keys);
    }
}

} // namespace ov
