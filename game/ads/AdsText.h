#pragma once

#include "engine/ads/AdTypes.h"

#include <string>

namespace game {

// The log line of a failed load: "Load Failed: [error:placement] message".
inline std::string loadFailedText(sl::AdLoadError error, const std::string& placement, const std::string& message) {
    return std::string("Load Failed: [") + sl::toString(error) + ":" + placement + "] " + message;
}

} // namespace game
