/*
 * Passes a component's requests on to its GameObject or to the current engine. Routines and
 * delayed calls are registered with the component as owner, which lets the engine end them
 * together with it. These calls need a current engine, and those that ask the object need the
 * component to be attached. SetEnabled needs neither: it stores the flag and notifies only when
 * there is someone to tell.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Templates and unattached components just keep the flag; it is read when their copy or object
  // is activated.
  if (gameObject_ && !gameObject_->isTemplate() && Engine::HasCurrent())
    Engine::Current().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy() && !destroyed_; }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::SendMessage(std::string_view handler, const Arg& arg) { gameObject_->SendMessage(handler, arg); }

RoutineHandle Component::StartCoroutine(Routine routine) { return Engine::Current().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutines(this); }

void Component::Invoke(std::string_view handler, float delay) {
  std::string name(handler);
  // The name is copied because the caller's view may be gone when the call fires. The handler is
  // looked up only then. Capturing this is enough, since the engine checks the owner's life token
  // before calling.
  Engine::Current().AddInvoke(this, name, [this, name] {
    if (const HandlerInfo* h = typeInfo().FindHandler(name)) h->call(*this, {});
    else Log::Warning("Trying to Invoke method: {}.{} couldn't be called.", typeName(), name);
  }, delay, 0);
}

void Component::Invoke(std::function<void()> fn, float delay, std::string_view name) {
  // A repeat of 0 makes the call fire once.
  Engine::Current().AddInvoke(this, std::string(name), std::move(fn), delay, 0);
}

void Component::InvokeRepeating(std::string_view handler, float delay, float rate) {
  std::string name(handler);
  Engine::Current().AddInvoke(this, name, [this, name] {
    // A handler that is not found is passed over without a word, where the single Invoke warns.
    if (const HandlerInfo* h = typeInfo().FindHandler(name)) h->call(*this, {});
  }, delay, rate);
}

// The final true matches every name, so calls made from unnamed functions are cancelled too.
void Component::CancelInvoke() { Engine::Current().CancelInvokes(this, {}, true); }
void Component::CancelInvoke(std::string_view handler) { Engine::Current().CancelInvokes(this, handler, false); }
bool Component::IsInvoking() const { return Engine::Current().IsInvoking(this, {}, true); }
bool Component::IsInvoking(std::string_view handler) const { return Engine::Current().IsInvoking(this, handler, false); }

}  // namespace engine
