#pragma once

// The tool search's table: the search names of the palette tools with
// their command ids, in the order the search lists them. Some tools appear
// twice, under a second name or the same one. GUI thread only (the names
// are translated when the table is built).

#include <QtCore/QString>

#include <vector>

namespace ov {

struct TToolSearchEntry {
    QString name; // translated in the context "CToolSearchModel"
    int nCommandID;
};

// The 165 rows, built and translated on first use and kept to the end of
// the process.
const std::vector<TToolSearchEntry>& GetToolSearchTable();

} // namespace ov
