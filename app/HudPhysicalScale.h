#pragma once

// How much larger the in-level HUD is drawn on a small screen so that its controls stay
// finger-sized. The HUD canvas scales with the screen from its 1280x720 layout, so on a phone's
// small screen its buttons would shrink with the screen. Browsers measure the screen in CSS
// pixels, which are about the same physical size on every phone (some 160 to the inch), so the
// CSS size says how large the HUD really is. Used by the web build, where the page gives it.
class HudPhysicalScale {
public:
    // The least size of the HUD's smallest round button (100 layout units) in CSS pixels:
    // about 9.5 mm on a phone.
    static constexpr float kMinButtonCss = 60.0f;
    static constexpr float kMaxScale = 1.6f;

    // The factor (1 .. kMaxScale) for a canvas of cssWidth x cssHeight CSS pixels; 1 where the
    // HUD's buttons are already at least kMinButtonCss, or for a size that is not positive.
    static float forCssSize(double cssWidth, double cssHeight);
};
