/*
 * Wires a small level out of bare scene objects and checks what taking, dropping and using items
 * does to the records, the list entries, the ammunition reserves, the heal button and the scope
 * chooser. The base fixture builds the wiring in one batch; derived fixtures either set state
 * before that batch ends or add colliders and a pickup screen afterwards. A test acts on the
 * manager or on a list entry, ticks the scene so the change can settle, then reads the result back
 * from the scene. Two tests stand apart from this flow: one feeds JSON records to the item
 * library, the other breaks a prop by repeated hits.
 */
#include "game/GameComponents.h"
#include "tests/support/ServicedScene.h"
#include "game/core/GameLayers.h"
#include "game/inventory/InventoryItemControl.h"
#include "game/inventory/InventoryManager.h"
#include "game/inventory/ItemLibrary.h"
#include "game/inventory/ItemManager.h"
#include "game/inventory/ItemUIController.h"
#include "game/inventory/ObjectChang.h"
#include "game/inventory/ShowItem.h"
#include "game/player/HealButton.h"
#include "game/weapons/ReloadWeapon.h"
#include "game/weapons/ScopeDropdown.h"

#include "engine/assets/EngineComponents.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace game;

namespace {

// Returns a copy, so the record stays usable on its own. An unknown key fails the test but gives a
// default Item, which lets the test run on instead of dereferencing null.
Item record(const std::string& key) {
    const Item* it = ItemLibrary::get(key);
    EXPECT_NE(it, nullptr) << key;
    return it ? *it : Item{};
}

// The inventory as a level wires it: the manager, the reserves, the heal button with its count
// text, the scope chooser, the list parent and entry template, and one pickup template per kind.
struct InventoryFixture : ::testing::Test {
    sltest::ServicedScene scene;
    InventoryManager* inv = nullptr;
    ReloadWeapon* reload = nullptr;
    HealButton* heal = nullptr;
    sl::Text* healText = nullptr;
    ScopeDropdown* scopes = nullptr;
    sl::SceneObject* content = nullptr;
    sl::SceneObject* player = nullptr;

    // The manager's references are filled in after addComponent, so the wiring is kept inside one
    // batch and the first tick comes when it is complete.
    void SetUp() override {
        sl::EngineComponents::registerAll();
        GameComponents::registerAll();
        GameLayers::install();
        scene.system<sl::PhysicsWorld>();
        scene.beginBatch();
        player = &scene.createObject("Player");
        player->tag = "Player";
        player->transform().setPosition({4, 0, 2});
        reload = &player->addComponent<ReloadWeapon>();
        sl::SceneObject& hb = scene.createObject("HealButton");
        heal = &hb.addComponent<HealButton>();
        healText = &scene.createObject("Count", &hb.transform()).addComponent<sl::Text>();
        heal->UItext = healText;
        scopes = &scene.createObject("ScopeChooser").addComponent<ScopeDropdown>();
        content = &scene.createObject("ItemContent");
        // The entry template hangs under the template root and not under the content object, so
        // entries() does not count it. Its children need these exact names: label() finds the text
        // by "itemName", and the scope test finds the sprite by "Image".
        sl::SceneObject& entry = scene.createObject("InventoryItem", &scene.templateRoot().transform());
        entry.addComponent<sl::Button>();
        entry.addComponent<InventoryItemControl>();
        scene.createObject("itemName", &entry.transform()).addComponent<sl::Text>();
        scene.createObject("Image", &entry.transform()).addComponent<sl::Image>();
        sl::SceneObject& mgr = scene.createObject("Inventory");
        inv = &mgr.addComponent<InventoryManager>();
        inv->reload = reload;
        inv->Medikit = heal;
        inv->dropdown = scopes;
        inv->player = player;
        inv->ItemContent = content;
        inv->InventoryItem = &entry;
        // Fourteen templates, ids 2 to 15. They are children of the template root, so pickupsOf(),
        // which looks at root objects, does not take a template for a dropped pickup.
        for (int id = 2; id <= 15; ++id) {
            sl::SceneObject& p = scene.createObject("Pickup" + std::to_string(id), &scene.templateRoot().transform());
            p.addComponent<ShowItem>();
            inv->pickupTemplates.push_back(&p);
        }
        beforeStart();
        scene.endBatch();
        scene.tick(1.0f / 60);
    }

