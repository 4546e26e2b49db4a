// Feeds arbitrary bytes to the level loader as a level file with every engine and game
// component registered, builds what loads into a scene and plays a few frames of it.
#include "FuzzInputs.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInputs::level(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
