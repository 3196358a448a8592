#pragma once

// What another reader makes of the measures of an exported MusicXML file:
// each part's measures walked note by note, backup and forward as a reader
// walks them, and the position furthest reached compared with the length
// the measure's time signature gives (4/4 without one).

#include <QtCore/QString>

#include <string>
#include <vector>

namespace ov::test {

// One line for each measure of each part that reaches past its time
// signature's length or backs up before its start ("P1 measure 3 reaches
// 50 of 40 divisions"); one line naming the file when it cannot be read.
std::vector<std::string> MeasuresLongerThanTheirTime(const QString& path);

} // namespace ov::test
