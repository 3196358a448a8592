// make-template-scores: writes the template score of every system type of
// the program's list into a folder, under the file name the list gives it:
//   make-template-scores <folder>
// The files are the program's resources ":/templates/*.tpl"; run it again
// after a change of the score builder or of the score file and commit what
// it writes.

#include "Score/Parts/SystemTemplateList.h"
#include "template-scores/TemplateScores.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QGuiApplication>

#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: make-template-scores <folder>\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make-template-scores: cannot make the folder\n");
        return 1;
    }
    const ov::CSystemTemplateList list;
    int written = 0;
    for (int index = 0; index < list.GetCount(); ++index) {
        const std::vector<ov::BYTE> bytes = ov::templates::BuildTemplateScore(list, index);
        if (bytes.empty())
            continue;
        QFile file(folder.filePath(list.GetAt(index)->file.ToQString()));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
                   != static_cast<qint64>(bytes.size())) {
            std::fprintf(stderr, "make-template-scores: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
        ++written;
    }
    std::printf("%d template scores written\n", written);
    return written > 0 ? 0 : 1;
}
