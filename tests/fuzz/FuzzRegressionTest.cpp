// Replays every input kept in fuzz/regressions/ (level/, script/ and model/) through what the fuzz
// targets do with it. Under the sanitizer build a fault in any of them fails this suite. Add a
// file there for every input a fuzz run (or a bug report) found to fail.
#include "FuzzInputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs(const char* kind) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(FUZZ_DIR) / "regressions" / kind))
        if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(FuzzRegressions, EveryLevelInputLoadsOrIsRefusedCleanly) {
    const auto files = inputs("level");
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        FuzzInputs::level(slurp(f));
    }
}

TEST(FuzzRegressions, EveryScriptInputParsesOrIsRefusedCleanly) {
    const auto files = inputs("script");
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        FuzzInputs::script(slurp(f));
    }
}

TEST(FuzzRegressions, EveryModelInputReadsOrIsRefusedCleanly) {
    const auto files = inputs("model");
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.filename().string());
        FuzzInputs::model(slurp(f));
    }
}

} // namespace
