/*
 * Turns glTF 2.0 bytes, text or binary, into a Model of meshes, nodes, skins and RGBA images. Both
 * entry points at the end go through parseWith, which lets tinygltf parse the bytes with callbacks
 * for files and images and then hands the result to convert. convert reads meshes first, then
 * nodes, roots, skins and images, because the later steps check their indices against the earlier
 * ones. Reader is the one way into accessor data, and its bounds checks come before any byte is
 * read. The first failure stops the work, leaves one message in the caller's error string and
 * yields a null model.
 */
#include "engine/assets/ModelFile.h"

#include "engine/assets/DataPaths.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <stb_image.h>
#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace sl {

namespace {

// Caps that keep a hostile file from taking the machine's memory.
constexpr std::size_t kMaxVertices = 1u << 20;
// Counted per mesh over all its primitives, like the vertex cap: 3 << 20 is 3145728 indices, or
// 1048576 triangles.
constexpr std::size_t kMaxIndices = 3u << 20;
// At this limit one decoded RGBA image takes 4096 * 4096 * 4 bytes, 64 MiB. The message in
// loadImage spells the number out, so change both together.
constexpr int kMaxImageSide = 4096;

// Bounds-checked access to the accessors of one model. It keeps references to the model and to the
// caller's error string, so it must not outlive either; `where` is set once and prefixes each
// message.
struct Reader {
    const tinygltf::Model& g;
    std::string& error;
    std::string where; // "node 'X'" / "mesh 'Y'" for errors

    // Returns false in every case, so a caller can record the reason and leave in one statement.
    bool fail(const std::string& why) {
        error = where + ": " + why;
        return false;
    }

    // The bytes of an accessor's elements: first element, stride, count, after checking that
    // every element lies inside its buffer.
    bool view(int accessor, int wantType, const unsigned char*& first, std::size_t& stride, std::size_t& count,
              int& componentType) {
        // The chain accessor, buffer view, buffer is walked one link at a time, and each index is
        // checked before it is used to look up the next.
        if (accessor < 0 || std::size_t(accessor) >= g.accessors.size())
            return fail("accessor " + std::to_string(accessor) + " does not exist");
        const tinygltf::Accessor& a = g.accessors[std::size_t(accessor)];
        if (a.type != wantType) return fail("accessor " + std::to_string(accessor) + " has the wrong element type");
        if (a.sparse.isSparse) return fail("accessor " + std::to_string(accessor) + " is sparse (not supported)");
        if (a.bufferView < 0 || std::size_t(a.bufferView) >= g.bufferViews.size())
            return fail("accessor " + std::to_string(accessor) + " has no buffer view");
        const tinygltf::BufferView& v = g.bufferViews[std::size_t(a.bufferView)];
        if (v.buffer < 0 || std::size_t(v.buffer) >= g.buffers.size())
            return fail("buffer view " + std::to_string(a.bufferView) + " names no buffer");
        const tinygltf::Buffer& b = g.buffers[std::size_t(v.buffer)];
        const int compSize = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
        const int comps = tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
        if (compSize <= 0 || comps <= 0) return fail("accessor " + std::to_string(accessor) + " has an unknown component type");
        const std::size_t elem = std::size_t(compSize) * std::size_t(comps);
        // A stride of 0 means the elements are packed tightly: a VEC3 of floats then steps by 3 *
        // 4 = 12 bytes. A larger stride belongs to interleaved data.
        stride = v.byteStride > 0 ? v.byteStride : elem;
        count = a.count;
        componentType = a.componentType;
        if (stride < elem) return fail("accessor " + std::to_string(accessor) + " has a stride shorter than its elements");
        const std::size_t start = std::size_t(v.byteOffset) + std::size_t(a.byteOffset);
        // The offset is compared first so that the unsigned subtraction after it cannot wrap below
        // zero.
        if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset)
            return fail("buffer view " + std::to_string(a.bufferView) + " runs past its buffer");
        // An empty accessor skips this test, since count - 1 would wrap. Callers loop up to count
        // and so never read through `first` in that case.
        if (count > 0) {
            // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes
            // at stride 16 need 2 * 16 + 12 = 44 bytes, not 48. The limit on count below catches
            // huge counts, for which this product could wrap to a small number.
            const std::size_t need = a.byteOffset + (count - 1) * stride + elem;
            if (count > (std::size_t(1) << 26) || need > v.byteLength)
                return fail("accessor " + std::to_string(accessor) + " runs past its buffer view");
        }
        first = b.data.data() + start;
        return true;
    }

