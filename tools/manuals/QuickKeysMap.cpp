#include "manuals/QuickKeysMap.h"

#include "UI/DefaultShortcuts.h"
#include "manuals/MenuCommandPlaces.h"

#include <QtCore/QSet>

#include <map>

namespace ov {

namespace {

std::vector<SQuickKeysRow> Rows(bool bOnAction)
{
    const std::map<UINT, SMenuPlace> places = MenuCommandPlaces();
    std::vector<SQuickKeysRow> rows;
    for (const SDefaultShortcut& shortcut : GetDefaultShortcuts()) {
        if (shortcut.bOnAction != bOnAction)
            continue;
        const auto place = places.find(shortcut.nID);
        for (const char* key : shortcut.keys)
            rows.push_back({QString::fromUtf8(key), QString::fromUtf8(shortcut.what),
                            place != places.end() ? place->second.path : QString()});
    }
    return rows;
}

QString Table(const std::vector<SQuickKeysRow>& rows)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
                                  "<tr><th width=\"22%\" align=\"left\">Key</th>"
                                  "<th width=\"40%\" align=\"left\">What it does</th>"
                                  "<th width=\"38%\" align=\"left\">Menu</th></tr>");
    for (const SQuickKeysRow& row : rows) {
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td><td>%3</td></tr>")
                    .arg(row.key.toHtmlEscaped(), row.what.toHtmlEscaped(), row.menu.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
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
    QSet<QString> tableKeys;
    for (const SDefaultShortcut& shortcut : GetDefaultShortcuts()) {
        for (const char* key : shortcut.keys)
            tableKeys.insert(QString::fromUtf8(key));
    }
    std::vector<SQuickKeysRow> rows;
    for (const auto& [id, place] : MenuCommandPlaces()) {
        if (!place.keyHint.isEmpty() && !tableKeys.contains(place.keyHint))
            rows.push_back({place.keyHint, place.path.section(QStringLiteral(" > "), -1), place.path});
    }
    return rows;
}

QString QuickKeysMapHtml()
{
    return QStringLiteral("<h1>Orvella 4: Quick-keys Map</h1>"
                          "<p>The keys the program has when it starts, as its own keyboard table and menus give "
                          "them. A translation of the program may move a key.</p>"
                          "<h2>Commands</h2>"
                          "<p>These keys work while the main window is active and the command can be used "
                          "there; the menus show them beside their entries.</p>")
           + Table(QuickKeysMenuRows())
           + QStringLiteral("<h2>Tools, modes and palette pages</h2>"
                            "<p>These keys work in every window of the program; most choose an insertion tool "
                            "or an editing mode of the score view. A tool key pressed again takes the tool "
                            "away; the key of the palette page on show hides the Symbol Selection window.</p>")
           + Table(QuickKeysWindowRows())
           + QStringLiteral("<h2>Keys the windows handle themselves</h2>"
                            "<p>The menus name these keys beside their entries.</p>")
           + Table(QuickKeysMenuHintRows());
}

} // namespace ov
