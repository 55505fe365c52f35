// An operation that finishes on a later frame (a background scene load, a web request).
#pragma once
#include <memory>

namespace engine {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  float progress = 0;
  bool isDone = false;
  // A held scene load stops at 0.9 until this is true.
  bool allowSceneActivation = true;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
