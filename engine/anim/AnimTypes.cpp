/*
 * Registers the components Animator, Timeline and MultiAimConstraint under those names when
 * RegisterAnimComponents is called.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/Timeline.h"

namespace engine {

void RegisterAnimComponents() {
  RegisterComponent<Animator>("Animator");
  RegisterComponent<Timeline>("Timeline");
  RegisterComponent<MultiAimConstraint>("MultiAimConstraint");
}

}  // namespace engine