    // Hook for derived fixtures, run once the references are assigned but before the batch ends.
    // Ammunition set here counts as carried into the level; the same field set after SetUp() is
    // overwritten by the next taking of an unlisted kind.
    virtual void beforeStart() {}

    // Gives the live entries in child order, which the tests read as the order of listing. A
    // destroyed object can still be among the children, so it is skipped. An element is null if a
    // child has no such component.
    std::vector<InventoryItemControl*> entries() {
        std::vector<InventoryItemControl*> out;
        for (sl::Transform* t : content->transform().children())
            if (!t->object().destroyed()) out.push_back(t->object().getComponent<InventoryItemControl>());
        return out;
    }
    // The entry must have an "itemName" child with a text component, as both lookups are
    // dereferenced unchecked.
    static std::string label(InventoryItemControl* e) {
        return e->transform().find("itemName")->object().getComponent<sl::Text>()->text;
    }
    // Collects the quantity of each live pickup with this key, in the order of the root objects.
    // Callers compare the whole vector, so the order counts as well as the sizes: 65 cartridges
    // must come back as 30, 30, 5.
    std::vector<int> pickupsOf(const std::string& key) {
        std::vector<int> out;
        for (sl::SceneObject* o : scene.roots())
            if (ShowItem* s = o->getComponent<ShowItem>(); s && !o->destroyed() && s->item == key) out.push_back(s->qty);
        return out;
    }
};

// The cases share one inventory, so each has to leave it empty for the next. 65 splits into two
// full pickups and a rest of 5, 60 divides evenly and must not leave an extra pickup of 0, and 0
// drops nothing.
TEST_F(InventoryFixture, DroppingCartridgesSplitsThemIntoPickupsOfThirty) {
    struct Case {
        int held;
        std::vector<int> pickups;
    };
    for (const Case& c : {Case{65, {30, 30, 5}}, Case{60, {30, 30}}, Case{0, {}}}) {
        SCOPED_TRACE(c.held);
        inv->AddItem(record("ammo9mm"), c.held);
        scene.tick(1.0f / 60);
        // This holds for the zero case too: taking 0 cartridges still lists the kind, with a
        // quantity of 0.
        ASSERT_EQ(entries().size(), 1u);
        InventoryItemControl* e = entries()[0];
        EXPECT_EQ(e->Qty, c.held);
        e->RemovefromInentory();
        scene.tick(1.0f / 60);
        EXPECT_EQ(pickupsOf("ammo9mm"), c.pickups);
        // The pickups must lie one unit above the player, here at (4, 1, 2). They are then
        // destroyed so that the next case counts just its own.
        for (sl::SceneObject* o : scene.roots())
            if (o->getComponent<ShowItem>()) {
                EXPECT_EQ(o->transform().position(), player->transform().position() + glm::vec3(0, 1, 0));
                scene.destroy(*o);
            }
        if (c.held == 0) {
            // nothing leaves: the entry and the record stay
            EXPECT_EQ(inv->items.size(), 1u);
            EXPECT_EQ(entries().size(), 1u);
            // The drop left this record in place, so it is taken off through the manager instead.
            inv->Remove(record("ammo9mm"), 0);
        } else {
            EXPECT_TRUE(inv->items.empty());
            EXPECT_TRUE(entries().empty());
            // what was dropped is no longer in the reserve
            EXPECT_EQ(inv->qty9, 0);
            EXPECT_EQ(reload->Ammo9mm, 0);
        }
        scene.tick(1.0f / 60);
    }
}

TEST_F(InventoryFixture, CartridgesOfAListedKindStackWithoutRewritingTheEntry) {
    inv->AddItem(record("ammo5mm"), 20);
    scene.tick(1.0f / 60);
    inv->AddItem(record("ammo5mm"), 15);
    // The counts change at once, 20 + 15 = 35, with no tick in between. The label is text from the
    // last build of the list, so it still reads 20 until ListItems() builds the list again.
    EXPECT_EQ(inv->qty5, 35);
    EXPECT_EQ(reload->Ammo5mm, 35);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0]->Qty, 35);
    EXPECT_EQ(label(entries()[0]), "5mm 20");
    inv->ListItems();
    scene.tick(1.0f / 60);
    EXPECT_EQ(label(entries()[0]), "5mm 35");

    // an unlisted kind replaces whatever reserve the reload held
    reload->Ammo7mm = 100;
    inv->AddItem(record("ammo7mm"), 30);
    EXPECT_EQ(inv->qty7, 30);
    EXPECT_EQ(reload->Ammo7mm, 30);
    // the reload's later use of its reserve is followed here
    reload->Ammo7mm = 12;
    // The reload changed its own field without telling the manager, so the manager's count is
    // compared after a frame has passed.
    scene.tick(1.0f / 60);
    EXPECT_EQ(inv->qty7, 12);

    // an overflow saturates instead of wrapping
    inv->AddItem(record("ammo5mm"), std::numeric_limits<int>::max());
    EXPECT_EQ(inv->qty5, std::numeric_limits<int>::max());
    EXPECT_EQ(reload->Ammo5mm, std::numeric_limits<int>::max());
}