    // An unsigned integer component read as it is stored: indices and joint numbers go past what
    // a float holds exactly (and 0xffffffff past what it can be turned back from).
    static std::uint32_t unsignedComponent(const unsigned char* p, int type) {
        // The default case reads four bytes, so the caller must have ruled out every type except
        // the three unsigned ones, as integers() does. memcpy is used because the bytes may not be
        // aligned for the wider types.
        switch (type) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t u;
            std::memcpy(&u, p, 2);
            return u;
        }
        default: {
            std::uint32_t u;
            std::memcpy(&u, p, 4);
            return u;
        }
        }
    }

    // Converts one stored component to float. Normalised signed types divide by their largest
    // positive value and are clamped, because the most negative value would overshoot: the byte
    // -128 gives -128 / 127 = -1.008, which becomes -1.
    static float component(const unsigned char* p, int type, bool normalized) {
        switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? float(*p) / 255.0f : float(*p);
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const float v = float(static_cast<signed char>(*p));
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t u;
            std::memcpy(&u, p, 2);
            return normalized ? float(u) / 65535.0f : float(u);
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t s;
            std::memcpy(&s, p, 2);
            return normalized ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t u;
            std::memcpy(&u, p, 4);
            return float(u);
        }
        default: return 0.0f;
        }
    }

    // Reads an accessor of n-component elements as floats (normalised integers scaled to 0..1).
    bool floats(int accessor, int type, int n, std::vector<float>& out, std::size_t& count) {
        const unsigned char* p;
        std::size_t stride;
        int ct;
        if (!view(accessor, type, p, stride, count, ct)) return false;
        // Integer components are scaled even when the accessor does not ask for it, so an unsigned
        // byte weight or colour of 51 arrives as 51 / 255 = 0.2. Data that needs whole numbers has
        // to go through integers() instead.
        const bool norm = g.accessors[std::size_t(accessor)].normalized || ct != TINYGLTF_COMPONENT_TYPE_FLOAT;
        const int cs = tinygltf::GetComponentSizeInBytes(std::uint32_t(ct));
        // `count` is in elements while `out` holds single numbers: 10 VEC3 elements give count 10
        // and 30 floats.
        out.resize(count * std::size_t(n));
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < n; ++c) {
                const float v = component(p + i * stride + std::size_t(c * cs), ct, norm);
                // NaN and infinity become 0 here, so the vertex code can compare and normalise
                // without testing for them again.
                out[i * std::size_t(n) + std::size_t(c)] = std::isfinite(v) ? v : 0.0f;
            }
        return true;
    }

    // The counterpart of floats() for indices and joint numbers: same layout of `out`, but the
    // values are kept exact and signed or float components are refused.
    bool integers(int accessor, int type, int n, std::vector<std::uint32_t>& out, std::size_t& count) {
        const unsigned char* p;
        std::size_t stride;
        int ct;
        if (!view(accessor, type, p, stride, count, ct)) return false;
        if (ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            ct != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
            return fail("accessor " + std::to_string(accessor) + " must hold unsigned integers");
        const int cs = tinygltf::GetComponentSizeInBytes(std::uint32_t(ct));
        out.resize(count * std::size_t(n));
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < n; ++c)
                out[i * std::size_t(n) + std::size_t(c)] = unsignedComponent(p + i * stride + std::size_t(c * cs), ct);
        return true;
    }
};

