#pragma once

// What the build of the program's executable builds with it, as CMake
// told the test program (ov_tell_program_build): the targets that building
// Orvella4 builds first, and the folder it is built in. The window finds
// the programs it starts in its own folder.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ov::test {

// The names of the targets that building the program builds.
inline QStringList ProgramBuildDependencies()
{
    return QStringLiteral(OV_PROGRAM_BUILD_DEPENDENCIES).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The folder of the program's executable.
inline QString ProgramFolder()
{
    return QStringLiteral(OV_PROGRAM_FOLDER);
}

} // namespace ov::test