// The level hands the player 120 rifle rounds: they are in the bag from the start, and a box
// picked up later adds to them instead of replacing them.
struct CarriedAmmoFixture : InventoryFixture {
    void beforeStart() override { reload->Ammo7mm = 120; }
};

TEST_F(CarriedAmmoFixture, CartridgesCarriedIntoTheLevelAreListedAndPickupsAddToThem) {
    // Nothing has been taken yet, so this entry comes from the carried reserve alone. Because the
    // kind is listed, the box of 30 adds up to 150 instead of replacing the 120.
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(label(entries()[0]), "7mm 120");
    EXPECT_EQ(inv->qty7, 120);
    inv->AddItem(record("ammo7mm"), 30);
    EXPECT_EQ(reload->Ammo7mm, 150);
    EXPECT_EQ(entries()[0]->Qty, 150);
    // kinds the player did not carry are not listed until taken
    inv->AddItem(record("ammo9mm"), 30);
    EXPECT_EQ(reload->Ammo9mm, 30);
    EXPECT_EQ(inv->items.size(), 2u);
}

// Unlike cartridges and medikits, these kinds do not stack: two takings make two records and two
// entries. The quantity passed in does not reach the label either, which reads 0 although 1 was
// given.
TEST_F(InventoryFixture, ScopesDrinksAndKeysAreListedOnEveryTaking) {
    const Item scope = record("scope4x");
    inv->AddItem(scope, 1);
    inv->AddItem(scope, 1);
    inv->AddItem(record("water"), 1);
    inv->AddItem(record("water"), 1);
    inv->AddItem(record("key"), 1);
    scene.tick(1.0f / 60);
    // Names and icons are parallel lists with NoScope in the first place, so an option and its
    // icon share an index. Both lists must grow and shrink together or later options would show
    // the wrong icon.
    EXPECT_EQ(scopes->DropOptions, (std::vector<std::string>{"NoScope", "4Xscope", "4Xscope"}));
    EXPECT_EQ(scopes->icon, (std::vector<std::string>{"", "item_scope", "item_scope"}));
    std::vector<std::string> labels;
    for (auto* e : entries()) labels.push_back(label(e));
    EXPECT_EQ(labels, (std::vector<std::string>{"4Xscope 0", "4Xscope 0", "Water 0", "Water 0", "Key 0"}));
    EXPECT_EQ(entries()[0]->transform().find("Image")->object().getComponent<sl::Image>()->sprite, "item_scope");

    // dropping one scope takes it off the chooser by name and icon and leaves a pickup
    entries()[1]->RemovefromInentory();
    scene.tick(1.0f / 60);
    // Both scopes have the same name and icon, so a removal by value must stop after one match.
    EXPECT_EQ(scopes->DropOptions, (std::vector<std::string>{"NoScope", "4Xscope"}));
    EXPECT_EQ(scopes->icon, (std::vector<std::string>{"", "item_scope"}));
    EXPECT_EQ(entries().size(), 4u);
    EXPECT_EQ(pickupsOf("scope4x").size(), 1u);
    // a record no longer listed is tolerated
    inv->Remove(record("medikit"), 0);
    inv->Remove(record("energy"), 0);
    // Neither kind was added in this test, so the records left are one scope, two waters and a
    // key.
    EXPECT_EQ(inv->items.size(), 4u);
}

