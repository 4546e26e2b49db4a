/*
 * Adds the component classes of the menus, settings and HUD layout to the engine's component
 * registry by type, in one call.
 */
#include "game/menus/MenuComponents.h"

#include "game/menus/CustomizerSelectionFrame.h"
#include "game/menus/DesktopSettings.h"
#include "game/menus/DifficultySetting.h"
#include "game/menus/LevelCard.h"
#include "game/menus/LevelManager.h"
#include "game/menus/MainMenuCharacter.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MainMenuTouchField.h"
#include "game/menus/MenuRowLayout.h"
#include "game/menus/PageTabs.h"
#include "game/menus/PauseMenuScript.h"
#include "game/menus/SelectedLevelLabel.h"
#include "game/menus/SliderValueLabel.h"
#include "game/menus/UI_Customizer.h"
#include "game/menus/UI_Drag.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

// A further behaviour for this list needs its header included above, since the template is
// instantiated on the full class, and its own line here. SettingsScreen gets no line: it carries
// no SL_COMPONENT and is registered through the two menus that derive from it, MainMenuManager and
// PauseMenuScript.
void MenuComponents::registerAll() {
    sl::ComponentRegistry::add<MainMenuManager>();
    sl::ComponentRegistry::add<MainMenuTouchField>();
    sl::ComponentRegistry::add<MainMenuCharacter>();
    sl::ComponentRegistry::add<LevelManager>();
    sl::ComponentRegistry::add<PauseMenuScript>();
    sl::ComponentRegistry::add<MenuRowLayout>();
    sl::ComponentRegistry::add<SliderValueLabel>();
    sl::ComponentRegistry::add<SelectedLevelLabel>();
    sl::ComponentRegistry::add<LevelCard>();
    sl::ComponentRegistry::add<PageTabs>();
    sl::ComponentRegistry::add<DesktopSettings>();
    sl::ComponentRegistry::add<DifficultySetting>();
    sl::ComponentRegistry::add<UI_Drag>();
    sl::ComponentRegistry::add<UI_Customizer>();
    sl::ComponentRegistry::add<CustomizerSelectionFrame>();
}

} // namespace game
