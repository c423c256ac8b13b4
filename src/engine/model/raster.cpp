/*
 * Turns a posed model into an RGBA picture on the CPU. Render projects each part's vertices to
 * sample coordinates, lights them and feeds triangles to a Raster, whose parallel arrays hold
 * inverse depth, id, colour, shadow and ink per sample. Fill and Shade both walk a triangle
 * through Scan. Ink reads the finished depths and ids, so it has to follow the last Fill, and
 * Resolve then blends the layers and averages them down to pixels.
 */
#include "engine/model/raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine::model {

namespace {

constexpr float kPi = 3.14159265358979f;

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line a-b the
// point lies. With a (0,0), b (4,0) and p (0,3) it is 4 * 3 - 0 = 12, and swapping a and b gives
// -12.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Both vectors must have unit length. The wrap moves the point where light ends past the right
// angle: at 0.35, a surface side-on to the light still gets 0.35 / 1.35, about 0.26, and the key
// light reaches zero at a facing of -0.35. The result is opaque whatever the albedo's alpha.
Color Lit(Color albedo, glm::vec3 normal, const Light& light, glm::vec3 toLight) {
    float facing = glm::dot(normal, toLight);
    float diffuse = std::max(0.f, (facing + light.wrap) / (1 + light.wrap));
    // A little cool light from below right keeps the shadow side from going flat.
    float fill = std::max(0.f, glm::dot(normal, glm::normalize(glm::vec3(0.6f, -0.35f, 0.5f)))) * 0.12f;
    auto channel = [&](float a, float k, float amb) { return std::min(1.f, a * (amb + k * diffuse + fill)); };
    return {channel(albedo.r, light.key.r, light.ambient.r), channel(albedo.g, light.key.g, light.ambient.g),
            channel(albedo.b, light.key.b, light.ambient.b), 1};
}

}  // namespace

std::array<std::uint8_t, 4> Picture::At(int x, int y) const {
    std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Inverse depth 0 stands for infinitely far, so the first triangle in front of the eye wins any
// sample; id 0 means nothing is drawn there.
Raster::Raster(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
    std::size_t n = static_cast<std::size_t>(width_) * height_;
    inverseDepth_.assign(n, 0);
    ids_.assign(n, 0);
    colors_.assign(n, Color{0, 0, 0, 0});
    shadow_.assign(n, 0);
    ink_.assign(n, 0);
}

template <class Visit>
void Raster::Scan(const Corner (&c)[3], Visit visit) {
    float area = Edge(c[0].at, c[1].at, c[2].at);
    // A triangle seen edge-on covers nothing, and its area is a divisor below.
    if (std::abs(area) < 1e-8f) return;
    float sign = area > 0 ? 1.f : -1.f;
    // The box is cut to the grid, which keeps each index passed to the visitor inside the arrays
    // even when corners lie off the picture.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({c[0].at.x, c[1].at.x, c[2].at.x}))));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({c[0].at.x, c[1].at.x, c[2].at.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({c[0].at.y, c[1].at.y, c[2].at.y}))));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({c[0].at.y, c[1].at.y, c[2].at.y}))));
    float inv = 1 / std::abs(area);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Each weight comes from the edge opposite its corner. Multiplying by the sign makes
            // the weights positive inside for either winding, and dividing by the area makes them
            // add up to 1.
            float w0 = Edge(c[1].at, c[2].at, p) * sign, w1 = Edge(c[2].at, c[0].at, p) * sign,
                  w2 = Edge(c[0].at, c[1].at, p) * sign;
            // A sample exactly on an edge counts as inside, so two triangles sharing that edge
            // leave no gap but may both visit it.
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            visit(Index(x, y), w0 * inv, w1 * inv, w2 * inv);
        }
}

void Raster::Fill(const Corner (&c)[3], int id) {
    float i0 = 1 / c[0].depth, i1 = 1 / c[1].depth, i2 = 1 / c[2].depth;
    Scan(c, [&](std::size_t at, float b0, float b1, float b2) {
        // Halfway between depths 2 and 4 this gives 0.375, a depth of about 2.67 and not 3, as
        // perspective requires. Colours are blended by the plain screen weights. Corner depths
        // must not be zero.
        float inv = b0 * i0 + b1 * i1 + b2 * i2;
        // On equal depth the triangle drawn first keeps the sample.
        if (inv <= inverseDepth_[at]) return;
        inverseDepth_[at] = inv;
        ids_[at] = id;
        colors_[at] = {b0 * c[0].color.r + b1 * c[1].color.r + b2 * c[2].color.r,
                       b0 * c[0].color.g + b1 * c[1].color.g + b2 * c[2].color.g,
                       b0 * c[0].color.b + b1 * c[1].color.b + b2 * c[2].color.b, 1};
    });
}

void Raster::Shade(const Corner (&c)[3]) {
    Scan(c, [&](std::size_t at, float b0, float b1, float b2) {
        float a = b0 * c[0].color.a + b1 * c[1].color.a + b2 * c[2].color.a;
        // Taking the maximum rather than a sum keeps a sample on the shared edge of two triangles
        // from turning darker than its neighbours.
        shadow_[at] = std::max(shadow_[at], a);
    });
}

