// The few widget-kit steps the older menu screens share: show an object, slide a panel in with its
// position tweener or put it back, switch a sprite button's picture, open an outside page.
// A step whose scene object is missing logs which field it lacks and does nothing else.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace oldscreens {

// `who` names the component and its object in the error ("SettingScript on 'Settings'").
void Show(const engine::Ref<engine::GameObject>& o, bool on, std::string_view who, std::string_view field);
// forward: play the object's TweenPosition forward; otherwise reset it to its start.
void Slide(const engine::Ref<engine::GameObject>& o, bool forward, std::string_view who, std::string_view field);
// The normal sprite of the button on the object: its Image's sprite.
void SetSprite(const engine::Ref<engine::GameObject>& o, const char* sprite, std::string_view who,
               std::string_view field);
// Opens a page outside the app (recorded by the device layer); tells the service facade first, so
// coming back from the page shows no app-open ad. An empty or refused address is a configuration
// fault: one error naming the link, nothing opens.
void OpenPage(const std::string& url, std::string_view link);
// An address the device must not be asked to open (a scheme other than http, https and the
// store's, such as file: or javascript:): one error naming the link, and true. An empty address is
// not refused here; OpenPage reports it.
bool PageRefused(const std::string& url, std::string_view link);
// The configured page of that name in the service configuration's "links".
void OpenLink(const std::string& name);

std::string Who(const char* type, const engine::GameObject& o);

}  // namespace oldscreens