// Gives a material's colour factor, clamped to 0..1, and sets `texture` to an image index, not a
// glTF texture index: the texture entry is followed to its source. A missing or out-of-range
// material gives opaque white and -1, so a primitive without a material still draws.
glm::vec4 baseColour(const tinygltf::Model& g, int material, int& texture) {
    texture = -1;
    if (material < 0 || std::size_t(material) >= g.materials.size()) return glm::vec4(1.0f);
    const tinygltf::PbrMetallicRoughness& pbr = g.materials[std::size_t(material)].pbrMetallicRoughness;
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i < 4 && i < pbr.baseColorFactor.size(); ++i) c[int(i)] = float(pbr.baseColorFactor[i]);
    const int t = pbr.baseColorTexture.index;
    if (t >= 0 && std::size_t(t) < g.textures.size()) {
        const int src = g.textures[std::size_t(t)].source;
        if (src >= 0 && std::size_t(src) < g.images.size()) texture = src;
    }
    return glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
}

// Merges all primitives of a mesh into one vertex list and one index list. Each primitive is
// decoded into temporary arrays and checked before its vertices are appended. On failure `out` may
// be left partly filled, which is harmless to callers because convert then gives up the whole
// model.
bool readMesh(const tinygltf::Model& g, std::size_t index, Model::Mesh& out, std::string& error) {
    const tinygltf::Mesh& m = g.meshes[index];
    Reader r{g, error, "mesh '" + (m.name.empty() ? std::to_string(index) : m.name) + "'"};
    out.name = m.name;
    for (std::size_t pi = 0; pi < m.primitives.size(); ++pi) {
        const tinygltf::Primitive& p = m.primitives[pi];
        // A mode of -1 means the file gave none, and glTF's default is a triangle list.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            return r.fail("primitive " + std::to_string(pi) + " is not a triangle list");
        // Looks up an accessor index by attribute name; -1 stands for an attribute the primitive
        // does not have.
        auto attr = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        const int posA = attr("POSITION");
        if (posA < 0) return r.fail("primitive " + std::to_string(pi) + " has no POSITION");
        std::vector<float> pos, nrm, uv, col, wts;
        std::vector<std::uint32_t> jnt, idx;
        std::size_t n = 0, k = 0;
        if (!r.floats(posA, TINYGLTF_TYPE_VEC3, 3, pos, n)) return false;
        // Checked against the total of the primitives merged so far, before any of this one's
        // vertices are added.
        if (out.data.vertices.size() + n > kMaxVertices) return r.fail("more than " + std::to_string(kMaxVertices) + " vertices");
        // Called only when the counts differ, and false each time, so `k != n && !sameCount(...)`
        // is true exactly on a mismatch and also records the message. The loops below index every
        // array by vertex number and rely on equal counts.
        auto sameCount = [&](const char* what) { return r.fail(std::string(what) + " does not have one value per vertex"); };
        if (attr("NORMAL") >= 0 && (!r.floats(attr("NORMAL"), TINYGLTF_TYPE_VEC3, 3, nrm, k) || (k != n && !sameCount("NORMAL"))))
            return false;
        if (attr("TEXCOORD_0") >= 0 && (!r.floats(attr("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, 2, uv, k) || (k != n && !sameCount("TEXCOORD_0"))))
            return false;
        if (attr("COLOR_0") >= 0) {
            const int ca = attr("COLOR_0");
            // COLOR_0 may have three or four components, so the type has to be looked up before
            // reading. The index is tested here because Reader's own test only comes with the
            // read.
            const bool rgb = std::size_t(ca) < g.accessors.size() && g.accessors[std::size_t(ca)].type == TINYGLTF_TYPE_VEC3;
            if (!r.floats(ca, rgb ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4, rgb ? 3 : 4, col, k) || (k != n && !sameCount("COLOR_0")))
                return false;
            if (rgb) {
                // RGB is widened to RGBA with alpha 1, so the vertex loop handles a single layout.
                std::vector<float> c4(n * 4, 1.0f);
                for (std::size_t i = 0; i < n; ++i)
                    for (int c = 0; c < 3; ++c) c4[i * 4 + std::size_t(c)] = col[i * 3 + std::size_t(c)];
                col.swap(c4);
            }
        }
        // Either attribute marks the primitive as skinned, so that a file with only one of the
        // pair is reported instead of being loaded as static.
        const bool skinned = attr("JOINTS_0") >= 0 || attr("WEIGHTS_0") >= 0;
        if (skinned) {
            if (attr("JOINTS_0") < 0 || attr("WEIGHTS_0") < 0) return r.fail("JOINTS_0 and WEIGHTS_0 come together");
            if (!r.integers(attr("JOINTS_0"), TINYGLTF_TYPE_VEC4, 4, jnt, k) || (k != n && !sameCount("JOINTS_0"))) return false;
            if (!r.floats(attr("WEIGHTS_0"), TINYGLTF_TYPE_VEC4, 4, wts, k) || (k != n && !sameCount("WEIGHTS_0"))) return false;
        }
        // The joint and weight lists are either empty or exactly as long as the vertex list. A mix
        // of skinned and static primitives would break that pairing, so it is refused; the first
        // primitive with vertices decides which kind the mesh is.
        if (!out.data.vertices.empty() && skinned != !out.joints.empty())
            return r.fail("primitive " + std::to_string(pi) + " mixes skinned and static parts");
        if (p.indices >= 0) {
            if (!r.integers(p.indices, TINYGLTF_TYPE_SCALAR, 1, idx, k)) return false;
        } else {
            // Without an index accessor the vertices are used in order, three to a triangle, so
            // plain 0, 1, 2... indices stand in.
            idx.resize(n);
            for (std::size_t i = 0; i < n; ++i) idx[i] = std::uint32_t(i);
        }
        if (idx.size() % 3 != 0) return r.fail("primitive " + std::to_string(pi) + " has a vertex count that is not whole triangles");
        if (out.data.indices.size() + idx.size() > kMaxIndices) return r.fail("more than " + std::to_string(kMaxIndices) + " indices");
        int texture = -1;
        const glm::vec4 base = baseColour(g, p.material, texture);
        // A mesh has one image, and the first textured primitive supplies it. Later primitives
        // contribute only their base colour, through the vertices.
        if (texture >= 0 && out.image < 0) out.image = texture;
        // Moves this primitive's indices behind the vertices already merged: after a first
        // primitive of 24 vertices, index 3 of the second is stored as 27.
        const std::uint32_t offset = std::uint32_t(out.data.vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            Vertex v;
            v.position = glm::vec3(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
            if (!nrm.empty()) {
                const glm::vec3 nn(nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]);
                // A normal of almost no length cannot be normalised without dividing by about
                // zero, so it is replaced by straight up. The threshold applies to the squared
                // length.
                v.normal = glm::dot(nn, nn) > 1e-12f ? glm::normalize(nn) : glm::vec3(0, 1, 0);
            }
            if (!uv.empty()) v.uv = glm::vec2(uv[i * 2], uv[i * 2 + 1]);
            // The material's colour is baked into the vertices, which is what lets primitives with
            // different materials share one mesh. A vertex colour multiplies it.
            v.color = base;
            if (!col.empty()) v.color *= glm::vec4(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]);
            out.data.vertices.push_back(v);
            if (skinned) {
                std::array<std::uint16_t, 4> j{};
                glm::vec4 w(wts[i * 4], wts[i * 4 + 1], wts[i * 4 + 2], wts[i * 4 + 3]);
                w = glm::max(w, glm::vec4(0.0f));
                for (int c = 0; c < 4; ++c) {
                    const std::uint32_t ji = jnt[i * 4 + std::size_t(c)];
                    // Joint numbers are stored in 16 bits; a larger one would be cut down to a
                    // different joint. Whether the joint exists in the skin is checked in convert,
                    // where the node that pairs mesh and skin is known.
                    if (ji > 0xffffu) return r.fail("joint index " + std::to_string(ji) + " is out of range");
                    j[std::size_t(c)] = std::uint16_t(ji);
                }
                // Weights are rescaled to add up to 1: 2, 1, 1, 0 becomes 0.5, 0.25, 0.25, 0. A
                // vertex whose weights are all zero follows its first joint fully.
                const float sum = w.x + w.y + w.z + w.w;
                out.joints.push_back(j);
                out.weights.push_back(sum > 1e-6f ? w / sum : glm::vec4(1, 0, 0, 0));
            }
        }
        for (std::size_t i = 0; i < idx.size(); ++i) {
            // Compared with this primitive's own count before the offset is added; testing the sum
            // against the merged list would let an index reach another primitive's vertices.
            if (idx[i] >= n)
                return r.fail("primitive " + std::to_string(pi) + " index " + std::to_string(idx[i]) + " is past its " +
                              std::to_string(n) + " vertices");
            out.data.indices.push_back(offset + idx[i]);
        }
        // Without normals: the faces' own (the look is faceted anyway).
        if (nrm.empty())
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                // The indices were all checked in the loop above, so this has to stay after it.
                Vertex& a = out.data.vertices[offset + idx[t]];
                const Vertex& b = out.data.vertices[offset + idx[t + 1]];
                const Vertex& c = out.data.vertices[offset + idx[t + 2]];
                // The winding decides the side: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). A
                // triangle without area has a zero cross product and leaves the normal as it was.
                const glm::vec3 f = glm::cross(b.position - a.position, c.position - a.position);
                if (glm::dot(f, f) > 1e-20f) a.normal = glm::normalize(f);
            }
    }
    return true;
}

// Gives a node's transform relative to its parent, from the full matrix if there is one, else from
// translation, rotation and scale, each with its identity value when absent.
glm::mat4 localMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        // glTF and glm both store matrices column by column, so the numbers are copied in order
        // without transposing.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[std::size_t(i)]);
        return m;
    }
    glm::vec3 t(0.0f), s(1.0f);
    glm::quat q(1, 0, 0, 0);
    if (n.translation.size() == 3) t = glm::vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]));
    if (n.scale.size() == 3) s = glm::vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
    if (n.rotation.size() == 4) {
        // glTF writes a quaternion as x, y, z, w while this constructor takes w first. It is
        // normalised afterwards because mat4_cast expects unit length; one that is nearly zero or
        // not finite counts as no rotation.
        q = glm::quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]));
        const float len = glm::length(q);
        q = len > 1e-6f && std::isfinite(len) ? q / len : glm::quat(1, 0, 0, 0);
    }
    // Applied right to left: scale, then rotation, then translation.
    return glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), s);
}