void Raster::Ink(float halfWidth, Color ink, float depthStep) {
    // Set before the early return because Resolve also paints the shadow in this colour, even when
    // no line is wanted.
    inkColor_ = ink;
    if (halfWidth <= 0) return;
    // Seeds: drawn samples on the edge of what they belong to, next to nothing or to something further off.
    constexpr int kFar = std::numeric_limits<int>::max() / 4;
    // The starting value is a quarter of the largest int, so adding a step cost to it cannot
    // overflow.
    std::vector<int> distance(ids_.size(), kFar);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            std::size_t at = Index(x, y);
            if (!ids_[at]) continue;
            float depth = 1 / inverseDepth_[at];
            bool edge = false;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4 && !edge; ++k) {
                int nx = x + dx[k], ny = y + dy[k];
                // The picture's border is no edge: a model cut off by it gets no line there.
                if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                std::size_t n = Index(nx, ny);
                // The id test comes first because an empty neighbour has inverse depth 0. The
                // difference is signed, so only the nearer side of a step becomes a seed.
                edge = !ids_[n] || 1 / inverseDepth_[n] - depth > depthStep;
            }
            if (edge) distance[at] = 0;
        }
    // Chamfer distances (3 straight, 4 diagonal) in two sweeps: near enough to round for a line this thin.
    auto relax = [&](int x, int y, int nx, int ny, int cost) {
        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) return;
        int& d = distance[Index(x, y)];
        d = std::min(d, distance[Index(nx, ny)] + cost);
    };
    // The first sweep reads only neighbours it has already passed, to the left and in the row
    // above; the second runs backwards to bring in distances from the right and below. Either
    // sweep alone would spread the line to one side only.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            relax(x, y, x - 1, y, 3);
            relax(x, y, x - 1, y - 1, 4);
            relax(x, y, x, y - 1, 3);
            relax(x, y, x + 1, y - 1, 4);
        }
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = width_ - 1; x >= 0; --x) {
            relax(x, y, x + 1, y, 3);
            relax(x, y, x + 1, y + 1, 4);
            relax(x, y, x, y + 1, 3);
            relax(x, y, x - 1, y + 1, 4);
        }
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        // Dividing by the straight cost of 3 gives samples. With a half width of 1.6, distances of
        // 0 and 1 get full ink, 2 gets 0.1 for a soft rim, and beyond 2.1 there is none.
        float d = static_cast<float>(distance[i]) / 3.f;
        ink_[i] = std::clamp(halfWidth + 0.5f - d, 0.f, 1.f) * ink.a;
    }
}

// Samples left over when the grid is not a multiple of the factor are dropped; Render sizes its
// grid so that none are.
Picture Raster::Resolve(int factor) const {
    factor = std::max(1, factor);
    Picture out;
    out.width = width_ / factor;
    out.height = height_ / factor;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    const float samples = static_cast<float>(factor * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx) {
                    std::size_t at = Index(x * factor + sx, y * factor + sy);
                    float ia = ink_[at];
                    float cr, cg, cb, ca;
                    if (ids_[at]) {
                        cr = colors_[at].r, cg = colors_[at].g, cb = colors_[at].b, ca = 1;
                    } else {
                        // Only the alpha of the shadow was stored, so its colour is the ink's.
                        cr = inkColor_.r, cg = inkColor_.g, cb = inkColor_.b, ca = shadow_[at];
                    }
                    // The ink lies over whatever is there.
                    float oa = ia + ca * (1 - ia);
                    r += inkColor_.r * ia + cr * ca * (1 - ia);
                    g += inkColor_.g * ia + cg * ca * (1 - ia);
                    b += inkColor_.b * ia + cb * ca * (1 - ia);
                    a += oa;
                }
            std::size_t o = (static_cast<std::size_t>(y) * out.width + x) * 4;
            // Dividing by the summed alpha, not the sample count, gives straight colour without
            // darkening at the rim. One opaque red sample of four yields full red with alpha 64.
            // Where nothing was drawn the pixel stays zero and 0 / 0 is avoided.
            if (a > 0) {
                out.rgba[o] = Byte(r / a);
                out.rgba[o + 1] = Byte(g / a);
                out.rgba[o + 2] = Byte(b / a);
            }
            out.rgba[o + 3] = Byte(a / samples);
        }
    return out;
}

Camera ModelCamera(const Model& model, const std::string& cameraName) {
    auto it = model.cameras.find(cameraName);
    CameraRig rig = it != model.cameras.end() ? it->second : CameraRig{};
    return Frame(rig, model.frameCentre, model.frameRadius);
}

