/*
 * Adds the UI component types to ComponentRegistry with a single call, one template instantiation
 * per type, so the registry is filled only when registerAll() runs. A new UI component type needs
 * its header included here and its own add line, or this call leaves it out. DropdownItem and
 * DropdownBlocker are registered alongside Dropdown.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/ActionButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace sl {

void UiComponents::registerAll() {
    ComponentRegistry::add<Canvas>();
    ComponentRegistry::add<RectTransform>();
    ComponentRegistry::add<CanvasGroup>();
    ComponentRegistry::add<Image>();
    ComponentRegistry::add<Text>();
    ComponentRegistry::add<Button>();
    ComponentRegistry::add<Toggle>();
    ComponentRegistry::add<Slider>();
    ComponentRegistry::add<Dropdown>();
    ComponentRegistry::add<DropdownItem>();
    ComponentRegistry::add<DropdownBlocker>();
    ComponentRegistry::add<Joystick>();
    ComponentRegistry::add<EventTrigger>();
    ComponentRegistry::add<ActionButton>();
}

} // namespace sl
