#include "MIDI/NativeSounds/Vst/VstLibraryFile.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <elf.h>

#include <cstring>

namespace ov {

namespace {

// The identification bytes and machine field of an ELF header; empty when
// the file is no ELF file or shorter than a header.
QByteArray ReadElfFileHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray header = file.read(sizeof(Elf64_Ehdr));
    if (header.size() != static_cast<int>(sizeof(Elf64_Ehdr)) || std::memcmp(header.constData(), ELFMAG, SELFMAG) != 0)
        return QByteArray();
    return header;
}

// The program's own header: its class, byte order and machine are those a
// library must have.
const QByteArray& ProgramElfHeader()
{
    static const QByteArray header = ReadElfFileHeader(QStringLiteral("/proc/self/exe"));
    return header;
}

} // namespace

bool IsLoadableVstLibrary(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || !info.isFile())
        return false;
    const QByteArray header = ReadElfFileHeader(path);
    const QByteArray& own = ProgramElfHeader();
    if (header.isEmpty() || own.isEmpty())
        return false;
    Elf64_Ehdr library;
    Elf64_Ehdr program;
    std::memcpy(&library, header.constData(), sizeof library);
    std::memcpy(&program, own.constData(), sizeof program);
    return library.e_ident[EI_CLASS] == ELFCLASS64 && library.e_ident[EI_CLASS] == program.e_ident[EI_CLASS] &&
           library.e_ident[EI_DATA] == program.e_ident[EI_DATA] && library.e_type == ET_DYN &&
           library.e_machine == program.e_machine;
}

} // namespace ov
