#pragma once

// Writes a manual of the program as a PDF file: a text document (from
// Markdown or HTML) laid out on A4 pages with the program's text font and
// the page numbers at the foot, the document's title in the file's
// properties. Needs a GUI application (the headless platform will do).

#include <QtCore/QString>
#include <QtGui/QPageLayout>

class QTextDocument;

namespace ov {

// The Markdown text as a document in the manuals' font.
void SetManualMarkdown(QTextDocument& document, const QString& markdown);
// The HTML text as a document in the manuals' font.
void SetManualHtml(QTextDocument& document, const QString& html);

// Writes the document into the file at path (its folder made when
// missing), on portrait pages or, for a wide table, landscape ones; false
// with the reason in error when the file cannot be written.
bool WriteManualPdf(QTextDocument& document, const QString& title, const QString& path,
                    QPageLayout::Orientation orientation, QString& error);

} // namespace ov