// The number of kits lives in two places, the heal button's numberofkit and the entry's Qty. The
// test plays the part of a heal by lowering the button's count and then calling UsedMedic() on the
// entry, so the entry finds the new count already in place. The count runs 1 + 2 = 3, then 2, then
// 0, and after a fresh taking 1 and 0 again.
TEST_F(InventoryFixture, MedikitsInTheListStayInStepWithTheHealButton) {
    inv->AddItem(record("medikit"), 1);
    inv->AddItem(record("medikit"), 2);
    scene.tick(1.0f / 60);
    EXPECT_EQ(heal->numberofkit, 3);
    EXPECT_EQ(healText->text, "3");
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(heal->medikitInventory.get(), entries()[0]);
    EXPECT_EQ(entries()[0]->Qty, 3);
    // a heal uses one; a rebuild shows what is left
    heal->numberofkit -= 1;
    entries()[0]->UsedMedic();
    inv->AddItem(record("water"), 1);
    scene.tick(1.0f / 60);
    EXPECT_EQ(label(entries()[0]), "Medikit 2");
    EXPECT_EQ(entries()[0]->Qty, heal->numberofkit);
    // using the last ones takes the medikit off the list
    for (int i = 0; i < 2; ++i) {
        heal->numberofkit -= 1;
        // Reached through the button's link and not through entries(), so the link has to name the
        // live medikit entry even after the list was rebuilt when the water was added.
        heal->medikitInventory->UsedMedic();
    }
    scene.tick(1.0f / 60);
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(label(entries()[0]), "Water 0");
    // the next one is listed afresh with its own count
    inv->AddItem(record("medikit"), 1);
    scene.tick(1.0f / 60);
    // Water kept the first place, so the new medikit is second. Its count of 1 shows that nothing
    // of the three used kits is carried over.
    EXPECT_EQ(label(entries()[1]), "Medikit 1");
    EXPECT_EQ(heal->numberofkit, 1);
    // dropping it leaves a pickup of one and the button with none
    entries()[1]->RemovefromInentory();
    scene.tick(1.0f / 60);
    EXPECT_EQ(heal->numberofkit, 0);
    EXPECT_EQ(healText->text, "0");
    EXPECT_EQ(pickupsOf("medikit"), std::vector<int>{1});
}

TEST(ItemRecords, EveryShippedRecordLoadsAndBadOnesAreRefusedByField) {
    for (const char* key : {"pistol", "rifle", "smg", "sniper", "scope2x", "scope4x", "medikit", "ammo7mm", "ammo5mm",
                            "ammo9mm", "ammosnip", "water", "energy", "key"}) {
        Item it;
        sl::LoadError e;
        EXPECT_TRUE(ItemLibrary::load(key, it, e)) << e.text();
    }
    Item a;
    sl::LoadError e;
    ASSERT_TRUE(ItemLibrary::load("ammo5mm", a, e));
    EXPECT_EQ(a.id, 10);
    EXPECT_EQ(a.itemType, ItemType::Ammo);

    // Each record below is wrong in one place, so the field named in the error can be checked
    // exactly.
    struct Case {
        const char* json;
        const char* field;
    };
    // A missing icon is reported under icon, while the unknown key qty is reported under its own
    // name. 99999999999 does not fit in 32 bits, so narrowing it before the range check would
    // compare a different number.
    for (const Case& c : {Case{R"({"id": 9, "itemName": "x", "icon": "i", "itemType": "Food"})", "itemType"},
                          Case{R"({"id": 9, "itemName": "x", "icon": "i", "quantity": -3, "itemType": "Ammo"})", "quantity"},
                          Case{R"({"id": 9, "itemName": "x", "itemType": "Ammo"})", "icon"},
                          Case{R"({"id": 9, "itemName": "x", "icon": "", "itemType": "Ammo"})", "icon"},
                          Case{R"({"id": -1, "itemName": "x", "icon": "i", "itemType": "Ammo"})", "id"},
                          Case{R"({"id": 9, "itemName": "x", "icon": "i", "itemType": "Ammo", "qty": 3})", "qty"},
                          // past the declared ranges, refused rather than cut to fit
                          Case{R"({"id": 9, "itemName": "x", "icon": "i", "quantity": 99999999999, "itemType": "Ammo"})", "quantity"},
                          Case{R"({"id": 9, "itemName": "x", "icon": "i", "slot": 3, "itemType": "Weapon"})", "slot"},
                          Case{R"({"id": 5000, "itemName": "x", "icon": "i", "itemType": "Ammo"})", "id"}}) {
        SCOPED_TRACE(c.json);
        Item out;
        sl::LoadError err;
        EXPECT_FALSE(ItemLibrary::parse(nlohmann::json::parse(c.json), "items/bad.json", out, err));
        EXPECT_EQ(err.file, "items/bad.json");
        EXPECT_EQ(err.field, c.field);
    }
    Item big;
    // One above the upper bound. The message must give the refused value together with both ends
    // of the range.
    ASSERT_FALSE(ItemLibrary::parse(nlohmann::json::parse(R"({"id": 9, "itemName": "x", "icon": "i", "quantity": 1000001, "itemType": "Ammo"})"),
                                    "items/big.json", big, e));
    EXPECT_EQ(e.message, "1000001 is out of range (0..1000000)");
    // names that would leave the items folder are not looked up
    EXPECT_FALSE(ItemLibrary::load("../levels/sandbox", a, e));
    // get() reports failure by a null pointer, which record() relies on; load() and parse() return
    // false and fill in a LoadError.
    EXPECT_EQ(ItemLibrary::get("missing_record"), nullptr);
}

