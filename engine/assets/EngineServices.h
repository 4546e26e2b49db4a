#pragma once

namespace sl {

class Runtime;

// Gives a runtime every service of the engine in its starting state: an empty preference store in
// memory (runtime.prefs().open() puts it on a file) and the display settings kept in it, at their
// defaults until loaded, the ad service without a client (every request fails until the app or the
// game installs one), the input actions at their default bindings in memory
// (runtime.actions().open() puts them on a file), and the scene manager, with no level loaded. The
// window, the headless runner, the benchmarks and the test fixtures all start their runtime with
// it; call it before the runtime's first scene.
class EngineServices {
public:
    static void provide(Runtime& runtime);
};

} // namespace sl
