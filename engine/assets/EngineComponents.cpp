/*
 * Registers the component types of the engine's modules through a single call. Which modules take
 * part is settled at compile time: __has_include looks for a module's registration header, and a
 * hit includes it and defines the macro that enables the matching call in registerAll. An absent
 * header raises no error, so a renamed or moved one shows up as unregistered component types
 * rather than as a failed build.
 */
#include "engine/assets/EngineComponents.h"

#include "engine/scene/FrameCostReport.h"

#include "engine/scene/ComponentRegistry.h"

// Each module's registration, where the module provides one.
#if __has_include("engine/physics/PhysicsComponents.h")
#include "engine/physics/PhysicsComponents.h"
#define SL_HAS_PHYSICS 1
#endif
#if __has_include("engine/nav/NavComponents.h")
#include "engine/nav/NavComponents.h"
#define SL_HAS_NAV 1
#endif
#if __has_include("engine/anim/AnimComponents.h")
#include "engine/anim/AnimComponents.h"
#define SL_HAS_ANIM 1
#endif
#if __has_include("engine/input/InputComponents.h")
#include "engine/input/InputComponents.h"
#define SL_HAS_INPUT 1
#endif
#if __has_include("engine/ui/UiComponents.h")
#include "engine/ui/UiComponents.h"
#define SL_HAS_UI 1
#elif __has_include("engine/ui/UIComponents.h")
#include "engine/ui/UIComponents.h"
// Reached only when the other spelling was not found, so at most one of the two UI registrations
// is compiled in.
#define SL_HAS_UI_CAPS 1
#endif
#if __has_include("engine/camera/CameraComponents.h")
#include "engine/camera/CameraComponents.h"
#define SL_HAS_CAMERA 1
#endif
#if __has_include("engine/render/RenderComponents.h")
#include "engine/render/RenderComponents.h"
#define SL_HAS_RENDER 1
#else
#include "engine/render/Camera.h"
#endif
#if __has_include("engine/audio/AudioComponents.h")
#include "engine/audio/AudioComponents.h"
#define SL_HAS_AUDIO 1
#endif
#if __has_include("engine/vehicles/VehicleComponents.h")
#include "engine/vehicles/VehicleComponents.h"
#define SL_HAS_VEHICLES 1
#endif

namespace sl {

void EngineComponents::registerAll() {
    // Belongs to no optional module, so it is registered whatever headers are present.
    ComponentRegistry::add<FrameCostReport>();
#ifdef SL_HAS_PHYSICS
    PhysicsComponents::registerAll();
#endif
#ifdef SL_HAS_NAV
    NavComponents::registerAll();
#endif
#ifdef SL_HAS_ANIM
    AnimComponents::registerAll();
#endif
#ifdef SL_HAS_INPUT
    InputComponents::registerAll();
#endif
#ifdef SL_HAS_UI
    UiComponents::registerAll();
#endif
#ifdef SL_HAS_UI_CAPS
    UIComponents::registerAll();
#endif
#ifdef SL_HAS_CAMERA
    CameraComponents::registerAll();
#endif
#ifdef SL_HAS_RENDER
    RenderComponents::registerAll();
#else
    // Without the render registration header, Camera is added by itself so that the registry still
    // knows the type.
    ComponentRegistry::add<Camera>();
#endif
#ifdef SL_HAS_AUDIO
    AudioComponents::registerAll();
#endif
#ifdef SL_HAS_VEHICLES
    VehicleComponents::registerAll();
#endif
}

} // namespace sl
