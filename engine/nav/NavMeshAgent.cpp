#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavInternal.h"

namespace engine {

using nav_detail::FilterFor;
using nav_detail::FromDt;
using nav_detail::ToDt;

namespace {
constexpr int kMaxCorners = 4;    // the corners a frame's move walks at most
constexpr int kCornerScan = 64;   // the corners the remaining distance adds up at most
constexpr float kAtCorner = 0.01f;  // a corner this close (flat) to the agent is behind it
// How often (in scaled time) an agent searches around itself for a shorter corridor, as Detour's own
// crowd does: walking straight along its corridor, an agent strays from the best one only slowly,
// when a move slid along the mesh's edge. The agents start at different points of the half second
// so that they do not all search in the same frame.
constexpr float kOptimizeEvery = 0.5f;
constexpr int kOptimizePhases = 8;

float NextOptimizePhase() {
  static unsigned made = 0;
  return kOptimizeEvery * static_cast<float>(made++ % kOptimizePhases) / kOptimizePhases;
}
}  // namespace

struct NavMeshAgent::Corridor {
  dtPathCorridor path;
  dtQueryFilter filter;
  const NavMeshData* mesh = nullptr;

  // The corners ahead along the corridor as it stands, found once and kept until the corridor
  // changes: a frame's move, the remaining distance and the walkers' arrival checks all read them.
  float corners[3 * kCornerScan];
  int first = 0;       // corners[first] is the first one ahead
  int count = 0;       // ahead, from `first`
  int moveCount = 0;   // of those, the ones a scan of kMaxCorners would give: what the move walks
  float remaining = 0;
  bool scanned = false;
  uint64_t scannedGeneration = 0;

  Corridor() { path.init(1024); }
  void Changed() { scanned = false; }

  // The straight path to the corridor's end, as dtPathCorridor::findCorners gives it (corners at the
  // agent's feet dropped, nothing after an off-mesh link), for kCornerScan corners and kMaxCorners at
  // once: the straight path's first corners do not depend on how many are asked for. (Only a corner's
  // flags might, where an off-mesh link starts on it; the meshes built here have none.)
  void Scan() {
    if (scanned && scannedGeneration == NavMesh::generation()) return;
    unsigned char flags[kCornerScan];
    dtPolyRef refs[kCornerScan];
    int raw = 0;
    mesh->impl().query->findStraightPath(path.getPos(), path.getTarget(), path.getPath(), path.getPathCount(),
                                         corners, flags, refs, &raw, kCornerScan);
    const float* pos = path.getPos();
    first = 0;
    while (first < raw && !(flags[first] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
           dtVdist2DSqr(&corners[first * 3], pos) <= dtSqr(kAtCorner))
      ++first;
    count = raw - first;
    for (int i = 0; i < count; ++i) {
      if (flags[first + i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) {
        count = i + 1;
        break;
      }
    }
    const int asked = std::min(raw, kMaxCorners);
    moveCount = std::min(asked - std::min(first, asked), count);
    Vec3 at = FromDt(pos);
    remaining = 0;
    for (int i = 0; i < count; ++i) {
      Vec3 c = FromDt(&corners[(first + i) * 3]);
      remaining += Vec3::Distance(at, c);
      at = c;
    }
    scanned = true;
    scannedGeneration = NavMesh::generation();
  }
};

// Registers the settings only; the path, the speed and the place on the mesh are running state and
// stay out.
void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Field("avoidancePriority", &NavMeshAgent::avoidancePriority)
      .Handler("ResetPath", &NavMeshAgent::ResetPath);
}

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<Corridor>()), optimizeIn_(NextOptimizePhase()) {}
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o), speed(o.speed), angularSpeed(o.angularSpeed), acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance), radius(o.radius), height(o.height), baseOffset(o.baseOffset),
      areaMask(o.areaMask), autoBraking(o.autoBraking), updatePosition(o.updatePosition),
      updateRotation(o.updateRotation), isStopped(o.isStopped),
      avoidancePriority(o.avoidancePriority), corridor_(std::make_unique<Corridor>()),
      optimizeIn_(NextOptimizePhase()) {}
