// glTF models: the shipped ones read, a .gltf with its own buffer file and a node hierarchy,
// skins, and every kind of broken file refused with the file, the node or mesh and the fault.
#include "AssetsFixture.h"
#include "tests/support/TestScene.h"

#include "engine/assets/EngineComponents.h"
#include "engine/assets/LevelLoader.h"
#include "engine/assets/ModelFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"

#include <nlohmann/json.hpp>

#include <cstring>

using namespace sl;
using nlohmann::json;

namespace {

// Turns three bytes into a 24-bit number and writes it as four 6-bit digits, high bits first, so
// "Man" becomes "TWFu". One byte left over gives two digits and "==", two give three digits and
// "=", so the result's length is a multiple of four. Empty input gives an empty string.
std::string base64(const std::string& in) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size, not i < size - 2, because the size is unsigned and would wrap round
    // for inputs shorter than two bytes.
    for (; i + 2 < in.size(); i += 3) {
        // The cast to unsigned char comes first: where char is signed, a byte of 0x80 or more
        // would otherwise widen to a negative number and spill ones over the other two bytes.
        const unsigned v = unsigned((unsigned char)in[i]) << 16 | unsigned((unsigned char)in[i + 1]) << 8 | (unsigned char)in[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
    }
    if (i < in.size()) {
        unsigned v = unsigned((unsigned char)in[i]) << 16;
        // With a single byte left the low bits of v stay zero, so "M" gives "TQ==".
        if (i + 1 < in.size()) v |= unsigned((unsigned char)in[i + 1]) << 8;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < in.size() ? k[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Appends the raw memory of v to b, in the byte order of the machine; glTF buffers are
// little-endian. T must be a plain type that memcpy may copy. There is no padding between calls,
// so the offsets in the buffer views must follow the order of the calls exactly.
template <class T>
void put(std::string& b, const std::vector<T>& v) {
    // Taken before the resize, as this old size is where the new bytes begin.
    const std::size_t at = b.size();
    b.resize(at + v.size() * sizeof(T));
    std::memcpy(&b[at], v.data(), v.size() * sizeof(T));
}

// A triangle under a parent node moved 2 m up; its buffer is 36 bytes of positions then 12 of
// indices. `edit` changes the document before it is written.
json triangle(const std::string& bufferUri) {
    // The numbers here mirror triangleBytes: 3 vertices of 3 floats are 36 bytes at offset 0, then
    // 3 indices of 4 bytes are 12 bytes at offset 36, 48 in total. The tests below edit this
    // document by position, so node 0 must stay Base, node 1 Tri, accessor 0 the positions and
    // accessor 1 the indices.
    json d = {{"asset", {{"version", "2.0"}}},
              {"scene", 0},
              {"scenes", json::array({{{"nodes", {0}}}})},
              {"nodes", json::array({{{"name", "Base"}, {"translation", {0, 2, 0}}, {"children", {1}}},
                                     {{"name", "Tri"}, {"mesh", 0}, {"translation", {1, 0, 0}}}})},
              {"meshes", json::array({{{"name", "TriMesh"},
                                       {"primitives", json::array({{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}})}}})},
              {"materials", json::array({{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}})},
              {"accessors", json::array({{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
                                         {{"bufferView", 1}, {"componentType", 5125}, {"count", 3}, {"type", "SCALAR"}}})},
              {"bufferViews", json::array({{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
                                           {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 12}}})},
              {"buffers", json::array({{{"byteLength", 48}, {"uri", bufferUri}}})}};
    return d;
}

// The three corners lie in the plane y = 0, which is why the computed face normal must run along
// the y axis. Positions come first and indices second, as the two buffer views expect.
std::string triangleBytes() {
    std::string b;
    put(b, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 0, 1});
    put(b, std::vector<std::uint32_t>{0, 1, 2});
    return b;
}

// Carries the buffer inside the document itself, so a model can be read without a second file,
// which parsing from memory depends on.
std::string dataUri(const std::string& bytes) { return "data:application/octet-stream;base64," + base64(bytes); }

} // namespace

struct ModelFileTest : AssetsFixture {};

TEST_F(ModelFileTest, TheShippedModelsReadWithTheirNodesColoursAndSockets) {
    DataPaths::setRoot({}); // the shipped data folder ($STRIKELINE_DATA)
    struct Want {
        const char* file;
        std::vector<const char*> nodes;
    };
    const Want wants[] = {{"models/props.glb", {"Crate", "Barrel", "Cone", "FencePanel", "LampPost"}},
                          {"models/trees.glb", {"Trunk", "Crown"}},
                          {"models/guns.glb", {"Rifle", "Sniper", "Smg", "Pistol", "Grip", "Support", "Muzzle"}},
                          {"models/cars.glb", {"SedanBody", "PoliceCarBody", "Wheel"}},
                          {"models/pickups.glb", {"Medikit", "EnergyCan", "WaterBottle", "Ammo7mm", "Key", "Scope4x"}}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.file);
        std::string error;
        // The ASSERT below ends the whole test at the first model that fails to load, so the code
        // after the loop may use props.glb and guns.glb without checking them again.
        const auto m = ModelFile::load(w.file, error);
        ASSERT_TRUE(m) << error;
        for (const char* n : w.nodes) EXPECT_GE(m->findNode(n), 0) << n;
        // Starts at 0 so that the check for -1 proves flatten wrote to it; a call that left it
        // alone would fail.
        int image = 0;
        // A node of -1 flattens the whole model into one mesh.
        const MeshData all = m->flatten(-1, image);
        EXPECT_GT(all.triangleCount(), 10u);
        EXPECT_EQ(image, -1);
    }
    // A prop stands in for a primitive: the crate fills the unit cube round its origin.
    std::string error;
    const auto props = ModelFile::load("models/props.glb", error);
    int image = 0;
    // Flattening one node gives its mesh in the node's own space, so the place of the crate within
    // the file has no effect on these bounds.
    const MeshData crate = props->flatten(props->findNode("Crate"), image);
    glm::vec3 lo, hi;
    crate.bounds(lo, hi);
    EXPECT_NEAR(lo.x, -0.5f, 0.05f);
    EXPECT_NEAR(hi.y, 0.5f, 0.05f);
    // The sockets sit where the rifle prefab's grip is.
    const auto guns = ModelFile::load("models/guns.glb", error);
    const int rifle = guns->findNode("Rifle");
    int grip = -1;
    // Looks among the rifle's direct children instead of calling findNode("Grip"), which takes
    // just a name and could not show that the socket belongs to the rifle.
    for (int c : guns->nodes[std::size_t(rifle)].children)
        if (guns->nodes[std::size_t(c)].name == "Grip") grip = c;
    ASSERT_GE(grip, 0);
    // The matrix takes the grip's space to the rifle's, and glm stores columns, so column 3 is the
    // grip's origin as seen from the rifle.
    const glm::vec3 at(guns->nodeMatrix(grip, rifle)[3]);
    EXPECT_NEAR(at.y, -0.16f, 1e-4f);
    EXPECT_NEAR(at.z, -0.12f, 1e-4f);
}

TEST_F(ModelFileTest, AGltfWithItsOwnBufferFileKeepsItsHierarchyAndMaterial) {
    // The document names the buffer "tri.bin" while the file is written to models/, so the load
    // works only if the name is resolved from the folder of the .gltf.
    write("models/tri.bin", triangleBytes());
    write("models/tri.gltf", triangle("tri.bin").dump());
    std::string error;
    const auto m = ModelFile::load("models/tri.gltf", error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->meshes.size(), 1u);
    EXPECT_EQ(m->meshes[0].data.vertices.size(), 3u);
    // Red from the material, a face normal (no normals in the file).
    EXPECT_EQ(m->meshes[0].data.vertices[0].color, glm::vec4(1, 0, 0, 1));
    // The absolute value accepts either facing. With this winding, (1,0,0) cross (0,0,1) is
    // (0,-1,0).
    EXPECT_NEAR(std::abs(m->meshes[0].data.vertices[0].normal.y), 1.0f, 1e-5f);
    // The whole model is placed by both nodes; a node alone is in its own space.
    int image;
    // Vertex 1 is (1,0,0) in the buffer; Tri moves it to (2,0,0) and its parent Base to (2,2,0).
    // For the node alone even Tri's own translation is left out, so it stays (1,0,0). Such small
    // whole numbers are exact in floats, so plain equality holds.
    EXPECT_EQ(m->flatten(-1, image).vertices[1].position, glm::vec3(2, 2, 0));
    EXPECT_EQ(m->flatten(m->findNode("Tri"), image).vertices[1].position, glm::vec3(1, 0, 0));
    // The library answers for a scene, and tells a missing node by name.
    sltest::TestScene scene;
    ModelLibrary& lib = scene.system<ModelLibrary>();
    // Has to come before the checks, since this is where the library is given the function that
    // reads a model file.
    lib.setLoader(&ModelFile::load);
    // "TriMesh" is the name of the mesh, not of the node that holds it; an empty name stands for
    // the whole model.
    EXPECT_TRUE(lib.check("models/tri.gltf", "TriMesh", error));
    EXPECT_TRUE(lib.check("models/tri.gltf", "", error));
    EXPECT_FALSE(lib.check("models/tri.gltf", "Teapot", error));
    EXPECT_NE(error.find("Teapot"), std::string::npos);
}

TEST_F(ModelFileTest, BrokenModelsAreRefusedNamingTheFileThePartAndTheFault) {
    const std::string bytes = triangleBytes();
    // One way to break the triangle: edit spoils a good document, and expect lists the fragments
    // that the error must contain besides the file path.
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::vector<const char*> expect;
    };
    // The edits are small enough to check by hand. A count of 30 positions needs 360 bytes from a
    // view of 36. The two child edits make loops, Tri to itself and Tri back to Base, which a walk
    // down the tree would follow without end. A scale of 1e39 is a valid number in JSON but above
    // the largest float, about 3.4e38, so it turns infinite once narrowed.
    const std::vector<Case> cases = {
        {"an index past the vertices", [&](json& d) {
             std::string b = bytes;
             const std::uint32_t bad = 7;
             // Indices start at byte 36 and take 4 bytes, so byte 40 is the second index: 0, 1, 2
             // becomes 0, 7, 2.
             std::memcpy(&b[40], &bad, 4);
             d["buffers"][0]["uri"] = dataUri(b);
         }, {"mesh 'TriMesh'", "index 7", "3 vertices"}},
        {"an accessor past its view", [](json& d) { d["accessors"][0]["count"] = 30; }, {"mesh 'TriMesh'", "accessor 0", "past"}},
        {"a view past its buffer", [](json& d) { d["bufferViews"][1]["byteLength"] = 4000; }, {"tri.gltf"}},
        {"positions of the wrong type", [](json& d) { d["accessors"][0]["type"] = "VEC2"; }, {"mesh 'TriMesh'", "accessor 0"}},
        {"a node naming a missing mesh", [](json& d) { d["nodes"][1]["mesh"] = 5; }, {"tri.gltf"}},
        {"a node its own child", [](json& d) { d["nodes"][1]["children"] = {1}; }, {"tri.gltf"}},
        {"two nodes each other's child", [](json& d) { d["nodes"][1]["children"] = {0}; }, {"tri.gltf"}},
        {"a non-finite transform", [](json& d) { d["nodes"][0]["scale"] = {1e39, 1, 1}; }, {"tri.gltf"}},
        {"lines, not triangles", [](json& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; }, {"mesh 'TriMesh'", "triangle"}},
        {"a buffer file outside the data folder", [](json& d) { d["buffers"][0]["uri"] = "../../etc/passwd"; }, {"tri.gltf"}},
        {"a missing buffer file", [](json& d) { d["buffers"][0]["uri"] = "nothing.bin"; }, {"tri.gltf"}},
        {"not glTF 2.0", [](json& d) { d["asset"]["version"] = "1.0"; }, {"tri.gltf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case so that one edit can't carry over into the next. The buffer is
        // embedded, so a case fails through its own edit and not for want of tri.bin.
        json d = triangle(dataUri(bytes));
        c.edit(d);
        write("models/tri.gltf", d.dump());
        std::string error;
        const auto m = ModelFile::load("models/tri.gltf", error);
        EXPECT_FALSE(m) << c.what;
        EXPECT_NE(error.find("models/tri.gltf"), std::string::npos) << error;
        for (const char* e : c.expect) EXPECT_NE(error.find(e), std::string::npos) << error;
    }
    // Not JSON, a truncated binary, nothing at all.
    for (const std::string& junk : {std::string("{\"asset\":"), std::string("glTF\x02\0\0\0\xff\xff\0\0", 12), std::string()}) {
        // The binary sample is built with an explicit length of 12 because it contains zero bytes,
        // at which a plain C string would end. Its header claims 65535 bytes in total, but the
        // data stops after the header.
        std::string error;
        EXPECT_FALSE(ModelFile::parse(junk, "junk.glb", error));
        EXPECT_NE(error.find("junk.glb"), std::string::npos) << error;
    }
    // A model read from memory names no files.
    std::string error;
    // The same document loads in the hierarchy test, where tri.bin is on disk; here the outside
    // buffer alone makes it fail.
    EXPECT_FALSE(ModelFile::parse(triangle("tri.bin").dump(), "mem.gltf", error));
}

TEST_F(ModelFileTest, ALevelNamingABadModelOrMeshStopsNamingFileObjectAndField) {
    // The level files name "MeshRenderer" by its type string, so the engine's components have to
    // be registered before a level is loaded.
    EngineComponents::registerAll();
    write("models/tri.gltf", triangle(dataUri(triangleBytes())).dump());
    struct Case {
        const char* fields;
        std::vector<const char*> expect;
    };
    // In order: a file that does not exist, a good file without the wanted mesh, and a path that
    // climbs out of the data folder. A bad mesh name is also reported against the field
    // MeshRenderer.model.
    const Case cases[] = {{R"({"model":"models/none.glb","mesh":""})", {"/Prop", "MeshRenderer.model", "models/none.glb"}},
                          {R"({"model":"models/tri.gltf","mesh":"Teapot"})", {"/Prop", "MeshRenderer.model", "Teapot"}},
                          {R"({"model":"../outside.glb","mesh":""})", {"/Prop", "MeshRenderer.model"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The fields object is pasted in whole; the tail then closes the component, the component
        // list, the object, the object list and the document.
        write("levels/bad.json", std::string(R"({"format":1,"objects":[{"name":"Prop","components":[{"type":"MeshRenderer","fields":)") +
                                     c.fields + "}]}]}");
        // A new scene per case, so nothing a refused load may leave behind reaches the next one.
        sltest::TestScene scene;
        LoadError err;
        EXPECT_FALSE(LevelLoader::loadLevel(scene, "levels/bad.json", err));
        for (const char* e : c.expect) EXPECT_NE(err.text().find(e), std::string::npos) << err.text();
    }
    // Here "Tri" is a node name, while the library check above passed the mesh name "TriMesh";
    // either is accepted.
    write("levels/good.json", R"({"format":1,"objects":[{"name":"Prop","components":[{"type":"MeshRenderer","fields":{"model":"models/tri.gltf","mesh":"Tri"}}]}]})");
    sltest::TestScene scene;
    LoadError err;
    EXPECT_TRUE(LevelLoader::loadLevel(scene, "levels/good.json", err)) << err.text();
}

TEST_F(ModelFileTest, SkinsKeepTheirJointsAndAVertexNamingAMissingJointIsRefused) {
    // Grows the 48-byte triangle buffer by 12 bytes of joints, 48 of weights and 128 of matrices,
    // 236 in all. The views added below repeat these offsets, so a change to one block shifts
    // those after it.
    std::string b = triangleBytes();
    put(b, std::vector<std::uint8_t>{0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0});      // joints at 48
    put(b, std::vector<float>{0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 2, 2, 0, 0});        // weights at 60 (the last sums to 4)
    std::vector<float> ibm(32, 0.0f);
    // Two identity matrices: steps of 5 walk the diagonal of a 4 by 4 matrix, and the second
    // begins 16 floats on.
    for (int m = 0; m < 2; ++m)
        for (int i = 0; i < 4; ++i) ibm[std::size_t(m * 16 + i * 5)] = 1.0f;
    put(b, ibm);                                                                   // at 108
    json d = triangle(dataUri(b));
    // The triangle's document states 48 bytes, so the length must be raised to cover the appended
    // blocks.
    d["buffers"][0]["byteLength"] = b.size();
    // The views pushed here become numbers 2, 3 and 4, and so do the accessors after them; the
    // attributes and the skin refer to them by those numbers, so the order of the pushes matters.
    d["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 48}, {"byteLength", 12}});
    d["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 60}, {"byteLength", 48}});
    d["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 108}, {"byteLength", 128}});
    d["accessors"].push_back({{"bufferView", 2}, {"componentType", 5121}, {"count", 3}, {"type", "VEC4"}});
    d["accessors"].push_back({{"bufferView", 3}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}});
    d["accessors"].push_back({{"bufferView", 4}, {"componentType", 5126}, {"count", 2}, {"type", "MAT4"}});
    d["meshes"][0]["primitives"][0]["attributes"]["JOINTS_0"] = 2;
    d["meshes"][0]["primitives"][0]["attributes"]["WEIGHTS_0"] = 3;
    d["nodes"][1]["skin"] = 0;
    d["skins"] = json::array({{{"joints", {0, 1}}, {"inverseBindMatrices", 4}}});
    std::string error;
    const auto m = ModelFile::parse(d.dump(), "skin.gltf", error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->skins.size(), 1u);
    EXPECT_EQ(m->skins[0].joints, (std::vector<int>{0, 1}));
    ASSERT_EQ(m->meshes[0].weights.size(), 3u);
    // The stored weights were (2,2,0,0); divided by their sum of 4 they become (0.5,0.5,0,0).
    EXPECT_EQ(m->meshes[0].weights[2], glm::vec4(0.5f, 0.5f, 0, 0)); // weights summed to 1
    // A vertex's joint number is a position in the skin's joint list, not a node number.
    EXPECT_EQ(m->meshes[0].joints[1][0], 1);
    // Only two joints in the skin: a vertex naming joint 2 is refused.
    d["skins"][0]["joints"] = {0};
    // The list now has one entry, so 0 is the one valid joint number, and the vertices that use 1
    // are out of range. The error names the node, since that is where the mesh and the skin are
    // paired.
    EXPECT_FALSE(ModelFile::parse(d.dump(), "skin.gltf", error));
    EXPECT_NE(error.find("node 'Tri'"), std::string::npos) << error;
    EXPECT_NE(error.find("joint 1"), std::string::npos) << error;
}
