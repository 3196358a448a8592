#pragma once

// OVQtPropertiesTextSymbolsPage: the "Text symbols" page of a score
// document's Properties dialog (page 54005): for each of seven kinds of
// text the score draws (multimeasure-rest numbers, tuplet numbers,
// dynamics, coda markings, tempo marks, expressions, measure numbers) the
// font family, bold, italic, underline and size in per cent, and a button
// that opens the score's text styles. Each size is exchanged through a
// hidden line edit (the setting's id) that the spin box (id + 1) writes
// its text into. GUI thread only.

#include "Mac/MacMFC/WinTypes.h"

#include <QtWidgets/QWidget>

#include <memory>

namespace Ui {
class PropertiesTextSymbolsPage;
}

namespace ov {

class OVQtPropertiesTextSymbolsPage : public QWidget {
    Q_OBJECT

public:
    // The page's id: the string id of its title "Text symbols".
    static constexpr UINT kPageId = 54005;
    // The command setting of the "Text styles" button.
    static constexpr UINT kTextStylesId = 8292;

    explicit OVQtPropertiesTextSymbolsPage(QWidget* parent = nullptr);
    ~OVQtPropertiesTextSymbolsPage() override;

private:
    std::unique_ptr<Ui::PropertiesTextSymbolsPage> m_ui;
};

} // namespace ov
