// Feeds arbitrary bytes to the headless runner's script parser and to its path parser.
#include "app/RunnerScript.h"
#include "app/WatchPath.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::RunnerScript script;
    std::string error;
    if (app::RunnerScript::parse(text, script, error)) {
        for (const auto& e : script.events) (void)e.name.size();
    }
    // The same bytes as a watch path and as a call path.
    app::WatchPath p;
    if (app::WatchPath::parse(text, p, error)) (void)p.settable(error);
    (void)app::WatchPath::parseCall(text, p, error);
    return 0;
}
