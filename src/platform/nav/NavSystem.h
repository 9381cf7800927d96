#pragma once
// NavSystem: a scene's navigation. When the scene is ready it builds the
// navmesh from the scene's NavMeshSurface and NavObstacles (or reuses the
// mesh of an identical earlier build), seats the scene's NavAgents in a
// crowd, and every frame steps the crowd by the frame's scaled time and
// writes the agents' positions (on the terrain's height) and headings to
// their transforms.
//
// [SECTION] One frame (engine step 6, after components' onUpdate)
//   1. fields written on agents since the last frame reach the crowd;
//      transforms moved by hand warp their agents
//   2. the crowd moves (nothing at time scale 0)
//   3. moved agents' transforms are written
//
// [SECTION] Costs
//   The crowd update, plus one transform write per moving agent: measured
//   against a bare DetourCrowd update in bench/nav.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"

namespace sr {

class NavAgent;
class NavMeshSurface;
class NavObstacle;
class SceneObject;

class NavSystem : public SceneSystem {
public:
    ~NavSystem() override;

    void onSceneReady() override;
    void onUpdate(float dt) override;

    /// Builds (or reuses) the mesh from the scene's surface and obstacles now.
    nav::Status buildNavMesh();
    const nav::NavMesh* mesh() const { return mesh_.get(); }
    nav::NavCrowd& crowd() { return crowd_; }
    /// The ground agents stand on (the surface's terrain), or null.
    const HeightField* ground() const { return ground_.get(); }
    nav::SampleResult samplePosition(const glm::vec3& point, float maxDistance, nav::AreaMask areaMask);
    /// How the last mesh came to be: built now (with its stats) or reused.
    bool lastMeshReused() const { return reused_; }
    const nav::NavBuildStats& lastBuildStats() const { return stats_; }

    /// The system of the scene `object` is in (created on first use).
    static NavSystem& of(SceneObject& object);
    /// Forgets the mesh kept for reuse (tests, memory pressure).
    static void clearMeshCache();

    // --- used by the components -------------------------------------------------------
    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    void add(NavMeshSurface& surface);
    void remove(NavMeshSurface& surface);
    void add(NavObstacle& obstacle);
    void remove(NavObstacle& obstacle);

private:
    bool ensureMesh();
    void seat(NavAgent& agent);
    void applyFields(NavAgent& agent);
    void writeTransform(NavAgent& agent);

    NavMeshSurface* surface_ = nullptr;
    std::vector<NavObstacle*> obstacles_;
    std::vector<NavAgent*> agents_;       // registered: seated, or waiting for a mesh
    std::shared_ptr<nav::NavMesh> mesh_;
    std::shared_ptr<const HeightField> ground_;
    nav::NavCrowd crowd_;
    nav::NavBuildStats stats_;
    bool reused_ = false;
    bool buildFailed_ = false;
};

}  // namespace sr