NavMeshAgent::~NavMeshAgent() = default;

// The last test matters when no mesh is active: both pointers are then null and would compare
// equal.
bool NavMeshAgent::isOnNavMesh() const { return placed_ && corridor_->mesh == NavMesh::Active() && corridor_->mesh; }

bool NavMeshAgent::Place(Vec3 at) {
  const NavMeshData* mesh = NavMesh::Active();
  placed_ = false;
  hasPath_ = false;
  corridor_->mesh = mesh;
  meshGeneration_ = NavMesh::generation();
  if (!mesh) return false;
  FilterFor(areaMask, corridor_->filter);
  float p[3], ext[3] = {std::max(radius, 2.0f), std::max(height, 4.0f), std::max(radius, 2.0f)}, nearest[3];
  ToDt(at, p);
  dtPolyRef ref = 0;
  dtNavMeshQuery* q = mesh->impl().query;
  if (dtStatusFailed(q->findNearestPoly(p, ext, &corridor_->filter, &ref, nearest)) || !ref) {
    if (!warnedOff_) {
      warnedOff_ = true;
      Log::Warning("NavMeshAgent on '{}' is not close enough to the navigation mesh", gameObject().name);
    }
    return false;
  }
  corridor_->path.reset(ref, nearest);
  corridor_->Changed();
  placed_ = true;
  warnedOff_ = false;
  lastWritten_ = FromDt(nearest) + Vec3{0, baseOffset, 0};
  if (updatePosition) transform().SetPosition(lastWritten_);
  return true;
}

void NavMeshAgent::OnEnable() {
  // Re-placed at the next use: where it stands now may not be where it was switched off.
  placed_ = false;
}

bool NavMeshAgent::Warp(Vec3 position) {
  velocity_ = {0, 0, 0};
  currentSpeed_ = 0;
  return Place(position);
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  velocity_ = {0, 0, 0};
  if (placed_) corridor_->path.reset(corridor_->path.getFirstPoly(), corridor_->path.getPos());
  corridor_->Changed();
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
  if (!isOnNavMesh() || meshGeneration_ != NavMesh::generation() ||
      Vec3::Distance(transform().position(), lastWritten_) > 0.5f) {
    if (!Place(transform().position())) return false;
  }
  const NavMeshData* mesh = corridor_->mesh;
  dtNavMeshQuery* q = mesh->impl().query;
  float t[3], ext[3] = {2, 4, 2}, nearest[3];
  ToDt(target, t);
  dtPolyRef targetRef = 0;
  if (dtStatusFailed(q->findNearestPoly(t, ext, &corridor_->filter, &targetRef, nearest)) || !targetRef) return false;
  static thread_local std::vector<dtPolyRef> polys(1024);
  int n = 0;
  dtStatus st = q->findPath(corridor_->path.getFirstPoly(), targetRef, corridor_->path.getPos(), nearest,
                            &corridor_->filter, polys.data(), &n, static_cast<int>(polys.size()));
  if (dtStatusFailed(st) || n == 0) return false;
  complete_ = polys[n - 1] == targetRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
  float end[3];
  dtVcopy(end, nearest);
  if (!complete_) q->closestPointOnPoly(polys[n - 1], nearest, end, nullptr);
  corridor_->path.setCorridor(end, polys.data(), n);
  corridor_->Changed();
  destination_ = FromDt(end);
  destinationSet_ = true;
  hasPath_ = true;
  return true;
}

// hasPath_ is saved first because Place clears it. If Place fails the path is gone: the next
// Replan finds nothing to restore, and a new SetDestination is needed.
void NavMeshAgent::Replan() {
  Vec3 d = destination_;
  bool had = hasPath_;
  if (!Place(transform().position())) return;
  if (had) SetDestination(d);
}

Vec3 NavMeshAgent::destination() const { return destinationSet_ ? destination_ : transform().position(); }

