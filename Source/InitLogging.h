#pragma once

// The program's logging layer over Qt's logging categories. Log statements
// are the categories' own: INFO is qCInfo, WARNING qCWarning, ERROR
// qCCritical and FATAL qFatal; debug lines (qCDebug) are the verbose ones.
// One message handler writes every message with its severity, file and
// line to stderr and, when the "log-file" switch is given, to that file.
//
// Switches, each "--name=value" (or "-name=value"):
//   log-file  the log file, replaced at each start; an empty value names
//             "Orvella.log" in the user-data folder.
//   v         the verbose level of the program's categories ("ov" and
//             "ov.*"); debug lines are written from level 1 on.
//   vmodule   comma-separated pattern=level pairs ("ov.midi=1,ov.mfc.*=0")
//             that set the level of the categories whose names match the
//             wildcard pattern; the first matching pair wins over "v".

namespace ov {

// Reads the switches from the arguments (before the Qt application exists,
// after the organisation and application names are set), opens the log
// file and applies the verbose levels to the program's categories. Each
// call replaces the settings of the one before. Main thread, before other
// threads log.
void InitLogging(int argc, char** argv);

} // namespace ov
