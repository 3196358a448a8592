/*
 * Builds the Quick-keys Map as one HTML text: a title, an introduction and three sections, each
 * with a table of key, meaning and menu place. The first two tables split the program's default
 * shortcuts by their bOnAction flag; the third holds keys that menu entries name but the shortcut
 * table lacks. Menu places come from MenuCommandPlaces, matched by command number. Headings and
 * explanations come from one text record per language, while the rows are the same in both. Rows
 * hold plain text, which is escaped only when it goes into the HTML.
 */
#include "manuals/QuickKeysMap.h"

#include "UI/DefaultShortcuts.h"
#include "manuals/MenuCommandPlaces.h"

#include <QtCore/QSet>

#include <map>

namespace ov {

namespace {

// Gives one row per key, in the order of the shortcut table: a shortcut with two keys yields two
// rows with the same meaning and menu path.
std::vector<SQuickKeysRow> Rows(bool bOnAction)
{
    const std::map<UINT, SMenuPlace> places = MenuCommandPlaces();
    std::vector<SQuickKeysRow> rows;
    for (const SDefaultShortcut& shortcut : GetDefaultShortcuts()) {
        if (shortcut.bOnAction != bOnAction)
            continue;
        // A command found in no menu bar still gets its row, with the menu column left empty.
        const auto place = places.find(shortcut.nID);
        for (const char* key : shortcut.keys)
            rows.push_back({QString::fromUtf8(key), QString::fromUtf8(shortcut.what),
                            place != places.end() ? place->second.path : QString()});
    }
    return rows;
}

// The map's own words in one language; the keys, what they do and the menu
// paths are the program's, which shows them in English.
struct SQuickKeysMapTexts {
    // The language tables below fill these members by position, and all have the same type. Moving
    // or adding one means changing both tables in step, since the compiler would accept texts in
    // the wrong places.
    const char* title;
    const char* introduction;
    const char* keyColumn;
    const char* whatColumn;
    const char* menuColumn;
    const char* commandsHeading;
    const char* commandsText;
    const char* toolsHeading;
    const char* toolsText;
    const char* hintsHeading;
    const char* hintsText;
};

const SQuickKeysMapTexts kEnglishTexts = {
    "Orvella 4: Quick-keys Map",
    "The keys the program has when it starts, as its own keyboard table and menus give them. A translation of "
    "the program may move a key.",
    "Key",
    "What it does",
    "Menu",
    "Commands",
    "These keys work while the main window is active and the command can be used there; the menus show them "
    "beside their entries.",
    "Tools, modes and palette pages",
    "These keys work in every window of the program; most choose an insertion tool or an editing mode of the "
    "score view. A tool key pressed again takes the tool away; the key of the palette page on show hides the "
    "Symbol Selection window.",
    "Keys the windows handle themselves",
    "The menus name these keys beside their entries.",
};

// The umlauts must reach the program as UTF-8, because Text and QuickKeysMapTitle decode these
// strings that way.
const SQuickKeysMapTexts kGermanTexts = {
    "Orvella 4: Tastenübersicht",
    "Die Tasten, die das Programm beim Start hat, wie seine eigene Tastentabelle und seine Menüs sie angeben. "
    "Tasten, Befehle und Menüs stehen hier so, wie das Programm sie zeigt: englisch (Ctrl ist die Taste Strg, "
    "Shift die Umschalttaste).",
    "Taste",
    "Was sie tut",
    "Menü",
    "Befehle",
    "Diese Tasten wirken, solange das Hauptfenster aktiv ist und der Befehl dort verwendet werden kann; die "
    "Menüs zeigen sie neben ihren Einträgen.",
    "Werkzeuge, Modi und Palettenseiten",
    "Diese Tasten wirken in jedem Fenster des Programms; die meisten wählen ein Einfügewerkzeug oder einen "
    "Bearbeitungsmodus der Partituransicht. Eine nochmals gedrückte Werkzeugtaste nimmt das Werkzeug wieder "
    "weg; die Taste der gezeigten Palettenseite blendet das Fenster Symbol Selection aus.",
    "Tasten, die die Fenster selbst behandeln",
    "Die Menüs nennen diese Tasten neben ihren Einträgen.",
};

// Decodes and escapes in one step, so that a character such as & or < in a text shows as itself
// instead of being read as markup.
QString Text(const char* text)
{
    return QString::fromUtf8(text).toHtmlEscaped();
}

QString Table(const SQuickKeysMapTexts& texts, const std::vector<SQuickKeysRow>& rows)
{
    // The percent signs of the widths survive arg() because a quote follows them, not a digit. The
    // three column widths, 22, 40 and 38, add up to the full 100%.
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
                                  "<tr><th width=\"22%\" align=\"left\">%1</th>"
                                  "<th width=\"40%\" align=\"left\">%2</th>"
                                  "<th width=\"38%\" align=\"left\">%3</th></tr>")
                       .arg(Text(texts.keyColumn), Text(texts.whatColumn), Text(texts.menuColumn));
    for (const SQuickKeysRow& row : rows) {
        // The three values go into one arg() call, which replaces the markers in a single pass.
        // With chained calls, a key or text containing something like %2 would be taken for a
        // marker itself.
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td><td>%3</td></tr>")
                    .arg(row.key.toHtmlEscaped(), row.what.toHtmlEscaped(), row.menu.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

QString Section(const char* heading, const char* text)
{
    return QStringLiteral("<h2>%1</h2><p>%2</p>").arg(Text(heading), Text(text));
}

} // namespace

std::vector<SQuickKeysRow> QuickKeysMenuRows()
{
    return Rows(true);
}

std::vector<SQuickKeysRow> QuickKeysWindowRows()
{
    return Rows(false);
}

std::vector<SQuickKeysRow> QuickKeysMenuHintRows()
{
    // Keys of both kinds of shortcut are collected, so a key already in either of the first two
    // tables is not listed a third time.
    QSet<QString> tableKeys;
    for (const SDefaultShortcut& shortcut : GetDefaultShortcuts()) {
        for (const char* key : shortcut.keys)
            tableKeys.insert(QString::fromUtf8(key));
    }
    std::vector<SQuickKeysRow> rows;
    // The places are a map sorted by command number, so the rows follow those numbers and not the
    // order of the menus.
    for (const auto& [id, place] : MenuCommandPlaces()) {
        // Hints are compared by exact spelling with the keys of the table. The meaning is the last
        // part of the path: "Playback > Play-Pause" with the hint "Space" gives the row Space,
        // Play-Pause and the full path.
        if (!place.keyHint.isEmpty() && !tableKeys.contains(place.keyHint))
            rows.push_back({place.keyHint, place.path.section(QStringLiteral(" > "), -1), place.path});
    }
    return rows;
}

// Returned without HTML escaping, since it also serves as the title in the PDF file's properties.
QString QuickKeysMapTitle(EManualLanguage language)
{
    return QString::fromUtf8(language == EManualLanguage::German ? kGermanTexts.title : kEnglishTexts.title);
}

QString QuickKeysMapHtml(EManualLanguage language)
{
    // A language other than German falls back to the English texts.
    const SQuickKeysMapTexts& texts = language == EManualLanguage::German ? kGermanTexts : kEnglishTexts;
    return QStringLiteral("<h1>%1</h1><p>%2</p>").arg(Text(texts.title), Text(texts.introduction))
           + Section(texts.commandsHeading, texts.commandsText) + Table(texts, QuickKeysMenuRows())
           + Section(texts.toolsHeading, texts.toolsText) + Table(texts, QuickKeysWindowRows())
           + Section(texts.hintsHeading, texts.hintsText) + Table(texts, QuickKeysMenuHintRows());
}

} // namespace ov