Vec3 NavMeshAgent::nextPosition() const { return placed_ ? FromDt(corridor_->path.getPos()) : transform().position(); }

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_ || !isOnNavMesh()) return std::numeric_limits<float>::infinity();
  corridor_->Scan();
  return corridor_->remaining;
}

void NavMeshAgent::Update() {
  if (!NavMesh::Active()) return;
  if (!isOnNavMesh() || meshGeneration_ != NavMesh::generation() ||
      (updatePosition && Vec3::Distance(transform().position(), lastWritten_) > 0.5f)) {
    Replan();
    if (!placed_) return;
  }
  float dt = Time::deltaTime();
  if (!(dt > 0) || !hasPath_ || isStopped) {
    velocity_ = {0, 0, 0};
    if (isStopped || !hasPath_) currentSpeed_ = 0;
    return;
  }
  dtNavMeshQuery* q = corridor_->mesh->impl().query;
  corridor_->Scan();
  const int n = corridor_->moveCount;
  const float* corners = &corridor_->corners[corridor_->first * 3];
  Vec3 pos = FromDt(corridor_->path.getPos());
  if (n == 0) {
    velocity_ = {0, 0, 0};
    return;
  }
  float left = corridor_->remaining;
  if (left <= std::max(stoppingDistance, 0.01f)) {
    velocity_ = {0, 0, 0};
    currentSpeed_ = 0;
    return;
  }
  // Speed: toward `speed` at `acceleration`, and down for the end when braking.
  float want = std::max(speed, 0.0f);
  if (autoBraking && acceleration > 0) want = std::min(want, std::sqrt(2 * acceleration * std::max(0.0f, left - stoppingDistance)));
  float accel = acceleration > 0 ? acceleration : 1e9f;
  if (currentSpeed_ < want) currentSpeed_ = std::min(want, currentSpeed_ + accel * dt);
  else currentSpeed_ = std::max(want, currentSpeed_ - accel * dt);
  float step = std::min(currentSpeed_ * dt, left - std::max(stoppingDistance, 0.0f));
  // Walk the corners by `step`.
  Vec3 target = pos;
  float budget = step;
  Vec3 heading{0, 0, 0};
  for (int i = 0; i < n && budget > 0; ++i) {
    Vec3 c = FromDt(&corners[i * 3]);
    Vec3 d = c - target;
    d.y = 0;
    float len = d.Magnitude();
    if (len < 1e-5f) continue;
    if (heading.SqrMagnitude() == 0) heading = d * (1.0f / len);
    if (len >= budget) {
      target = target + d * (budget / len);
      budget = 0;
    } else {
      target = c;
      budget -= len;
    }
  }
  float t[3];
  ToDt(target, t);
  // A successful move leaves the corridor's position at the height of its first polygon, which the
  // re-optimisation keeps: only a move Detour refused leaves a height to look up.
  const bool moved = corridor_->path.movePosition(t, q, &corridor_->filter);
  optimizeIn_ -= dt;
  if (optimizeIn_ <= 0) {
    optimizeIn_ = kOptimizeEvery;
    corridor_->path.optimizePathTopology(corridor_->mesh->impl().LocalQuery(), &corridor_->filter);
  }
  corridor_->Changed();
  Vec3 now = FromDt(corridor_->path.getPos());
  float h = now.y;
  if (!moved && dtStatusSucceed(q->getPolyHeight(corridor_->path.getFirstPoly(), corridor_->path.getPos(), &h)))
    now.y = h;
  velocity_ = (now - pos) * (1.0f / dt);
  if (updatePosition) {
    lastWritten_ = now + Vec3{0, baseOffset, 0};
    transform().SetPosition(lastWritten_);
  }
  if (updateRotation && heading.SqrMagnitude() > 0) {
    Quat want = Quat::LookRotation(heading);
    Quat have = transform().rotation();
    float angle = Quat::Angle(have, want);
    float maxTurn = std::max(angularSpeed, 0.0f) * dt;
    transform().SetRotation(angle <= maxTurn || angle <= 0 ? want : Quat::Slerp(have, want, maxTurn / angle));
  }
}

}  // namespace engine
