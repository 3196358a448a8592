// Feeds arbitrary bytes, as a file named .xml, to the MusicXML import of a
// fresh score over a headless document. A refused file must leave the score
// without parts; an imported one must hold one part. Any read outside the
// buffer or a node, and any overflow, is caught by the sanitizers.

#include "Score/HeadlessScoreDocument.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Score/Score.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtGlobal>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> g_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Every refused input would log its reason, and every import the
    // directions that are not read yet.
    QLoggingCategory::setFilterRules(QStringLiteral("ov.io.musicxml.critical=false\nov.score.warning=false"));
    if (!qEnvironmentVariableIsSet("OV_NOT_IMPLEMENTED"))
        qputenv("OV_NOT_IMPLEMENTED", "ignore");
    g_folder = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_folder || !g_folder->isValid())
        __builtin_trap();
    const QString path = g_folder->filePath(QStringLiteral("input.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        __builtin_trap();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    ov::CHeadlessScoreDocument document;
    ov::CScore score;
    const bool imported = ov::ImportMusicXml(score, document, ov::CString(path));
    if (score.GetPartCount() != (imported ? 1 : 0))
        __builtin_trap();
    return 0;
}
