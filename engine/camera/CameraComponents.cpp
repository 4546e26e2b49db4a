/*
 * Adds the nine concrete camera component types to the ComponentRegistry in a single call that
 * holds no state of its own. They include the cameras, their extensions, the PanTilt aim and the
 * ImpulseSource. CameraExtension has no entry: it is abstract, so just its subclasses appear.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/CameraCollision.h"
#include "engine/camera/CameraDolly.h"
#include "engine/camera/CameraOffset.h"
#include "engine/camera/FirstPersonCamera.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/PanTilt.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"

namespace sl {

void CameraComponents::registerAll() {
    ComponentRegistry::add<VirtualCamera>();
    ComponentRegistry::add<OrbitCamera>();
    ComponentRegistry::add<FirstPersonCamera>();
    ComponentRegistry::add<PanTilt>();
    ComponentRegistry::add<CameraOffset>();
    ComponentRegistry::add<CameraDolly>();
    ComponentRegistry::add<CameraCollision>();
    ComponentRegistry::add<ImpulseSource>();
    ComponentRegistry::add<ImpulseListener>();
}

} // namespace sl
