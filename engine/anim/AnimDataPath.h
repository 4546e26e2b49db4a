#pragma once

#include <string>

namespace sl {

// Resolves a data file name relative to the data folder, searched in the same order as the
// asset loader's: the root set by setAnimDataRoot, $STRIKELINE_DATA, the source tree's data/
// (compiled in), ./data. A leading "data/" is accepted and dropped. Absolute names and names
// that climb out with ".." are refused (false, with `error` set); `out` is the path to open.
bool resolveAnimDataPath(const std::string& name, std::string& out, std::string& error);
// Overrides the data root ("" goes back to the search above).
void setAnimDataRoot(const std::string& root);

// Reads a whole file; false when it cannot be opened.
bool readAnimDataFile(const std::string& path, std::string& out);

} // namespace sl
