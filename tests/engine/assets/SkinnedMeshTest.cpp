// Skinned meshes over the humanoid's bones: the shipped characters are bound to the skeleton the
// game builds and hold together when it bends; a renderer naming a file, node or bones that do
// not fit is refused or logged, and draws what it can.
#include "AssetsFixture.h"
#include "tests/support/TestScene.h"

#include "engine/anim/Humanoid.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/assets/ModelFile.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include <map>
#include <tuple>

using namespace sl;

namespace {

const char* const kCharacters[] = {"Player", "Soldier", "SoldierHelmet", "SoldierCap"};

// Linear blend skinning on the CPU: the rest position goes through each of the vertex's four joint
// matrices, and the results are summed by weight. The weights have to add up to 1, or the point
// shrinks towards the origin. The answer is in the character's own space, not the world's.
glm::vec3 skinned(const std::vector<glm::mat4>& palette, const Model::Mesh& m, std::size_t v) {
    glm::vec4 p(0.0f);
    for (int k = 0; k < 4; ++k)
        p += m.weights[v][k] * (palette[m.joints[v][std::size_t(k)]] * glm::vec4(m.data.vertices[v].position, 1.0f));
    return glm::vec3(p);
}

// One character in a scene of its own. The pointers refer to objects the scene holds, so they are
// good only while the Body lives.
struct Body {
    sltest::TestScene scene;
    SceneObject* root = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    Humanoid* humanoid = nullptr;
    explicit Body(const std::string& mesh, bool skeleton = true) {
        scene.system<ModelLibrary>().setLoader(&ModelFile::load);
        root = &scene.createObject("Soldier");
        // Away from the origin, so that a palette carrying the world position would miss the
        // identity at rest.
        root->transform().setPosition({5, 0, -2});
        root->setActive(false); // awake() builds the skeleton once its height is set
        // Without a skeleton `humanoid` stays null, and a test that passes false must not use it.
        if (skeleton) {
            humanoid = &root->addComponent<Humanoid>();
            humanoid->height = 3.5f;
        }
        skin = &root->addComponent<SkinnedMeshRenderer>();
        skin->model = "models/characters.glb";
        skin->mesh = mesh;
        root->setActive(true);
    }
};

} // namespace

struct SkinnedMeshTest : AssetsFixture {};

TEST_F(SkinnedMeshTest, TheCharactersAreBoundToTheHumanoidsRestPoseAndBendWithoutOpening) {
    DataPaths::setRoot({});
    std::string error;
    // Loaded directly as well, because skinned() needs the rest positions, weights and joints.
    const auto model = ModelFile::load("models/characters.glb", error);
    ASSERT_TRUE(model) << error;
    for (const char* name : kCharacters) {
        SCOPED_TRACE(name);
        Body b(name);
        std::string field, why;
        ASSERT_TRUE(b.skin->checkData(field, why)) << why;
        // At rest every joint's matrix is the identity: the file's bind pose is where the
        // humanoid puts its bones (within a millimetre), wherever the character stands.
        std::vector<glm::mat4> palette;
        ASSERT_TRUE(b.skin->jointMatrices(palette));
        // One matrix per human bone, which lets the tests index the palette by HumanBone.
        ASSERT_EQ(palette.size(), std::size_t(kHumanBoneCount));
        for (std::size_t j = 0; j < palette.size(); ++j)
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) EXPECT_NEAR(palette[j][c][r], c == r ? 1.0f : 0.0f, 1e-3f) << "joint " << j;
        // Bend every joint hard: corners that meet at rest still meet (each seam's corners
        // share their weights), so no gap opens at a joint.
        for (int i = 1; i < kHumanBoneCount; ++i)
            if (Transform* t = b.humanoid->bone(HumanBone(i)))
                t->setLocalRotation(glm::angleAxis(glm::radians(70.0f), glm::normalize(glm::vec3(1, 0.3f, 0.5f))));
        // The palette is a snapshot, so it has to be filled again after the bones have turned.
        ASSERT_TRUE(b.skin->jointMatrices(palette));
        const Model::Mesh& mesh = model->meshes[std::size_t(model->nodes[std::size_t(model->findNode(name))].mesh)];
        // Keyed by rest position in steps of 0.0001: x = 0.38502 becomes 3850, so corners split at
        // a seam share a key despite rounding noise. The value is where the first of them lands
        // once bent.
        std::map<std::tuple<long, long, long>, glm::vec3> seams;
        float worst = 0.0f;
        for (std::size_t v = 0; v < mesh.data.vertices.size(); ++v) {
            const glm::vec3 p = mesh.data.vertices[v].position;
            const auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
            const glm::vec3 now = skinned(palette, mesh, v);
            // emplace leaves an existing entry alone, so each later corner is measured against the
            // first one found at that spot.
            auto [it, fresh] = seams.emplace(key, now);
            if (!fresh) worst = std::max(worst, glm::length(it->second - now));
        }
        EXPECT_LT(worst, 1e-4f);
        // And a hand's vertices go with the hand bone.
        Transform* hand = b.humanoid->bone(HumanBone::RightHand);
        // Where the palm is at rest. The distance check below shows that the vertices weighted to
        // the hand really lie around it.
        const glm::vec3 palmAtRest = glm::vec3(0.385f, 1.6975f, 0.0f);
        // Only vertices held almost wholly by the hand move rigidly with it; blended ones end up
        // between bones.
        for (std::size_t v = 0; v < mesh.data.vertices.size(); ++v)
            if (mesh.weights[v].x > 0.999f && mesh.joints[v][0] == std::uint16_t(HumanBone::RightHand)) {
                const glm::vec3 rest = mesh.data.vertices[v].position;
                // Subtracting the hand joint's rest position gives the point in the bone's space,
                // which works because the bone is unrotated at rest: the palm (0.385, 1.6975, 0)
                // becomes (0, -0.1225, 0). The bent bone takes it to the world, and the root's
                // inverse brings it back to the space skinned() answers in.
                const glm::vec3 want =
                    b.root->transform().inverseTransformPoint(hand->transformPoint(rest - glm::vec3(0.385f, 1.82f, 0.0f)));
                EXPECT_NEAR(glm::length(skinned(palette, mesh, v) - want), 0.0f, 1e-3f);
                EXPECT_LT(glm::length(rest - palmAtRest), 0.3f);
            }
    }
}

