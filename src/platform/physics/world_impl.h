// Private to the physics module: the Bullet objects behind PhysicsWorld and the entries that tie
// them to the scene's colliders, bodies and joints. Included only by the module's .cpp files.
//
// Mapping: a collider on an object below a Rigidbody (nearest ancestor, itself included) is a
// part of that body's shape; a trigger collider and a collider without a body is a Bullet
// collision object of its own that follows its object. A body's Bullet frame is its object's
// position and rotation moved to the centre of mass of its parts.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/physics/round_on_box.h"
#include "platform/scene/component.h"

namespace tr {

class PhysicsSettings;

namespace physics {

inline btVector3 to_bt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 to_vec3(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion to_bt(const glm::quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat to_quat(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
// A Bullet pose from a position and rotation, refused (false) unless every number is finite and
// the rotation has a length to normalise: nothing else may reach the solver.
bool make_pose(const Vec3& position, const glm::quat& rotation, btTransform& out);
// The Bullet pose of a body whose object has world matrix m and rotation r.
bool body_pose(const Mat4& m, const glm::quat& r, const Vec3& com, btTransform& out);
bool is_finite(const btTransform& t);
// An object's placement relative to its parent, as a matrix.
Mat4 local_matrix(const Transform& t);
// The placement of `below` relative to its ancestor `top`: the product of the local placements
// in between, so it stays exactly the same while the two only move together.
Mat4 placement_below(const Transform& below, const Transform& top);

struct BodyEntry;
struct JointEntry;
struct ShapeFields;
enum class ShapeKind : std::uint8_t { box, sphere, capsule };

// A collider's Bullet shape at an object's scale (never degenerate), and its volume.
std::unique_ptr<btCollisionShape> make_shape(ShapeKind kind, const ShapeFields& f,
                                             const Vec3& scale);
float volume(ShapeKind kind, const ShapeFields& f, const Vec3& scale);
// Its smallest width: what it can pass through in one step unless its motion is swept.
float thickness(ShapeKind kind, const ShapeFields& f, const Vec3& scale);
// Gives `shape`, made by make_shape with the same kind and fields, the size it would have at
// `scale`, in place, so whatever holds the shape keeps holding it.
void resize_shape(ShapeKind kind, const ShapeFields& f, const Vec3& scale, btCollisionShape& shape);
// The broadphase group of a layer (layers outside 0-31 have none).
int group_of_layer(int layer);

// What a btCollisionObject's user pointer is.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// The designer-set values a collider's shape is built from (non-finite values read as 0).
struct ShapeFields {
  Vec3 dims{0};  // box: size; sphere: (radius, 0, 0); capsule: (radius, height, direction)
  Vec3 center{0};
  bool trigger = false;
  friend bool operator==(const ShapeFields&, const ShapeFields&) = default;
};

// A collider's shape fields as it holds them, bit for bit: the cheap test for a change.
using RawFields = std::array<std::uint32_t, 8>;

struct ColliderEntry {
  // Read every step (kept together).
  Collider* collider = nullptr;  // null: a free entry, waiting to be reused
  BodyEntry* owner = nullptr;
  std::unique_ptr<btCollisionObject> object;  // triggers and colliders without a body
  ShapeFields fields;
  RawFields raw{};  // what `fields` was read from
  ShapeKind kind = ShapeKind::box;
  bool placed = false;  // false: the next sync finds its body and builds it
  int layer = 0;
  int child = -1;               // index in the owner's compound shape
  std::uint64_t serial = 0;     // registration order; a collider switched on again gets a new one
  Mat4 world{0};                // own object: the object's world matrix it was placed at
  std::uint64_t moved_for = 0;  // own object: the last step it was moved for
  std::uint64_t seen = ~0ull;   // the transform's version when `world` or `relative` was taken

  Vec3 scale{1};
  std::unique_ptr<btCollisionShape> shape;
  Mat4 relative{0};  // part of a body below the body's object: the placement under it
  bool trigger() const { return fields.trigger; }
};

struct BodyEntry {
  // Read every step (kept together).
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  const Transform* parent = nullptr;  // the object's parent when Impl::order was built
  bool in_world = false;
  bool kinematic = false;
  bool shape_dirty = false;  // waits in Impl::dirty for a rebuild
  bool use_gravity = true;
  bool resting = false;  // kinematic, meeting nothing: Bullet's copy of its pose is left as it was
  int layer = 0;
  float mass = 1;
  float drag = -1, angular_drag = -1, damping_step = 0;  // what the damping was set from
  Vec3 com{0};                 // centre of mass from the object's origin, in its rotated frame
  Vec3 scale{1};               // the object's scale the shapes were built at
  Mat4 world{0};               // the object's world matrix as last followed or written
  std::uint64_t seen = ~0ull;  // the transform's version when `world` was taken
  btTransform written = btTransform::getIdentity();  // the pose last taken or given
  std::uint64_t moved_for = 0;  // the last step its Bullet pose or shape changed for

  std::uint64_t serial = 0;
  size_t index = 0;                           // in Impl::bodies
  std::unique_ptr<btCompoundShape> compound;  // several parts, or one on a child object
  std::vector<ColliderEntry*> solids;         // by serial: the compound's children in order
  std::vector<ColliderEntry*> triggers;
  std::vector<JointEntry*> joints;  // constraints built on this body
  Vec3 unit_inertia{0};             // principal inertia for a mass of 1
  int depth = 0;
  bool reported = false;
};

struct JointEntry {
  Joint* joint = nullptr;
  size_t index = 0;  // in Impl::joints
  std::unique_ptr<btTypedConstraint> constraint;
  BodyEntry* a = nullptr;  // what the constraint joins (b null: the world)
  BodyEntry* b = nullptr;
  std::uint64_t a_serial = 0, b_serial = 0;
  Vec3 a_com{0}, b_com{0};
  const Rigidbody* frames_for = nullptr;
  bool frames_ready = false;
  // In A's object frame; in B's object frame (or the world's when there is no B).
  btTransform frame_a = btTransform::getIdentity(), frame_b = btTransform::getIdentity();
  bool reported = false;
};

struct PairKey {
  std::uint64_t a = 0, b = 0;  // a: the trigger (the older one when both are)
  friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

// Entries are never freed while the world lives (only reused), so a pair can hold them and tell
// by the serial whether each collider is still the one it met.
struct TriggerPair {
  PairKey key;
  ColliderEntry* a;
  ColliderEntry* b;
};

// The broadphase's test for a new pair: the layers must collide, and pairs that can never
// matter are kept out (parts of one body or of one plain object, and two solids that are both
// static or kinematic). Everything it reads changes only when an object is put in again.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// The narrowphase's dispatcher. Pairs with a trigger are not tested during the step: Bullet tests
// pairs on the poses the step starts from, and a trigger must report the poses it ends at (where
// game code finds the bodies). They are kept for the trigger pass after the step.
class Dispatcher final : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config);
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  std::uint64_t step = 1;  // the number of the step being run (the coming one between steps)
  // The pairs with a trigger that the last step's broadphase holds. The pair cache is left alone
  // from the step's narrowphase to the trigger pass, so the pointers hold until then.
  std::vector<btBroadphasePair*> trigger_pairs;

 private:
  static void near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                            const btDispatcherInfo& info);
  RoundOnBox::CreateFunc round_on_box_, box_under_round_;
};

}  // namespace physics

struct PhysicsWorld::Impl {
  explicit Impl(Scene& scene);
  ~Impl();

