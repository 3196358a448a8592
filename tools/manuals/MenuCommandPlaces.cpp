#include "manuals/MenuCommandPlaces.h"

#include "Resources/MenuData.h"
#include "Resources/MenuTemplates.h"

#include <QtCore/QStringList>

#include <vector>

namespace ov {

namespace {

// The bars in the order their places are preferred.
constexpr int kBarOrder[] = {kMenuBarScore, kMenuBarMidi, kMenuBarPageImage, kMenuBarMain,
                             kMenuBarKaraoke, kMenuBarMidiSolo, kMenuBarMidiTrack};

const TMenuOutline* FindTemplate(int id)
{
    for (std::size_t i = 0; i < g_menuTemplates.count; ++i) {
        if (g_menuTemplates.templates[i].id == id)
            return &g_menuTemplates.templates[i].outline;
    }
    return nullptr;
}

const TMenuBarData* FindBar(int id)
{
    for (const TMenuBarBlock* block : {&g_menuBarsDocuments, &g_menuBarsMidi}) {
        for (std::size_t i = 0; i < block->count; ++i) {
            if (block->bars[i].id == id)
                return &block->bars[i];
        }
    }
    return nullptr;
}

// Adds the commands of the outline under the titles above it. A pop-up
// filled from a template takes the template's title and entries. Only
// template pop-ups reach another outline, and the templates hold none, so
// the walk ends.
void AddOutline(const TMenuOutline& outline, QStringList above, std::map<UINT, SMenuPlace>& places)
{
    std::vector<QString> titles; // the pop-up titles at each depth of this outline
    for (std::size_t i = 0; i < outline.count; ++i) {
        const TMenuLine& line = outline.lines[i];
        const auto depth = static_cast<std::size_t>(line.depth);
        titles.resize(depth);
        QStringList path = above;
        for (const QString& title : titles)
            path.append(title);
        if (line.kind == kLinePop && line.target != 0) {
            if (const TMenuOutline* filled = FindTemplate(line.target))
                AddOutline(*filled, path, places);
        } else if (line.kind == kLinePop) {
            titles.push_back(PlainMenuText(line.text));
        } else if (line.kind == kLineCmd && line.text != nullptr) {
            path.append(PlainMenuText(line.text));
            const QString hint = QString::fromUtf8(line.text).section(QLatin1Char('\t'), 1).trimmed();
            places.emplace(static_cast<UINT>(line.target), SMenuPlace{path.join(QStringLiteral(" > ")), hint});
        }
    }
}

} // namespace

QString PlainMenuText(const char* text)
{
    QString plain = QString::fromUtf8(text).section(QLatin1Char('\t'), 0, 0);
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (plain.endsWith(QStringLiteral("...")))
        plain.chop(3);
    return plain.trimmed();
}

std::map<UINT, SMenuPlace> MenuCommandPlaces()
{
    std::map<UINT, SMenuPlace> places;
    for (const int id : kBarOrder) {
        const TMenuBarData* bar = FindBar(id);
        for (std::size_t p = 0; bar != nullptr && p < bar->count; ++p)
            AddOutline(*bar->popups[p], QStringList(), places);
    }
    return places;
}

} // namespace ov
