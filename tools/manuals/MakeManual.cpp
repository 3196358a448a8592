// make-manual: writes one of the program's manuals as a PDF file, headless;
// the build runs it to put the manuals into the "Manuals" folder beside
// the program.
//
//   make-manual --markdown GUIDE.md --title TITLE -o FILE.pdf
//   make-manual --quick-keys-map [--language de] -o FILE.pdf
//
// Exit status 0 when the file was written; 1 with the reason on standard
// error otherwise.

#include "manuals/ManualPdf.h"
#include "manuals/QuickKeysMap.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocument>

#include <cstdio>

namespace {

int Fail(const QString& reason)
{
    std::fprintf(stderr, "make-manual: %s\n", qPrintable(reason));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes one of the program's manuals as a PDF file."));
    parser.addHelpOption();
    const QCommandLineOption markdown(QStringLiteral("markdown"), QStringLiteral("The manual's Markdown text."),
                                      QStringLiteral("file"));
    const QCommandLineOption title(QStringLiteral("title"), QStringLiteral("The title in the file's properties."),
                                   QStringLiteral("title"));
    const QCommandLineOption quickKeys(QStringLiteral("quick-keys-map"),
                                       QStringLiteral("The Quick-keys Map of the program's default keys."));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("The language of the map's own words: en (the default) or de."),
                                      QStringLiteral("code"), QStringLiteral("en"));
    const QCommandLineOption output(QStringLiteral("o"), QStringLiteral("The PDF file to write."),
                                    QStringLiteral("file"));
    parser.addOptions({markdown, title, quickKeys, language, output});
    parser.process(application);
    if (!parser.isSet(output) || parser.isSet(markdown) == parser.isSet(quickKeys))
        return Fail(QStringLiteral("give -o and either --markdown or --quick-keys-map (see --help)"));
    const QString languageCode = parser.value(language);
    if (languageCode != QLatin1String("en") && languageCode != QLatin1String("de"))
        return Fail(QStringLiteral("unknown language %1: give en or de").arg(languageCode));
    const ov::EManualLanguage mapLanguage =
        languageCode == QLatin1String("de") ? ov::EManualLanguage::German : ov::EManualLanguage::English;

    QTextDocument document;
    QString documentTitle = parser.value(title);
    // The map's three columns want the width of a landscape page.
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    if (parser.isSet(quickKeys)) {
        ov::SetManualHtml(document, ov::QuickKeysMapHtml(mapLanguage));
        orientation = QPageLayout::Landscape;
        if (documentTitle.isEmpty())
            documentTitle = ov::QuickKeysMapTitle(mapLanguage);
    } else {
        QFile file(parser.value(markdown));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return Fail(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        ov::SetManualMarkdown(document, stream.readAll());
    }
    QString error;
    if (!ov::WriteManualPdf(document, documentTitle, parser.value(output), orientation, error))
        return Fail(error);
    return 0;
}