  Scene& scene;
  const PhysicsSettings& settings;
  btDefaultCollisionConfiguration config;
  physics::Dispatcher dispatcher{&config};
  physics::PairFilter pair_filter;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btSphereShape placeholder{0.5f};        // the mass shape of a body without solid parts
  btHashedOverlappingPairCache no_pairs;  // stands in for the broadphase's cache in a removal

  std::vector<std::unique_ptr<physics::ColliderEntry>> colliders;  // free ones are reused
  std::vector<physics::ColliderEntry*> free_colliders;
  std::vector<std::unique_ptr<physics::BodyEntry>> bodies;
  std::vector<std::unique_ptr<physics::JointEntry>> joints;
  std::unordered_map<const Collider*, physics::ColliderEntry*> collider_of;
  std::unordered_map<const Rigidbody*, physics::BodyEntry*> body_of;
  std::unordered_map<const GameObject*, physics::BodyEntry*> body_on;
  std::unordered_map<const Joint*, physics::JointEntry*> joint_of;
  // How many colliders, bodies and joints each object has in the world: a removed object with
  // none (most of a level: meshes, empty parents) is passed over without a look at its components.
  std::unordered_map<const GameObject*, int> parts_on;
  void count_part(const GameObject& g, int change);
  std::vector<physics::BodyEntry*> dirty;  // bodies to rebuild at the next sync, in order
  // The bodies in the world, parents before children.
  std::vector<physics::BodyEntry*> order;
  bool order_dirty = true;
  bool joints_dirty = true;
  // Shapes taken out of use that a body's compound may still hold until that body is rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  // Objects taken out of use, still in Bullet until the next sync removes them in one batch.
  std::vector<std::unique_ptr<btCollisionObject>> leaving;
  std::vector<physics::TriggerPair> overlaps;  // the trigger pairs of the last step, by key
  // Bodies the last step carried beyond the box its broadphase saw them in.
  std::vector<physics::BodyEntry*> strays;
  btManifoldArray trigger_manifolds;  // the trigger pass's scratch list
  std::uint64_t next_serial = 1;
  // The layers whose moved objects the broadphase has not seen at their new boxes (all once a
  // step or a placement moves things, until raycasts looking at them bring them up to date).
  std::uint32_t stale_layers = 0;
  float step_dt = 0.02f;  // the fixed step of the last sync