bool finiteMatrix(const glm::mat4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(glm::value_ptr(m)[i])) return false;
    return true;
}

// Builds the engine's model from the parsed one while keeping the file's numbering: meshes, nodes,
// skins and images stay at their glTF indices, so references between them carry over unchanged.
bool convert(const tinygltf::Model& g, Model& out, std::string& error) {
    out.meshes.resize(g.meshes.size());
    for (std::size_t i = 0; i < g.meshes.size(); ++i)
        if (!readMesh(g, i, out.meshes[i], error)) return false;
    // All nodes are made before any is filled, because a child may come later in the list than its
    // parent and has its `parent` set from there.
    out.nodes.resize(g.nodes.size());
    for (std::size_t i = 0; i < g.nodes.size(); ++i) {
        const tinygltf::Node& n = g.nodes[i];
        Model::Node& o = out.nodes[i];
        const std::string where = "node '" + (n.name.empty() ? std::to_string(i) : n.name) + "'";
        o.name = n.name;
        o.local = localMatrix(n);
        // In these returns the assignment happens first and the value after the comma is returned,
        // so the message is set and the result is false.
        if (!finiteMatrix(o.local)) return error = where + ": its transform is not finite", false;
        // The size is cast to int so that a negative index, meaning no mesh, passes the test; an
        // unsigned comparison would turn it into a huge number. The same goes for the skin.
        if (n.mesh >= int(g.meshes.size())) return error = where + ": mesh " + std::to_string(n.mesh) + " does not exist", false;
        if (n.skin >= int(g.skins.size())) return error = where + ": skin " + std::to_string(n.skin) + " does not exist", false;
        o.mesh = n.mesh;
        o.skin = n.skin;
        for (int c : n.children) {
            if (c < 0 || std::size_t(c) >= g.nodes.size()) return error = where + ": child " + std::to_string(c) + " does not exist", false;
            // A parent already set means another node, or an earlier entry in this same list, has
            // claimed the child. With one parent per node, the loop test below is enough to prove
            // the nodes form trees.
            if (out.nodes[std::size_t(c)].parent >= 0 || std::size_t(c) == i)
                return error = where + ": node " + std::to_string(c) + " has two parents", false;
            out.nodes[std::size_t(c)].parent = int(i);
            o.children.push_back(c);
        }
    }
    // Every chain of parents must end: a cycle has no root.
    for (std::size_t i = 0; i < out.nodes.size(); ++i) {
        int p = int(i);
        // A chain without a loop visits each node at most once, so taking more steps than there
        // are nodes means one was visited twice.
        for (std::size_t steps = 0; p >= 0; ++steps) {
            if (steps > out.nodes.size()) return error = "node '" + out.nodes[i].name + "': its parents form a loop", false;
            p = out.nodes[std::size_t(p)].parent;
        }
    }
    // A file that names no default scene uses its first. If that scene does not exist, the else
    // branch makes every node without a parent a root.
    const int scene = g.defaultScene >= 0 ? g.defaultScene : 0;
    if (std::size_t(scene) < g.scenes.size()) {
        for (int n : g.scenes[std::size_t(scene)].nodes)
            if (n >= 0 && std::size_t(n) < out.nodes.size() && out.nodes[std::size_t(n)].parent < 0) out.roots.push_back(n);
    } else {
        for (std::size_t i = 0; i < out.nodes.size(); ++i)
            if (out.nodes[i].parent < 0) out.roots.push_back(int(i));
    }
    for (std::size_t s = 0; s < g.skins.size(); ++s) {
        const tinygltf::Skin& k = g.skins[s];
        Model::Skin skin;
        Reader r{g, error, "skin '" + (k.name.empty() ? std::to_string(s) : k.name) + "'"};
        for (int j : k.joints) {
            if (j < 0 || std::size_t(j) >= g.nodes.size()) return r.fail("joint node " + std::to_string(j) + " does not exist");
            skin.joints.push_back(j);
        }
        // Identity matrices are the glTF default for a skin that gives none. The list has the same
        // length and order as the joints in either case.
        skin.inverseBind.assign(skin.joints.size(), glm::mat4(1.0f));
        if (k.inverseBindMatrices >= 0) {
            std::vector<float> m;
            std::size_t count = 0;
            if (!r.floats(k.inverseBindMatrices, TINYGLTF_TYPE_MAT4, 16, m, count)) return false;
            // Extra matrices are tolerated and ignored; too few would make the loop below read
            // past the array.
            if (count < skin.joints.size()) return r.fail("fewer inverse bind matrices than joints");
            for (std::size_t j = 0; j < skin.joints.size(); ++j)
                skin.inverseBind[j] = glm::make_mat4(&m[j * 16]);
        }
        out.skins.push_back(std::move(skin));
    }
    // Needs both meshes and skins converted. Joint numbers in vertices index the skin's joint
    // list, not the nodes, so with 20 joints the highest valid number is 19. The skin belongs to
    // the node, so a mesh used by several nodes is checked against each one's skin.
    for (std::size_t i = 0; i < out.nodes.size(); ++i) {
        const Model::Node& n = out.nodes[i];
        if (n.mesh < 0 || out.meshes[std::size_t(n.mesh)].joints.empty()) continue;
        if (n.skin < 0) return error = "node '" + n.name + "': its mesh is skinned but the node has no skin", false;
        const std::size_t joints = out.skins[std::size_t(n.skin)].joints.size();
        for (const auto& j : out.meshes[std::size_t(n.mesh)].joints)
            for (std::uint16_t ji : j)
                if (ji >= joints)
                    return error = "node '" + n.name + "': a vertex names joint " + std::to_string(ji) + " of a skin with " +
                                   std::to_string(joints),
                           false;
    }
    for (const tinygltf::Image& im : g.images) {
        Model::Image o;
        // Pixels that are not 8-bit or whose size does not match the dimensions leave an empty
        // image. It is still appended, since skipping it would shift the image indices that the
        // meshes hold.
        if (im.bits == 8 && im.width > 0 && im.height > 0 && im.component >= 1 && im.component <= 4 &&
            im.image.size() == std::size_t(im.width) * std::size_t(im.height) * std::size_t(im.component)) {
            o.width = im.width;
            o.height = im.height;
            o.rgba.resize(std::size_t(im.width) * std::size_t(im.height) * 4);
            for (std::size_t p = 0; p < std::size_t(im.width) * std::size_t(im.height); ++p)
                for (int c = 0; c < 4; ++c) {
                    const int comp = im.component;
                    std::uint8_t v = 255;
                    // One or two components are grey, or grey with alpha, so the first value is
                    // repeated for red, green and blue: the pair (90, 40) becomes (90, 90, 90,
                    // 40). Without an alpha component, alpha stays 255.
                    if (c < 3) v = im.image[p * std::size_t(comp) + std::size_t(comp >= 3 ? c : 0)];
                    else if (comp == 4 || comp == 2) v = im.image[p * std::size_t(comp) + std::size_t(comp - 1)];
                    o.rgba[p * 4 + std::size_t(c)] = v;
                }
        }
        out.images.push_back(std::move(o));
    }
    return true;
}

