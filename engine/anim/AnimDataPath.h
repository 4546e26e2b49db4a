#pragma once

#include <string>

namespace sl {

// Resolves a data file name relative to the data folder: $STRIKELINE_DATA when set, else
// "data" under the working directory. Absolute names and names that climb out with ".." are
// refused (false, with `error` set); `out` is the path to open.
bool resolveAnimDataPath(const std::string& name, std::string& out, std::string& error);

// Reads a whole file; false when it cannot be opened.
bool readAnimDataFile(const std::string& path, std::string& out);

} // namespace sl