  // physics_world.cpp: registration and the step.
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void add_body(Rigidbody& rb);
  void remove_body(Rigidbody& rb);
  void add_joint(Joint& j);
  void remove_joint(Joint& j);
  void step(float dt);

  // world_removal.cpp: objects leave Bullet in batches.
  void leave(std::unique_ptr<btCollisionObject> object);
  void remove_now(const std::vector<btCollisionObject*>& objects);
  void flush_leaving();

  // world_sync.cpp: game-side changes into the world, and simulated poses back.
  void sync(float dt);
  void build_order();
  void sync_bodies(float dt);
  void sync_colliders();
  void follow(physics::BodyEntry& b);
  // Lets kinematic bodies that nothing can meet rest, and wakes those a simulated body needs.
  void settle_kinematic();
  void apply_pushes(float dt);
  void write_back();
  void note_if_strayed(physics::BodyEntry& b);

  // world_shapes.cpp: building colliders and bodies.
  void place(physics::ColliderEntry& e);
  void unplace(physics::ColliderEntry& e);
  void resize(physics::ColliderEntry& e, const Vec3& scale);
  void rebuild(physics::BodyEntry& b);
  void mark_dirty(physics::BodyEntry& b);
  void set_damping(physics::BodyEntry& b, float dt);
  void set_gravity(physics::BodyEntry& b);
  void set_sleeping_thresholds(physics::BodyEntry& b);
  void set_layer(btCollisionObject& object, int layer, bool collides);
  physics::BodyEntry* find_owner(GameObject& object) const;
  physics::ShapeFields read_fields(const physics::ColliderEntry& e) const;
  physics::RawFields raw_fields(const physics::ColliderEntry& e) const;
  void wake_around(const btCollisionObject& object);

  // world_joints.cpp
  void sync_joints();
  void compute_frames(physics::JointEntry& j);
  void drop_constraint(physics::JointEntry& j);

  // world_triggers.cpp: after the step, the pairs with a trigger tested afresh on the poses it
  // ended at, then the events.
  std::vector<physics::TriggerPair> find_trigger_overlaps();
  void deliver_trigger_events(std::vector<physics::TriggerPair> now);
  bool moved_this_step(const btCollisionObject& object) const;
  void add_overlaps(btBroadphasePair& pair, std::vector<physics::TriggerPair>& now);
  // The triggers the bodies carried beyond their broadphase boxes have reached.
  void test_strays(std::vector<physics::TriggerPair>& now);
  physics::ColliderEntry* collider_at(const btCollisionObject* object, int child) const;
  static bool alive(std::uint64_t serial, const physics::ColliderEntry* e);

  // raycast.cpp
  std::optional<RaycastHit> raycast(const Ray& ray, float max_distance, LayerMask mask);
  void refresh_boxes(LayerMask mask);
};

}  // namespace tr