// Images are decoded only when small enough to draw.
bool loadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
    int w = 0, h = 0, comp = 0;
    // Only the header is read here, so an oversized image is turned away before memory for its
    // pixels is allocated.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &comp) || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) {
        if (err) *err += "image " + std::to_string(index) + " cannot be read or is larger than 4096 pixels a side\n";
        return false;
    }
    // The last argument asks for four channels whatever the file holds. `comp` still receives the
    // file's own count, which is why 4 is written out below.
    unsigned char* data = stbi_load_from_memory(bytes, size, &w, &h, &comp, 4);
    if (!data) {
        if (err) *err += "image " + std::to_string(index) + " cannot be decoded\n";
        return false;
    }
    image->width = w;
    image->height = h;
    image->component = 4;
    image->bits = 8;
    image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image->image.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    // The pixels were copied into the image just above; stb's own buffer has to be released
    // separately.
    stbi_image_free(data);
    return true;
}

// The file callbacks: a model's own files come through DataPaths; in memory nothing is read.
struct Files {
    // Off by default; parseWith sets it for models loaded by path, and the callbacks receive this
    // struct as their user pointer.
    bool allowed = false;
};
// The error_code overload makes an unreadable path count as absent instead of throwing through the
// library.
bool fileExists(const std::string& path, void* user) {
    if (!static_cast<Files*>(user)->allowed) return false;
    std::filesystem::path p;
    std::string e;
    std::error_code ec;
    return DataPaths::resolve(path, p, e) && std::filesystem::is_regular_file(p, ec);
}
// Paths are passed on exactly as written, with no expansion of variables or home directories, so
// DataPaths sees what the model named.
std::string expandPath(const std::string& path, void*) { return path; }
// The refusal, the failed path lookup and the failed read all leave their reason in `e`, so one
// exit below reports all three.
bool readFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    std::filesystem::path p;
    std::string e, text;
    if (!static_cast<Files*>(user)->allowed) e = "a model read from memory names no files";
    else if (DataPaths::resolve(path, p, e) && DataPaths::readFile(p, text, e)) {
        out->assign(text.begin(), text.end());
        return true;
    }
    if (err) *err += path + ": " + e + "\n";
    return false;
}
// tinygltf's callback set includes a writer; this one refuses every call.
bool writeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written\n";
    return false;
}