// Pickups within the player's reach, through real trigger volumes.
struct PickupFixture : InventoryFixture {
    ItemManager* items = nullptr;
    sl::CapsuleCollider* capsule = nullptr;
    sl::RigidBody* body = nullptr;
    sl::SceneObject* screen = nullptr;

    // The base set-up must come first, because it creates the player that receives the capsule and
    // the body here.
    void SetUp() override {
        InventoryFixture::SetUp();
        scene.beginBatch();
        capsule = &player->addComponent<sl::CapsuleCollider>();
        body = &player->addComponent<sl::RigidBody>();
        // The tests place the player by hand, so the body must neither fall nor be pushed away
        // between frames.
        body->isKinematic = true;
        body->useGravity = false;
        screen = &scene.createObject("PickupContent");
        sl::SceneObject& entry = scene.createObject("PickupEntry", &scene.templateRoot().transform());
        entry.addComponent<sl::Button>();
        entry.addComponent<ItemUIController>();
        scene.createObject("itemName", &entry.transform()).addComponent<sl::Text>();
        scene.createObject("itemicon", &entry.transform()).addComponent<sl::Image>();
        items = &scene.createObject("Pickups").addComponent<ItemManager>();
        // The manager is given the player's own capsule and body, because taking a pickup changes
        // the radius of the one and the kinematic flag of the other.
        items->mancol = capsule;
        items->manrig = body;
        items->ItemContent = screen;
        items->InventoryItem = &entry;
        scene.endBatch();
        scene.tick(1.0f / 60);
    }

    // Places a trigger box holding one stack. The returned reference is good only while the pickup
    // exists, and taking the pickup destroys it.
    ShowItem& pickup(const std::string& key, int qty, glm::vec3 at) {
        sl::SceneObject& o = scene.createObject("Pickup_" + key);
        o.transform().setPosition(at);
        o.addComponent<sl::BoxCollider>().isTrigger = true;
        ShowItem& s = o.addComponent<ShowItem>();
        s.item = key;
        s.qty = qty;
        return s;
    }
    std::vector<ItemUIController*> screenEntries() {
        std::vector<ItemUIController*> out;
        for (sl::Transform* t : screen->transform().children())
            if (!t->object().destroyed()) out.push_back(t->object().getComponent<ItemUIController>());
        return out;
    }
    // Sets the position at once and then runs three frames, which gives the physics time to report
    // overlaps that began or ended and the lists time to follow.
    void moveTo(sl::SceneObject& who, glm::vec3 at) {
        who.transform().setPosition(at);
        for (int i = 0; i < 3; ++i) scene.tick(1.0f / 60);
    }
};

