#pragma once

namespace sl {

enum class FilterMode { Point, Bilinear };

// A colour render target: pixels, 8-bit RGBA ("default colour format"), optional 24-bit depth.
struct RenderTargetDesc {
    int width = 0;
    int height = 0;
    bool depth = false;
    FilterMode filter = FilterMode::Bilinear;
};

// What a pass's target is cleared to before it runs.
enum class ClearFlag { None = 0, Color = 1, Depth = 2, All = 3 };

// The target of a pass: a temporary target by shader-property id, or the camera's own target.
constexpr int kCameraTarget = -1;

} // namespace sl
