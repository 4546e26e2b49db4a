#pragma once

#include <string>

// What the fuzz targets do with one input, shared with the regression test that replays every
// input that ever failed (fuzz/regressions/) in the ordinary test suite.
class FuzzInputs {
public:
    // Registers every engine and game component plus a probe with one field of each kind, and
    // points the data folder at a copy of the repository's data/ with the fuzz corpus's prefabs
    // beside its own. Idempotent.
    static void setUp();
    // The bytes as a level file: loaded, built, and played for a few frames when it loads.
    static void level(const std::string& bytes);
    // The bytes as a runner script, and as a watch and a call path.
    static void script(const std::string& bytes);
    // The bytes as a glTF model (.gltf text or .glb), read and flattened whole and by each node.
    static void model(const std::string& bytes);
};