// Flattens the library's messages, which each end in a newline, for a one-line error: "a\nb\n"
// becomes "a;b". The end is trimmed first so that no semicolon trails.
std::string oneLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    std::replace(s.begin(), s.end(), '\n', ';');
    return s;
}

// Shared by both entry points; `label` only names the model in messages, while `baseDir` is where
// tinygltf looks for the files the model refers to.
std::shared_ptr<const Model> parseWith(const std::string& bytes, const std::string& label, const std::string& baseDir,
                                       bool filesAllowed, std::string& error) {
    Files files{filesAllowed};
    tinygltf::TinyGLTF loader;
    // The callbacks keep a pointer to the local `files`, which therefore has to live as long as
    // the loader is used.
    loader.SetFsCallbacks(tinygltf::FsCallbacks{&fileExists, &expandPath, &readFile, &writeFile, &files});
    loader.SetImageLoader(&loadImage, nullptr);
    tinygltf::Model g;
    std::string err, warn;
    // Binary glTF begins with these four bytes; anything else is tried as JSON text, whatever the
    // file is called.
    const bool binary = bytes.size() >= 4 && bytes.compare(0, 4, "glTF") == 0;
    // Both load functions take the length as an unsigned int, so this has to come before the casts
    // below, which would cut a larger size short.
    if (bytes.size() > 0xffffffffu) return error = label + ": the file is too large", nullptr;
    bool ok = false;
    // An exception thrown while parsing is turned into an ordinary failure, so callers only have
    // to look for a null result.
    try {
        ok = binary ? loader.LoadBinaryFromMemory(&g, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  unsigned(bytes.size()), baseDir)
                    : loader.LoadASCIIFromString(&g, &err, &warn, bytes.data(), unsigned(bytes.size()), baseDir);
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    if (!ok) return error = label + ": " + (err.empty() ? std::string("not a glTF 2.0 model") : oneLine(err)), nullptr;
    // Tests for a prefix: "2.0" and "2.1" pass, "1.0" and an empty version do not.
    if (g.asset.version.rfind("2.", 0) != 0)
        return error = label + ": asset.version is '" + g.asset.version + "', not glTF 2.0", nullptr;
    auto model = std::make_shared<Model>();
    std::string why;
    if (!convert(g, *model, why)) return error = label + ": " + why, nullptr;
    return model;
}

} // namespace

// Reads a model below the data directory. External files are looked up relative to the model: for
// "models/a.gltf" the base is "models", so a buffer "a.bin" is requested as "models/a.bin".
std::shared_ptr<const Model> ModelFile::load(const std::string& relative, std::string& error) {
    std::filesystem::path file;
    std::string text, e;
    if (!DataPaths::resolve(relative, file, e) || !DataPaths::readFile(file, text, e)) return error = relative + ": " + e, nullptr;
    const std::string dir = std::filesystem::path(relative).parent_path().generic_string();
    return parseWith(text, relative, dir, true, error);
}

// Reads a model already in memory. File access is off, so any buffer it needs has to be contained
// in the bytes themselves.
std::shared_ptr<const Model> ModelFile::parse(const std::string& bytes, const std::string& label, std::string& error) {
    return parseWith(bytes, label, "", false, error);
}

} // namespace sl
