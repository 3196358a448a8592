#pragma once

// The library's process-wide data folder: set once by the application at
// start-up, before any recognition starts, and read by LearnedNet::GetName.

#include <string>

namespace ov::tarvix {

// Stores folder + "/" (an empty folder gives "/"), replacing any earlier
// value, and seeds the C library's random generator with the current time.
void SetDataFolder(const std::string& folder);
std::string GetDataFolder();

} // namespace ov::tarvix