TEST_F(SkinnedMeshTest, HiddenBonesFoldAwayAndJointsWithoutABoneKeepTheirBindPose) {
    DataPaths::setRoot({});
    {
        Body b("Player");
        b.skin->hiddenBones = {"Head"};
        std::vector<glm::mat4> palette;
        ASSERT_TRUE(b.skin->jointMatrices(palette));
        const glm::mat4& head = palette[std::size_t(HumanBone::Head)];
        const glm::vec3 origin = b.root->transform().inverseTransformPoint(b.humanoid->bone(HumanBone::Head)->position());
        // These points lie 0.3 apart, so both can reach the bone's origin only if the matrix
        // collapses them; one that merely moved them would keep the gap.
        for (const glm::vec3 p : {glm::vec3(0, 3.4f, 0), glm::vec3(0.2f, 3.6f, 0.1f)})
            EXPECT_NEAR(glm::length(glm::vec3(head * glm::vec4(p, 1.0f)) - origin), 0.0f, 1e-4f);
        // Hiding the head must leave other joints alone; a folded chest would have 0 here.
        EXPECT_NEAR(palette[std::size_t(HumanBone::Chest)][0][0], 1.0f, 1e-3f);
    }
    // No skeleton at all: drawn as bound, one log line naming the object and the joints.
    Log::clearRecent();
    Body b("Soldier", false);
    std::vector<glm::mat4> palette;
    ASSERT_TRUE(b.skin->jointMatrices(palette));
    // The second call must give the same matrices without logging again, which the count below
    // relies on.
    ASSERT_TRUE(b.skin->jointMatrices(palette));
    // Compared exactly: a joint without a bone gets the identity itself, not a product that rounds
    // close to it.
    for (const glm::mat4& m : palette) EXPECT_EQ(m, glm::mat4(1.0f));
    const std::vector<std::string> lines = Log::recent();
    int named = 0;
    for (const std::string& l : lines)
        if (l.find("/Soldier") != std::string::npos && l.find("'Hips'") != std::string::npos) ++named;
    EXPECT_EQ(named, 1);
}

TEST_F(SkinnedMeshTest, ALevelNamingAModelThatIsNotASkinStopsNamingFileObjectFieldAndNode) {
    // The level refers to the component by its type name, so the types are registered before any
    // document is read.
    EngineComponents::registerAll();
    DataPaths::setRoot({});
    struct Case {
        const char* fields;
        // Pieces that must all appear in the error text, in any order.
        std::vector<const char*> expect;
    };
    // The rows fail one step later each time: no such file, no file named, no such node, a node
    // without a mesh, a mesh without a skin.
    const Case cases[] = {
        {R"({"model":"models/none.glb","mesh":"Player"})", {"/Guard", "SkinnedMeshRenderer.model", "models/none.glb"}},
        {R"({"model":"","mesh":"Player"})", {"/Guard", "SkinnedMeshRenderer.model"}},
        {R"({"model":"models/characters.glb","mesh":"Robot"})", {"/Guard", "SkinnedMeshRenderer.mesh", "'Robot'"}},
        {R"({"model":"models/characters.glb","mesh":"Hips"})", {"/Guard", "SkinnedMeshRenderer.mesh", "'Hips'", "no mesh"}},
        {R"({"model":"models/props.glb","mesh":"Crate"})", {"/Guard", "SkinnedMeshRenderer.mesh", "'Crate'", "not a skinned mesh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        LevelLoader::Document doc;
        LoadError err;
        // The text itself is well formed and must pass here, so the refusal has to come from
        // build(). The fields bring their own braces; the tail closes the component, its list, the
        // object, the object list and the document.
        ASSERT_TRUE(LevelLoader::prepareText(std::string(R"({"format":1,"objects":[{"name":"Guard","components":[{"type":"SkinnedMeshRenderer","fields":)") +
                                                 c.fields + "}]}]}",
                                             "levels/guard.json", doc, err))
            << err.text();
        sltest::TestScene scene;
        EXPECT_FALSE(LevelLoader::build(scene, doc, err));
        for (const char* e : c.expect) EXPECT_NE(err.text().find(e), std::string::npos) << err.text();
    }
}
