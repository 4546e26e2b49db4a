// Feeds arbitrary bytes to the headless runner's script parser and to its path parser.
#include "FuzzInputs.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInputs::script(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
