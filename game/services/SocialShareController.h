// Wrapper of the social sign-in and share SDK; the facade holds it, nothing calls it yet.
#pragma once
#include "engine/core/Component.h"

namespace NuskMobileAds {

class SocialShareController : public engine::Component {};

}  // namespace NuskMobileAds
