// Values named by path, read and written the way a checkpoint or a lesson does.
#include "AssetsFixture.h"
#include "tests/support/TestScene.h"

#include "engine/assets/FieldPath.h"
#include "engine/scene/SceneObject.h"

using nlohmann::json;

// Follows one path form per step: a transform property, one element of it, a component field, and
// a path relative to a base object. Reading may go down to a single element, while writing takes
// whole fields only.
TEST(FieldPath, ReadsAndWritesPropertiesFieldsAndElementsAndRefusesWhatDoesNotFit) {
    // A plain TEST has no AssetsFixture behind it, so the type has to be registered here.
    sl::ComponentRegistry::add<Probe>();
    sltest::TestScene scene;
    sl::SceneObject& o = scene.createObject("Thing");
    o.transform().setPosition({1, 2, 3});
    Probe& probe = o.addComponent<Probe>();
    probe.count = 7;
    json v;
    std::string error;
    ASSERT_TRUE(sl::FieldPath::read(scene, nullptr, "/Thing.position", v, error)) << error;
    EXPECT_EQ(v, json::array({1, 2, 3}));
    ASSERT_TRUE(sl::FieldPath::read(scene, nullptr, "/Thing.position.z", v, error)) << error;
    EXPECT_EQ(v, 3);
    ASSERT_TRUE(sl::FieldPath::read(scene, nullptr, "/Thing:Probe.count", v, error)) << error;
    EXPECT_EQ(v, 7);
    ASSERT_TRUE(sl::FieldPath::read(scene, &o, ".:Probe.count", v, error)) << error; // relative to a base
    EXPECT_EQ(v, 7);

    ASSERT_TRUE(sl::FieldPath::write(scene, nullptr, "/Thing:Probe.passes", 9, error)) << error;
    EXPECT_EQ(probe.passes, 9);
    ASSERT_TRUE(sl::FieldPath::write(scene, nullptr, "/Thing.position", json::array({4, 5, 6}), error)) << error;
    EXPECT_EQ(o.transform().position(), glm::vec3(4, 5, 6));

    // What is missing or does not fit is named, and nothing changes.
    const struct {
        const char* path;
        json value;
        const char* says;
    } refused[] = {{"/Nobody:Probe.count", 1, "no object"},   {"/Thing:Probe.nothing", 1, "no field 'nothing'"},
                   {"/Thing.nothing", 1, "no settable property"}, {"/Thing:Probe.passes", 99, "range"},
                   {"/Thing:Probe.passes", "x", ""},              {"/Thing.position.x", 1, "whole field"},
                   {"/Thing", 1, "names no field"}};
    // Each entry goes wrong at a different place, such as the object, the field, the range or the
    // value type. The message must contain the words in says.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        // Otherwise text from the previous entry could satisfy the search.
        error.clear();
        EXPECT_FALSE(sl::FieldPath::write(scene, nullptr, c.path, c.value, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Still the 9 written above: neither the 99, which is outside 0..16, nor the string got
    // through.
    EXPECT_EQ(probe.passes, 9);
    EXPECT_FALSE(sl::FieldPath::read(scene, nullptr, "/Thing:Probe.count.x", v, error));
}
