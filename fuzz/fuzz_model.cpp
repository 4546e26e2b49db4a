// Feeds arbitrary bytes to the glTF model reader (text and binary forms).
#include "FuzzInputs.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInputs::model(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
