// A walker on the active navigation mesh: it follows a Detour path corridor toward its
// destination at `speed` in scaled time (none at time scale 0), turning toward where it goes, and
// stays on the mesh. Moving its transform from outside (a warp, a respawn) is seen on the next
// frame: the agent takes its place on the mesh there and plans again.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float angularSpeed = 120;  // degrees per second
  float acceleration = 8;    // m/s²; speeds up and slows down at most this fast
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;  // the object stands this far above the mesh
  int areaMask = kAllAreas;
  bool autoBraking = true;  // slows down for the last corner instead of running past it
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;
  // 0 (most important) to 99. Kept for scene data and game rules; agents do not avoid each other here.
  int avoidancePriority = 50;

  static void Reflect(TypeBuilder<NavMeshAgent>& t);

  NavMeshAgent();
  NavMeshAgent(const NavMeshAgent& o);
  ~NavMeshAgent() override;

  // Plans a path to the nearest mesh point to `target`; false (destination unchanged) when the
  // agent or the target is off the mesh.
  bool SetDestination(Vec3 target);
  // Where the agent stands until a destination is set.
  Vec3 destination() const;
  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return false; }  // paths are planned inside SetDestination
  bool isPathComplete() const { return complete_; }
  // Along the path's corners; infinity without a path.
  float remainingDistance() const;
  Vec3 velocity() const { return velocity_; }
  Vec3 nextPosition() const;
  bool isOnNavMesh() const;
  // Moves the agent to the mesh point nearest `position`, dropping its path.
  bool Warp(Vec3 position);
  void ResetPath();

  void OnEnable() override;
  void Update() override;

  struct Corridor;

 private:
  bool Place(Vec3 at);
  void Replan();
  std::unique_ptr<Corridor> corridor_;
  Vec3 destination_;
  Vec3 velocity_;
  Vec3 lastWritten_;
  uint64_t meshGeneration_ = 0;
  bool placed_ = false, hasPath_ = false, destinationSet_ = false, complete_ = false, warnedOff_ = false;
  float currentSpeed_ = 0;
  float optimizeIn_ = 0;  // scaled seconds to the next search for a shorter corridor
};

}  // namespace engine
