#include "game/flow/CheckWin.h"

#include "game/core/StoredSettings.h"
#include "game/flow/Saturating.h"

#include "engine/ads/Advertisement.h"
#include "engine/assets/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {

void CheckWin::describe(sl::Describer& d) {
    d.field("TotalEnemy", TotalEnemy, {0, 100000});
    d.field("Deadenemy", Deadenemy, {0, 100000});
    d.field("WinPanel", WinPanel);
    d.field("levelno", levelno, {0, 10000});
    d.field("unlockedlevelsNumber", unlockedlevelsNumber, {0, 10000});
    d.field("healthbarPointSystem", healthbarPointSystem);
    d.field("Points", Points, {-2147483647, 2147483647});
    d.field(StoredSettings::kCoins, Gcoin, {0, 2147483647});
    d.field("healthvalue", healthvalue, {0, 2147483647});
    d.field("CurrentGcoin", CurrentGcoin, {0, 2147483647});
    d.op("GotoMain", [this] { GotoMain(); });
}

int CheckWin::score(int totalEnemy, int levelNo, int damage) {
    // 128-bit: the product of two stored ints times 100 can leave even 64 bits.
    const __int128 raw = (__int128)totalEnemy * levelNo * 100 / 2 - (__int128)damage * 10 + 2000;
    constexpr __int128 lo = -(__int128(1) << 62), hi = __int128(1) << 62;
    return Saturating::toInt((long long)(raw < lo ? lo : (raw > hi ? hi : raw)));
}

namespace {

// Enemies are the outermost objects tagged "Enemy" (their body parts may carry the tag too).
int enemiesIn(sl::Scene& scene) {
    std::vector<sl::SceneObject*> tagged;
    scene.findAllWithTag("Enemy", tagged);
    int n = 0;
    for (sl::SceneObject* o : tagged) {
        bool nested = false;
        for (sl::Transform* p = o->transform().parent(); p && !nested; p = p->parent())
            nested = p->object().compareTag("Enemy");
        if (!nested) ++n;
    }
    return n;
}

} // namespace

void CheckWin::start() {
    CurrentGcoin = scene().prefs().getInt(StoredSettings::kCoins);
    // A count the level can never meet is a level-data mistake: say so once, and keep the rule.
    const int held = enemiesIn(scene());
    if (TotalEnemy < 0 || TotalEnemy > held) {
        const std::string level = scene().runtime().scenes().currentName().empty() ? object().path() : scene().runtime().scenes().currentName();
        sl::Log::write("level " + level + ": the goal " + object().path() + " waits for " + std::to_string(TotalEnemy) +
                       " enemies but the level holds " + std::to_string(held) + "; it cannot be won");
    }
}

void CheckWin::onTriggerEnter(sl::Component& otherCollider) { Enter(otherCollider.object()); }

void CheckWin::Enter(sl::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    if (TotalEnemy != Deadenemy) return;
    Points = score(TotalEnemy, levelno, healthvalue);
    Gcoin = Points / 100;
    if (ScoreBoard* board = healthbarPointSystem.get()) board->showWinScore(Points, Gcoin);
    // The coins and the next level are stored as one: a win cut short pays nothing and opens
    // nothing, so winning again is no double payment.
    scene().prefs().writeTogether([&] {
        scene().prefs().setInt(StoredSettings::kCoins, Saturating::add(CurrentGcoin, Gcoin));
        unlockedlevelsNumber = scene().prefs().getInt(StoredSettings::kLevelsUnlocked);
        if (unlockedlevelsNumber <= levelno) scene().prefs().setInt(StoredSettings::kLevelsUnlocked, Saturating::add(levelno, 1));
    });
    scene().time().setTimeScale(0);
    if (scene().runtime().ads().isInitialized()) scene().runtime().ads().showBanner("Banner_Android");
    if (sl::SceneObject* panel = WinPanel.get()) panel->setActive(true);
}

void CheckWin::GotoMain() {
    scene().time().setTimeScale(1);
    scene().runtime().scenes().loadScene(1);
}

} // namespace game
