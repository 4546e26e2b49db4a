/*
 * Generates vertex and index data for the built-in shapes and for terrain grids. Flat faces go
 * through quad() and disc(), round surfaces through lathe(), which sweeps a profile around the y
 * axis. The helpers append to the mesh and offset their indices by the vertices already there, so
 * one shape can combine several. Minimum segment and ring counts are enforced by the public shape
 * functions, not by the helpers.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Corners run counter-clockwise seen from the side n points to. The four vertices are not shared
// with other faces, which keeps edges sharp and gives each face its own texture square.
void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    const auto base = std::uint32_t(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}, glm::vec4(1)});
    m.vertices.push_back({b, n, {1, 0}, glm::vec4(1)});
    m.vertices.push_back({c, n, {1, 1}, glm::vec4(1)});
    m.vertices.push_back({d, n, {0, 1}, glm::vec4(1)});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A surface of revolution around y from a profile of (radius, y) rings.
void lathe(MeshData& m, const std::vector<glm::vec2>& profile, int segments, bool roundNormals) {
    // The profile needs at least two points, since v divides by size - 1.
    const auto base = std::uint32_t(m.vertices.size());
    for (std::size_t r = 0; r < profile.size(); ++r) {
        // One vertex more than there are segments: the last repeats the first position with u = 1,
        // so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * float(s) / float(segments);
            const glm::vec3 p(profile[r].x * std::sin(a), profile[r].y, profile[r].x * std::cos(a));
            // Using the position as the normal is exact only for a sphere centred on the origin;
            // capsule() corrects its normals afterwards. Otherwise the normal points straight out
            // from the axis.
            glm::vec3 n = roundNormals ? p : glm::vec3(std::sin(a), 0, std::cos(a));
            // A point at the origin has no direction, and normalising it would give NaN.
            if (glm::length(n) < 1e-6f) n = glm::vec3(0, profile[r].y >= 0 ? 1.0f : -1.0f, 0);
            m.vertices.push_back({p, glm::normalize(n), {float(s) / float(segments), float(r) / float(profile.size() - 1)},
                                  glm::vec4(1)});
        }
    }
    const std::uint32_t stride = std::uint32_t(segments + 1);
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            // i0 and i1 are neighbours on one ring, i2 and i3 the points after them on the next
            // ring in the profile. The two triangles share the edge from i1 to i2.
            const std::uint32_t i0 = base + r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            for (std::uint32_t i : {i0, i2, i1, i1, i2, i3}) m.indices.push_back(i);
        }
}

void disc(MeshData& m, float y, float radius, int segments, float normalY) {
    const auto centre = std::uint32_t(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f}, glm::vec4(1)});
    // The rim repeats its first point at the end, so the fan closes without wrapping indices. With
    // 3 segments the rim is centre + 1 to centre + 4, and the last triangle uses + 3 and + 4.
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * float(s) / float(segments);
        m.vertices.push_back({{radius * std::sin(a), y, radius * std::cos(a)},
                              {0, normalY, 0},
                              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)},
                              glm::vec4(1)});
    }
    for (int s = 0; s < segments; ++s) {
        m.indices.push_back(centre);
        m.indices.push_back(centre + 1 + std::uint32_t(s));
        m.indices.push_back(centre + 2 + std::uint32_t(s));
    }
}

} // namespace

MeshData MeshBuilder::box() {
    MeshData m;
    const float h = 0.5f;
    quad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    quad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    quad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    quad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    quad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    quad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

// The profile is a half circle from the bottom pole to the top. With 2 rings it is (0, -0.5),
// (0.5, 0), (0, 0.5); fewer would leave no width in the middle.
MeshData MeshBuilder::sphere(int segments, int rings) {
    MeshData m;
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float a = kPi * float(r) / float(rings);
        profile.push_back({0.5f * std::sin(a), -0.5f * std::cos(a)});
    }
    lathe(m, profile, segments, true);
    return m;
}

MeshData MeshBuilder::capsule(float radius, float height, int segments, int rings) {
    MeshData m;
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    radius = std::max(0.001f, radius);
    // Half the length of the straight side. Radius 0.5 and height 2 give 0.5; a height below the
    // diameter gives 0, so the result is a full sphere, taller than requested.
    const float half = std::max(0.0f, height * 0.5f - radius);
    // Lower cap, then upper cap; the rings at +-half join them with the straight side.
    std::vector<glm::vec2> lower, upper;
    // Each cap gets half the rings, rounded down, so 5 rings build the same shape as 4. The lower
    // cap runs from pole to rim and the upper from rim to pole, which keeps the joined profile
    // rising.
    for (int r = 0; r <= rings / 2; ++r) {
        const float a = 0.5f * kPi * float(r) / float(rings / 2);
        lower.push_back({radius * std::sin(a), -half - radius * std::cos(a)});
        upper.push_back({radius * std::cos(a), half + radius * std::sin(a)});
    }
    std::vector<glm::vec2> profile = lower;
    profile.insert(profile.end(), upper.begin(), upper.end());
    // Round normals relative to each cap's centre.
    const auto base = std::uint32_t(m.vertices.size());
    lathe(m, profile, segments, true);
    for (std::size_t i = base; i < m.vertices.size(); ++i) {
        Vertex& v = m.vertices[i];
        // The sign of y tells the caps apart. At the rims the offset from the cap's centre is
        // horizontal, so shading runs smoothly into the straight side.
        const float cy = v.position.y > 0 ? half : -half;
        const glm::vec3 n = v.position - glm::vec3(0, cy, 0);
        if (glm::length(n) > 1e-6f) v.normal = glm::normalize(n);
    }
    return m;
}

MeshData MeshBuilder::cylinder(int segments) {
    MeshData m;
    segments = std::max(3, segments);
    // The side is one band from y = -1 to 1 with outward normals. The discs add their own rim
    // vertices, because the edge needs a vertical normal as well.
    lathe(m, {{0.5f, -1.0f}, {0.5f, 1.0f}}, segments, false);
    disc(m, 1.0f, 0.5f, segments, 1.0f);
    disc(m, -1.0f, 0.5f, segments, -1.0f);
    return m;
}

MeshData MeshBuilder::plane() {
    MeshData m;
    quad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    // Replaces the corner coordinates from quad() so that u follows x and v follows z: -5 maps to
    // 0 and 5 to 1.
    for (Vertex& v : m.vertices) v.uv = glm::vec2(v.position.x, v.position.z) * 0.1f + 0.5f;
    return m;
}

// An unknown name returns false and leaves `out` untouched.
bool MeshBuilder::primitive(const std::string& name, MeshData& out) {
    if (name == "box") out = box();
    else if (name == "sphere") out = sphere();
    else if (name == "capsule") out = capsule();
    else if (name == "cylinder") out = cylinder();
    else if (name == "plane") out = plane();
    else return false;
    return true;
}

MeshData MeshBuilder::heightField(const std::vector<float>& heights, int res, glm::vec3 size,
                                  const std::vector<glm::vec4>& weights) {
    MeshData m;
    // Too few samples give an empty mesh; res below 2 would also divide by zero in the spacing.
    // Extra samples are ignored.
    if (res < 2 || heights.size() < std::size_t(res) * std::size_t(res)) return m;
    const float dx = size.x / float(res - 1), dz = size.z / float(res - 1);
    // Coordinates are clamped so that normals at the border can ask for neighbours outside the
    // grid and get the border sample. NaN and infinite heights become 0.
    auto h = [&](int x, int z) {
        x = std::clamp(x, 0, res - 1);
        z = std::clamp(z, 0, res - 1);
        const float v = heights[std::size_t(z) * std::size_t(res) + std::size_t(x)];
        return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) * size.y : 0.0f;
    };
    m.vertices.reserve(std::size_t(res) * std::size_t(res));
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            Vertex v;
            v.position = {float(x) * dx, h(x, z), float(z) * dz};
            // The slope comes from the neighbours on either side. Ground rising 1 per unit along x
            // gives (-1, 1, 0) before normalising, leaning away from the climb.
            v.normal = glm::normalize(glm::vec3((h(x - 1, z) - h(x + 1, z)) / (2 * dx), 1.0f,
                                                (h(x, z - 1) - h(x, z + 1)) / (2 * dz)));
            v.uv = {v.position.x * 0.25f, v.position.z * 0.25f};
            const std::size_t i = std::size_t(z) * std::size_t(res) + std::size_t(x);
            // Vertices without a weight entry get full weight in the first channel, so an empty
            // list is valid.
            v.color = i < weights.size() ? weights[i] : glm::vec4(1, 0, 0, 0);
            m.vertices.push_back(v);
        }
    for (int z = 0; z + 1 < res; ++z)
        for (int x = 0; x + 1 < res; ++x) {
            // For res = 3, the cell at x = 1, z = 1 uses vertices 4, 5, 7 and 8. The loops stop
            // one short of the edge because each cell reaches to the next row and column.
            const std::uint32_t i0 = std::uint32_t(z * res + x), i1 = i0 + 1, i2 = i0 + std::uint32_t(res), i3 = i2 + 1;
            for (std::uint32_t i : {i0, i2, i1, i1, i2, i3}) m.indices.push_back(i);
        }
    return m;
}

} // namespace sl
