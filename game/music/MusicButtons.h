// The music panel's close button, which hands over to the active level controller (it closes the
// panel and the chosen song starts), and its reset button, which takes the choice back.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
template <typename T>
class TypeBuilder;
}  // namespace engine

class CloseBtn : public engine::Component {
 public:
  // The latest close button that started.
  inline static engine::Ref<CloseBtn> close;

  engine::Ref<engine::Button> m_YourFirstButton;
  bool _isplayed = false;

  static void Reflect(engine::TypeBuilder<CloseBtn>& t);
  void Start() override;
  void TaskOnClick();
};

class ResetBtn : public engine::Component {
 public:
  engine::Ref<engine::Button> m_YourFirstButton;

  static void Reflect(engine::TypeBuilder<ResetBtn>& t);
  void Start() override;
  void TaskOnClick();
};
