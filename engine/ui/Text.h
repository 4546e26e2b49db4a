#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace sl {

enum class TextAlignment : int { Left = 0, Center = 1, Right = 2 };

// A line (or lines, split at '\n') of text in its RectTransform, vertically centred.
// fontSize is in canvas units. Texts are not pointer targets unless raycastTarget is set, so
// labels and counters over a control or a look area do not take its touches.
class Text : public Graphic {
    SL_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 24.0f;
    int alignment = static_cast<int>(TextAlignment::Center);
    // A line wider than the rectangle is drawn smaller until it fits (long key names in a key
    // box); the font size stays what it is.
    bool shrinkToFit = false;

    void describe(Describer& d) override;
};

} // namespace sl
