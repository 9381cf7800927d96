/*
 * Runs a scene's navigation: components register here, a mesh is built or taken from a run-wide
 * cache, and a crowd moves the agents over it. Agents may register before or after the mesh
 * exists: early ones wait in agents_ until buildNavMesh seats them. Each agent's Live record
 * remembers what was last exchanged with the crowd, so a frame passes on only differences between
 * that record and the component. Registered components are held as raw pointers and must be
 * removed before they die.
 */
#include "platform/nav/NavSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavObstacle.h"

namespace sr {
namespace {

// The last mesh built in this run, for the next scene with the same input
// (every hunt level is played on the same map). Main thread only.
struct MeshCache {
    // Means something only while mesh is set; buildNavMesh tests the pointer first.
    std::uint64_t hash = 0;
    std::shared_ptr<nav::NavMesh> mesh;
};
MeshCache& meshCache() {
    static MeshCache cache;
    return cache;
}

// Exact comparison, field by field: a field added to AgentParams must be added here too, or a
// change to it alone never reaches the crowd.
bool sameParams(const nav::AgentParams& a, const nav::AgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.speed == b.speed && a.acceleration == b.acceleration &&
           a.angularSpeed == b.angularSpeed && a.stoppingDistance == b.stoppingDistance &&
           a.avoidance == b.avoidance && a.areaMask == b.areaMask;
}

// Heading in degrees about +Y, with pitch and roll dropped: a forward of (1, 0, 0) gives atan2(1,
// 0) = 90, and +Z gives 0.
float yawOf(const glm::quat& rotation) {
    glm::vec3 f = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
}

// The surface's terrain where its object puts it (moved, never turned).
std::shared_ptr<const HeightField> placedTerrain(const NavMeshSurface& s) {
    glm::vec3 at = s.transform().position();
    if (at == glm::vec3(0.0f) || !s.terrain) return s.terrain;
    // The heightfield is shared and const, so the shift goes on a copy; at the world origin the
    // original serves and nothing is copied.
    auto moved = std::make_shared<HeightField>(*s.terrain);
    moved->origin += at;
    return moved;
}

}  // namespace

NavSystem::~NavSystem() {
    // Components that outlive the scene's systems must not reach back here.
    for (NavAgent* a : agents_) *a->live_ = {};
}

NavSystem& NavSystem::of(SceneObject& object) {
    Scene* scene = object.scene();
    return scene ? scene->system<NavSystem>() : Engine::current().targetScene().system<NavSystem>();
}

// Scenes already using the mesh keep it through their own shared_ptr; only the next build is
// affected.
void NavSystem::clearMeshCache() { meshCache() = {}; }

// [SECTION] the mesh -----------------------------------------------------------------------

void NavSystem::onSceneReady() { ensureMesh(); }

// Called every frame until the crowd is ready, so buildFailed_ keeps a failed build from being
// repeated each time. A missing terrain does not set the flag, which lets one assigned later still
// be picked up.
bool NavSystem::ensureMesh() {
    if (mesh_) return true;
    if (!surface_ || buildFailed_) return false;
    return nav::succeeded(buildNavMesh());
}

nav::Status NavSystem::buildNavMesh() {
    if (!surface_ || !surface_->terrain) return nav::Status::InvalidParam;
    nav::NavBuildInput in;
    in.terrain = placedTerrain(*surface_);
    in.settings = surface_->settings;
    in.volumes.reserve(obstacles_.size());
    for (NavObstacle* o : obstacles_) in.volumes.push_back(o->volume());

    std::uint64_t hash = nav::NavMesh::inputHash(in);
    MeshCache& cache = meshCache();
    if (cache.mesh && cache.hash == hash) {
        mesh_ = cache.mesh;
        reused_ = true;
        Log::write("Navmesh reused");
    } else {
        std::unique_ptr<nav::NavMesh> built;
        nav::Status s = nav::NavMesh::build(in, &built, &stats_);
        if (!nav::succeeded(s)) {
            buildFailed_ = true;
            Log::write(std::string("Navmesh not built: ") + nav::toString(s));
            return s;
        }
        mesh_ = std::move(built);
        cache = {hash, mesh_};
        reused_ = false;
        Log::write(fmt::format("Navmesh built: {} tiles, {} polygons in {:.1f} ms on {} threads", stats_.tiles,
                               stats_.polygons, stats_.milliseconds, stats_.threads));
    }
    // Shared ownership keeps the ground usable after the surface is removed.
    ground_ = in.terrain;
    nav::Status s = crowd_.init(mesh_, surface_->maxAgents, surface_->maxAgentRadius);
    if (!nav::succeeded(s)) {
        Log::write(std::string("Crowd not started: ") + nav::toString(s));
        // Without a crowd the mesh is dropped here, so ensureMesh reports failure; the cache still
        // holds it.
        mesh_.reset();
        buildFailed_ = true;
        return s;
    }
    for (NavAgent* a : agents_) seat(*a);
    return nav::Status::Ok;
}

nav::SampleResult NavSystem::samplePosition(const glm::vec3& point, float maxDistance, nav::AreaMask areaMask) {
    if (!ensureMesh()) {
        nav::SampleResult miss;
        miss.position = point;
        return miss;
    }
    return mesh_->samplePosition(point, maxDistance, areaMask);
}

// [SECTION] registration ---------------------------------------------------------------------

void NavSystem::add(NavMeshSurface& surface) {
    if (surface_ && surface_ != &surface)
        Log::write("A second NavMeshSurface ('" + surface.objectName() + "') is ignored: one per scene");
    if (!surface_) surface_ = &surface;
}

void NavSystem::remove(NavMeshSurface& surface) {
    if (surface_ == &surface) surface_ = nullptr;   // the mesh built from it stays
}

void NavSystem::add(NavObstacle& obstacle) { obstacles_.push_back(&obstacle); }
void NavSystem::remove(NavObstacle& obstacle) { std::erase(obstacles_, &obstacle); }

void NavSystem::add(NavAgent& agent) {
    if (agent.live_->system) return;
    agent.live_->system = this;
    agents_.push_back(&agent);
    if (crowd_.ready()) seat(agent);   // else when the mesh is built
}

void NavSystem::remove(NavAgent& agent) {
    NavAgent::Live& l = *agent.live_;
    if (l.system != this) return;
    // The handle must go back to the crowd before the record is cleared below.
    if (l.handle.valid()) crowd_.removeAgent(l.handle);
    std::erase(agents_, &agent);
    l = {};
}

void NavSystem::seat(NavAgent& agent) {
    NavAgent::Live& l = *agent.live_;
    if (l.handle.valid()) return;
    const Transform& t = agent.transform();
    nav::AgentParams p = agent.params();
    nav::Status s = crowd_.addAgent(t.position(), p, &l.handle);
    if (!nav::succeeded(s)) {
        Log::write("NavAgent on '" + agent.objectName() + "' is not on the navmesh: " + nav::toString(s));
        return;
    }
    l.applied = p;
    l.stoppedApplied = false;
    if (agent.isStopped) {
        crowd_.stop(l.handle);
        l.stoppedApplied = true;
    }
    crowd_.setHeading(l.handle, yawOf(t.rotation()));
    // Recorded as our own write, or applyFields would take the starting position for a move by
    // hand.
    l.written = t.position();
    l.crowdPosition = glm::vec3(std::numeric_limits<float>::quiet_NaN());   // write it at the next update
}

// [SECTION] the frame -----------------------------------------------------------------------------

void NavSystem::applyFields(NavAgent& agent) {
    NavAgent::Live& l = *agent.live_;
    nav::AgentParams p = agent.params();
    // The applied copy changes only on success, so refused parameters are offered again next
    // frame.
    if (!sameParams(p, l.applied) && nav::succeeded(crowd_.setParams(l.handle, p))) l.applied = p;
    if (agent.isStopped != l.stoppedApplied) {
        l.stoppedApplied = agent.isStopped;
        if (agent.isStopped) crowd_.stop(l.handle);
        else crowd_.resume(l.handle);
    }
    // Moved by hand since we last wrote it: the agent goes where the object is.
    if (agent.updatePosition) {
        glm::vec3 at = agent.transform().position();
        if (at != l.written) {
            crowd_.warp(l.handle, at);
            l.written = at;
            // NaN equals nothing, itself included, so writeTransform cannot mistake the agent for
            // one standing still.
            l.crowdPosition = glm::vec3(std::numeric_limits<float>::quiet_NaN());
        }
    }
}

void NavSystem::writeTransform(NavAgent& agent) {
    NavAgent::Live& l = *agent.live_;
    glm::vec3 p = crowd_.position(l.handle);
    if (p == l.crowdPosition) return;   // standing still: nothing to write
    // Kept before the height is adjusted below, because the next comparison is against the crowd's
    // raw position.
    l.crowdPosition = p;
    Transform& t = agent.transform();
    if (agent.updatePosition) {
        if (ground_) p.y = ground_->heightAt(p.x, p.z);   // on the terrain, not the coarser mesh
        p.y += agent.baseOffset;
        assert(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && "agents stand somewhere real");
        t.setPosition(p);
        // Read back rather than copied from p: applyFields compares exactly, and any rounding in
        // setPosition would look like a move by hand.
        l.written = t.position();
    }
    if (agent.updateRotation)
        t.setRotation(glm::angleAxis(glm::radians(crowd_.headingDegrees(l.handle)), glm::vec3(0.0f, 1.0f, 0.0f)));
}

// Two passes around one crowd step: all fields and warps are in before anyone moves, and
// transforms are written from the finished step.
void NavSystem::onUpdate(float dt) {
    if (!crowd_.ready() && !ensureMesh()) return;
    for (NavAgent* a : agents_)
        if (a->live_->handle.valid()) applyFields(*a);
    crowd_.update(dt);
    for (NavAgent* a : agents_)
        if (a->live_->handle.valid()) writeTransform(*a);
}

}  // namespace sr
