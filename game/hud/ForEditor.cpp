#include "game/hud/ForEditor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/Text.h"

void ForEditor::Reflect(engine::TypeBuilder<ForEditor>& t) { t.Field("LevelNameText", &ForEditor::LevelNameText); }

void ForEditor::Start() {
  engine::GameObject* label = engine::GameObject::Find("name");
  engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (text && scene) text->SetText(scene->name);
}