Picture Render(const Model& model, const Pose& pose, const Camera& camera, const RenderOptions& options) {
    const int ss = std::max(1, options.supersample);
    const int width = std::max(1, options.width), height = std::max(1, options.height);
    Raster raster(width * ss, height * ss);
    const float sw = static_cast<float>(width * ss), sh = static_cast<float>(height * ss);
    const glm::mat4 view = camera.View();
    const glm::mat4 projection = camera.Projection(static_cast<float>(width) / static_cast<float>(height));
    const glm::vec3 toLight = glm::normalize(options.light.direction);

    struct Projected {
        glm::vec3 eye;  // camera space
        glm::vec2 at;   // samples
        bool ok;
    };
    auto project = [&](glm::vec3 eye) {
        glm::vec4 clip = projection * glm::vec4(eye, 1);
        // Nothing of a framed model comes near the eye; a corner behind it drops its triangle.
        if (clip.w < camera.nearPlane * 0.5f) return Projected{eye, {}, false};
        // Clip y points up and sample y down, hence the subtraction: y / w = 1 lands on row 0 and
        // -1 on the bottom edge.
        return Projected{
            eye, {(clip.x / clip.w * 0.5f + 0.5f) * sw, (0.5f - clip.y / clip.w * 0.5f) * sh}, true};
    };

    // The soft shadow on the ground, a fan that fades to nothing at its rim.
    if (model.shadow.x > 0 && model.shadow.y > 0 && options.shadow.a > 0) {
        constexpr int kRim = 28;
        Projected centre = project(glm::vec3(view * glm::vec4(0, 0, 0, 1)));
        std::vector<Projected> rim;
        // The rim's first point is repeated at the end, so the last wedge can use k + 1 to close
        // the fan.
        for (int k = 0; k <= kRim; ++k) {
            float phi = 2 * kPi * static_cast<float>(k) / kRim;
            glm::vec4 p(std::cos(phi) * model.shadow.x, 0, std::sin(phi) * model.shadow.y, 1);
            rim.push_back(project(glm::vec3(view * p)));
        }
        for (int k = 0; k < kRim; ++k) {
            if (!centre.ok || !rim[k].ok || !rim[k + 1].ok) continue;
            Raster::Corner c[3] = {{centre.at, 1, options.shadow},
                                   {rim[k].at, 1, options.shadow.WithAlpha(0)},
                                   {rim[k + 1].at, 1, options.shadow.WithAlpha(0)}};
            raster.Shade(c);
        }
    }

    const std::vector<glm::mat4> matrices = PartMatrices(model, pose);
    std::vector<Projected> corners;
    std::vector<Color> shades;
    for (std::size_t i = 0; i < model.parts.size(); ++i) {
        const Part& part = model.parts[i];
        const Mesh& mesh = part.mesh;
        if (mesh.indices.empty()) continue;
        const glm::mat4 toEye = view * matrices[i];
        // The inverse transpose keeps normals at right angles to the surface under uneven scaling.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toEye)));
        // A negative determinant means the part is mirrored, which reverses the winding of its
        // triangles on the screen.
        const bool flipped = glm::determinant(glm::mat3(toEye)) < 0;
        corners.clear();
        shades.clear();
        for (const auto& v : mesh.vertices) {
            corners.push_back(project(glm::vec3(toEye * glm::vec4(v.position, 1))));
            if (part.smooth && !part.unlit)
                shades.push_back(
                    Lit(v.color, glm::normalize(normalMatrix * v.normal), options.light, toLight));
        }
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const Projected& a = corners[mesh.indices[t]];
            const Projected& b = corners[mesh.indices[t + 1]];
            const Projected& c = corners[mesh.indices[t + 2]];
            if (!a.ok || !b.ok || !c.ok) continue;
            // Counter-clockwise on the screen (y up) faces the eye; the samples' y runs down.
            float area = -Edge(a.at, b.at, c.at);
            // Drops triangles facing away and those with no area, with the test turned round for
            // mirrored parts.
            if (flipped ? area >= 0 : area <= 0) continue;
            Color ca, cb, cc;
            const MeshVertex& va = mesh.vertices[mesh.indices[t]];
            if (part.unlit) {
                ca = cb = cc = va.color;
            } else if (part.smooth) {
                ca = shades[mesh.indices[t]], cb = shades[mesh.indices[t + 1]],
                cc = shades[mesh.indices[t + 2]];
            } else {
                // A flat face takes its normal from its corners in camera space and its colour
                // from the first vertex alone. Mirroring reverses the cross product, so it is
                // turned back.
                glm::vec3 n = glm::cross(b.eye - a.eye, c.eye - a.eye);
                if (flipped) n = -n;
                float len = glm::length(n);
                ca = cb = cc = Lit(va.color, len > 0 ? n / len : glm::vec3(0, 0, 1), options.light, toLight);
            }
            // The camera looks along negative z, so the sign is changed to get a positive
            // distance.
            Raster::Corner tri[3] = {{a.at, -a.eye.z, ca}, {b.at, -b.eye.z, cb}, {c.at, -c.eye.z, cc}};
            raster.Fill(tri, static_cast<int>(i) + 1);
        }
    }
    // Ink where one thing stands clearly in front of another: a fifth of the framing radius.
    raster.Ink(options.outline * static_cast<float>(ss) * 0.5f, options.ink, model.frameRadius * 0.2f);
    return raster.Resolve(ss);
}

}  // namespace engine::model