TEST_F(PickupFixture, OnlyThePlayerListsPickupsAndTakingOneLeavesTheOther) {
    ShowItem& a = pickup("ammo5mm", 30, {20, 0, 0});
    ShowItem& b = pickup("ammo5mm", 12, {20, 0, 0.5f});
    scene.tick(1.0f / 60);

    // an enemy walking in lists nothing
    sl::SceneObject& enemy = scene.createObject("Enemy");
    enemy.tag = "Enemy";
    // The enemy has a capsule and a kinematic body as the player does, so an empty list cannot be
    // put down to missing colliders.
    enemy.addComponent<sl::CapsuleCollider>();
    auto& erb = enemy.addComponent<sl::RigidBody>();
    erb.isKinematic = true;
    moveTo(enemy, {20, 0, 0});
    EXPECT_TRUE(items->items.empty());
    moveTo(enemy, {-40, 0, 0});

    // Halfway between the pickups at z 0 and z 0.5, so both are within reach together.
    moveTo(*player, {20, 0, 0.25f});
    ASSERT_EQ(screenEntries().size(), 2u);
    EXPECT_EQ(items->qty, (std::vector<int>{30, 12}));
    // an enemy leaving does not unlist either
    moveTo(enemy, {20, 0, 0});
    moveTo(enemy, {-40, 0, 0});
    EXPECT_EQ(screenEntries().size(), 2u);

    // take the first by touching its entry
    sl::Handle<sl::SceneObject> taken = &a.object();
    sl::Button* press = screenEntries()[0]->object().getComponent<sl::Button>();
    // Changed by hand so that the later check can see taking put the radius back to kPlayerRadius.
    capsule->radius = 0.3f;
    press->onClick.invoke();
    scene.tick(1.0f / 60);
    EXPECT_EQ(inv->qty5, 30);
    EXPECT_FALSE(taken); // the pickup left the world
    ASSERT_EQ(screenEntries().size(), 1u);
    // The remaining entry must still belong to the second pickup, with quantity and object shifted
    // together when the first place was removed.
    EXPECT_EQ(screenEntries()[0]->qty, 12);
    EXPECT_EQ(screenEntries()[0]->Uiobj.get(), &b.object());
    EXPECT_EQ(screenEntries()[0]->transform().find("itemName")->object().getComponent<sl::Text>()->text, "5mm");
    EXPECT_FLOAT_EQ(capsule->radius, ItemManager::kPlayerRadius);
    EXPECT_FALSE(body->isKinematic);
    // Taking made the body dynamic. It is made kinematic again so that the next move depends on
    // the set position alone.
    body->isKinematic = true;

    // walking away unlists the rest
    moveTo(*player, {-20, 0, 0});
    EXPECT_TRUE(screenEntries().empty());
    EXPECT_TRUE(items->UiObject.empty());
}

// Stands in for the fractured prop's behaviour.
class CountExplode : public sl::Behaviour {
    SL_COMPONENT(CountExplode)
public:
    // Static because the prop breaks into a copy of the template, which the test has no pointer to
    // when Explode runs. The count outlives a test, so it is set to 0 before use.
    static inline int calls = 0;
    void describe(sl::Describer& d) override {
        // Nothing in the test calls this operation directly, so a rise in the count comes from the
        // prop breaking.
        d.op("Explode", [] { ++calls; });
    }
};

TEST_F(InventoryFixture, APropTakesItsStrengthAndBreaksOnTheNextHit) {
    // The component belongs to this test, so the registration done by the fixture does not cover
    // it.
    sl::ComponentRegistry::add<CountExplode>();
    CountExplode::calls = 0;
    const int& explodes = CountExplode::calls;
    sl::SceneObject& crate = scene.createObject("Crate");
    ObjectChang& prop = crate.addComponent<ObjectChang>();
    prop.orginalobj = &crate;
    prop.Strength = 10;
    sl::SceneObject& pieces = scene.createObject("CratePieces", &scene.templateRoot().transform());
    pieces.transform().setPosition({1, 2, 3});
    pieces.addComponent<CountExplode>();
    prop.Fracturobj = &pieces;
    scene.tick(1.0f / 60);

    Breakable& b = prop;
    // This hit uses up the strength, 10 - 10 = 0, but the crate still stands. It takes another hit
    // to break it.
    b.SpawnFracture(10);
    scene.tick(1.0f / 60);
    EXPECT_FALSE(crate.destroyed());
    EXPECT_EQ(explodes, 0);
    b.SpawnFracture(10);
    EXPECT_TRUE(crate.destroyed());
    EXPECT_EQ(explodes, 1);
    // No frame has run since the break, so the crate is marked destroyed but its component can
    // still be called.
    b.SpawnFracture(10); // a second bullet in the same frame breaks nothing more
    EXPECT_EQ(explodes, 1);
    sl::SceneObject* copy = nullptr;
    // The template sits under the template root, so a root object with this component is the
    // spawned copy.
    for (sl::SceneObject* o : scene.roots())
        if (o->getComponent<CountExplode>()) copy = o;
    ASSERT_NE(copy, nullptr);
    // The copy keeps the template's own position, not that of the crate, which was never placed.
    EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
}

} // namespace
