#include "run/ShotZone.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/ModelView.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshData.h"

namespace sr::game {
namespace {

constexpr float kChestShare = 0.2f;  ///< heart-lungs starts this far (in half lengths) ahead of the middle

bool isLeg(std::string_view name) { return name.rfind("leg_", 0) == 0; }

struct Extent {
    glm::vec3 middle{0.0f};
    glm::vec3 half{0.0f};
};

Extent extentOf(const render::MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {0.5f * (lo + hi), 0.5f * (hi - lo)};
}

/// Ray parameter of the nearest triangle of `mesh` on origin + t·dir (t > 0), or infinity.
float firstCrossing(const render::MeshData& mesh, const glm::vec3& origin, const glm::vec3& dir) {
    float best = std::numeric_limits<float>::infinity();
    const auto& v = mesh.positions;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = v[mesh.indices[i]], b = v[mesh.indices[i + 1]], c = v[mesh.indices[i + 2]];
        // Möller–Trumbore, both faces: a shot may enter through any side.
        const glm::vec3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
        const float det = glm::dot(e1, p);
        if (std::abs(det) < 1e-12f) continue;
        const float inv = 1.0f / det;
        const glm::vec3 s = origin - a;
        const float u = glm::dot(s, p) * inv;
        if (u < 0.0f || u > 1.0f) continue;
        const glm::vec3 q = glm::cross(s, e1);
        const float w = glm::dot(dir, q) * inv;
        if (w < 0.0f || u + w > 1.0f) continue;
        const float t = glm::dot(e2, q) * inv;
        if (t > 0.0f && t < best) best = t;
    }
    return best;
}

/// Squared distance to the line origin + t·unitDir (world) of the mesh's nearest vertex once placed by
/// `toWorld`, and that vertex in the mesh's own space.
float nearestToLine(const render::MeshData& mesh, const glm::mat4& toWorld, const glm::vec3& origin,
                    const glm::vec3& unitDir, glm::vec3* vertex) {
    float best = std::numeric_limits<float>::infinity();
    for (const glm::vec3& p : mesh.positions) {
        const glm::vec3 d = glm::vec3(toWorld * glm::vec4(p, 1.0f)) - origin;
        const glm::vec3 off = d - glm::dot(d, unitDir) * unitDir;
        const float d2 = glm::dot(off, off);
        if (d2 < best) {
            best = d2;
            *vertex = p;
        }
    }
    return best;
}

}  // namespace

std::string_view zoneName(ShotZone zone) {
    switch (zone) {
        case ShotZone::Head: return "head";
        case ShotZone::HeartLungs: return "heart-lungs";
        case ShotZone::Body: return "body";
        case ShotZone::Leg: return "leg";
    }
    return "body";
}

std::string_view zoneLabel(ShotZone zone) {
    switch (zone) {
        case ShotZone::Head: return "HEAD";
        case ShotZone::HeartLungs: return "HEART";
        case ShotZone::Body: return "BODY";
        case ShotZone::Leg: return "LEG";
    }
    return "BODY";
}

ShotZone bodyZone(glm::vec3 fromMiddle, float bodyHalfLengthMetres) {
    // The heart and lungs sit low in the chest, behind the forelegs.
    if (fromMiddle.z > kChestShare * bodyHalfLengthMetres && fromMiddle.y < 0.0f) return ShotZone::HeartLungs;
    return ShotZone::Body;
}

ShotZone partZone(const render::Model& model, int part, glm::vec3 pointInPart) {
    if (part < 0 || std::size_t(part) >= model.parts.size()) return ShotZone::Body;
    const render::ModelPart& hit = model.parts[std::size_t(part)];
    if (isLeg(hit.name)) return ShotZone::Leg;
    for (int p = part; p >= 0 && std::size_t(p) < model.parts.size(); p = model.parts[std::size_t(p)].parent)
        if (model.parts[std::size_t(p)].name == "head") return ShotZone::Head;
    if (hit.name != "body") return ShotZone::Body;  // neck, tail
    const Extent body = extentOf(hit.mesh);
    return bodyZone(pointInPart - body.middle, body.half.z);
}

std::optional<ShotZone> resolveShotZone(SceneObject& animal, const glm::vec3& point, const glm::vec3& direction) {
    auto* view = animal.getComponent<ModelView>();
    if (!view || !view->model || view->model->parts.empty() || glm::length(direction) < 1e-6f) return std::nullopt;
    // The pose of this instant: nothing may have posed the parts since the clip moved.
    if (auto* animation = animal.getComponent<Animation>()) animation->pose();
    const render::Model& model = *view->model;
    std::vector<glm::mat4> worlds;
    view->partMatrices(worlds);

    // Start the line well before the collider's surface: the model may reach out of the box nowhere, but
    // the entry point must lie outside every part.
    const glm::vec3 unit = glm::normalize(direction);
    const glm::vec3 origin = point - unit * 50.0f;
    int bestPart = -1;
    float bestT = std::numeric_limits<float>::infinity();
    glm::vec3 bestLocal(0.0f);
    const std::size_t count = std::min(model.parts.size(), worlds.size());
    for (std::size_t i = 0; i < count; ++i) {
        // In the part's own space the line stays a line with the same parameter.
        const glm::mat4 toPart = glm::inverse(worlds[i]);
        const glm::vec3 o = glm::vec3(toPart * glm::vec4(origin, 1.0f));
        const glm::vec3 d = glm::vec3(toPart * glm::vec4(unit, 0.0f));
        const float t = firstCrossing(model.parts[i].mesh, o, d);
        if (t < bestT) {
            bestT = t;
            bestPart = static_cast<int>(i);
            bestLocal = o + t * d;
        }
    }
    if (bestPart < 0) {
        // Through the box's air beside the model: the part that came nearest to the line.
        float nearest = std::numeric_limits<float>::infinity();
        for (std::size_t i = 0; i < count; ++i) {
            glm::vec3 vertex(0.0f);
            const float d2 = nearestToLine(model.parts[i].mesh, worlds[i], origin, unit, &vertex);
            if (d2 < nearest) {
                nearest = d2;
                bestPart = static_cast<int>(i);
                bestLocal = vertex;
            }
        }
    }
    if (bestPart < 0) return ShotZone::Body;
    return partZone(model, bestPart, bestLocal);
}

}  // namespace sr::game
