// Stand-in for the social sign-in and share SDK: initialisation, app activation, sign-in and link
// sharing. Results arrive on a later frame, on the main thread, never inside the call; tests and
// scripts set whether they succeed. What was asked of it is recorded.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct SocialLoginResult {
  bool loggedIn = false;
  std::string userId;  // set when signed in
  bool cancelled = false;
  std::string error;
};

struct SocialShareResult {
  bool cancelled = false;
  std::string error;
  std::string postId;  // some share paths report one
};

struct SharedLink {
  std::string contentUrl, title, description, photoUrl;
};

class SocialService {
 public:
  static bool IsInitialized();
  // onHideGame(isGameShown) runs whenever the SDK covers the game or gives it back.
  static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame);
  static void ActivateApp();  // ignored (and counted as ignored) before the SDK is initialised
  static void LogInWithPublishPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const SocialLoginResult&)> onResult);
  static void ShareLink(const SharedLink& link, std::function<void(const SocialShareResult&)> onResult);

  // Behaviour of the simulated SDK.
  static void SetInitSucceeds(bool succeeds);  // default true
  static void SetLoginResult(const SocialLoginResult& result);  // default: signed in as "10001"
  static void SetShareResult(const SocialShareResult& result);  // default: success without post id
  // The SDK covering (false) or uncovering (true) the game; runs the game-hidden callback next frame.
  static void SimulateGameShown(bool isGameShown);

  // Records.
  static int activations();
  static const std::vector<SharedLink>& sharedLinks();
  static int loginRequests();
};

}  // namespace engine
