#pragma once

namespace sl {

// Registers the rendering components (Camera, MeshRenderer, Light, ParticleSystem,
// TrailRenderer, TextMesh, DepthOfField) with the component registry.
class RenderComponents {
public:
    static void registerAll();
};

} // namespace sl
