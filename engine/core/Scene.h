// A loaded scene: its name, build index and root objects in order.
#pragma once
#include <string>
#include <vector>

namespace engine {

class Transform;

class Scene {
 public:
  std::string name;
  int buildIndex = -1;
  int handle = 0;
  bool isLoaded = false;
  // The scene that holds kept-across-loads objects.
  bool keptAcrossLoads = false;
  std::vector<Transform*> roots;
  // While the whole scene is destroyed, destroyed roots stay in `roots` until the pass drops them all at
  // once: erasing each on its own would cost time quadratic in their number.
  bool destroyingAll = false;
};

}  // namespace engine
