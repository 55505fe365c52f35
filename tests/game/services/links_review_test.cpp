// Store page and community links, the in-app review flow with its store-page fallback, the social
// sign-in/share wrapper and the toast helper, against the simulated store, social SDK and OS bridge.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/ReviewService.h"
#include "engine/services/SocialService.h"
#include "game/services/CommunityLinks.h"
#include "game/services/ToastUtils.h"

namespace services_test {
namespace {

using engine::Application;
using engine::ReviewErrorCode;
using engine::ReviewService;
using NuskMobileAds::CommunityController;
using NuskMobileAds::InAppReviewManager;
namespace Links = NuskMobileAds::CommunityLinks;

// The list of opened addresses grows through a whole test, so the tests take this count before an
// action and compare the difference afterwards.
size_t Opened() { return Application::openedUrls().size(); }

class CommunityLinksTest : public ServicesTest {};

TEST_F(CommunityLinksTest, EachOperationOpensItsPage) {
  // Each row pairs a controller operation, held as a member-function pointer, with the exact
  // address it must open.
  struct Case {
    void (CommunityController::*op)();
    std::string page;
  };
  const Case cases[] = {
      {&CommunityController::RateGame, "market://details?id=" + Application::identifier()},
      {&CommunityController::OpenFacebook, Links::kPublisherPage},
      {&CommunityController::OpenYoutube, Links::kVideoChannel},
      {&CommunityController::OpenTiktok, Links::kShortVideoPage},
      {&CommunityController::OpenInstagram, Links::kPhotoNetwork},
      {&CommunityController::MoreGame, Links::kDeveloperPage},
  };
  // Named fields rather than a structured binding: g++ 12 with the sanitizers lost `this` inside a
  // loop that bound a member-function pointer by structured binding.
  CommunityController* controller = community;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Taken anew for each row, because the pages opened by earlier rows stay in the list.
    size_t before = Opened();
    (controller->*c.op)();
    // Fatal on purpose: if nothing had opened, back() on the next line would read the previous
    // row's page, or an empty list.
    ASSERT_EQ(Opened(), before + 1);
    EXPECT_EQ(Application::openedUrls().back(), c.page);
  }
  // Comparing the ending also rules out anything appended after this query.
  EXPECT_TRUE(std::string(Links::kVideoChannel).ends_with("?sub_confirmation=1"));
  EXPECT_TRUE(std::string(Links::kDeveloperPage).find("?id=") != std::string::npos);
}

TEST_F(CommunityLinksTest, RateGameBeforeStartOnlyWarns) {
  auto* fresh = t.engine.CreateGameObject("Later")->AddComponent<CommunityController>();
  // The precondition of the test: the address is filled in when the component starts, and no frame
  // has run since it was added. Were it set already, the call below would open a page instead of
  // warning.
  ASSERT_TRUE(fresh->url.empty());  // starts with the next frame
  size_t before = Opened();
  fresh->RateGame();
  EXPECT_EQ(Opened(), before);
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Unable to open URL, invalid OS"));
  // One frame lets the component start and fill in its address; the same call then opens the page.
  Frames(1);
  fresh->RateGame();
  EXPECT_EQ(Opened(), before + 1);
}

// One scripted pair of store answers and its result. The launches field is the expected increase
// over the row, not a total.
struct ReviewCase {
  const char* name;
  ReviewErrorCode requestError, launchError;
  bool opensStorePage;
  int launches;
};

class ReviewFlow : public ServicesTest {};

// The two failures are treated differently. If the request fails, nothing is launched and the
// store page opens. If the request succeeds but the launch fails, the launch still counts as one
// and no page opens.
TEST_F(ReviewFlow, FallsBackToTheStorePageOnlyWhenTheRequestFails) {
  const ReviewCase cases[] = {
      {"both succeed", ReviewErrorCode::NoError, ReviewErrorCode::NoError, false, 1},
      {"request error", ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError, true, 0},
      {"no store", ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError, true, 0},
      {"launch error passes silently", ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow, false, 1},
  };
  for (const ReviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both answers are set in every row, so an error scripted for one row cannot carry over into
    // the next.
    ReviewService::SetRequestError(c.requestError);
    ReviewService::SetLaunchError(c.launchError);
    int requests = ReviewService::requests(), launches = ReviewService::launches();
    size_t before = Opened();
    // The level check at the end of the loop walks the whole captured log, so lines from earlier
    // rows must go first.
    engine::Log::ClearCaptured();

    facade->RateGame();
    // The store answers later, never inside the call.
    EXPECT_EQ(ReviewService::requests(), requests + 1);
    // Nothing has opened yet even in the rows that fail, since the fallback waits for the store's
    // answer.
    EXPECT_EQ(Opened(), before);
    Frames(20);

    // Still one request after twenty frames: a failed request is not repeated.
    EXPECT_EQ(ReviewService::requests(), requests + 1);
    EXPECT_EQ(ReviewService::launches(), launches + c.launches);
    ASSERT_EQ(Opened(), before + (c.opensStorePage ? 1 : 0));
    if (c.opensStorePage) {
      // The fallback opens the address the community controller holds, which ties the review flow
      // to that component; the next test takes it away.
      EXPECT_EQ(Application::openedUrls().back(), community->url);
    }
    // The native overlay's periodic reload announces itself at error level; nothing else may.
    for (const auto& line : engine::Log::Captured())
      if (line.text != "request native ad overlay") EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

TEST_F(ReviewFlow, FallbackWithoutTheCommunityControllerLogsOneError) {
  ReviewService::SetRequestError(ReviewErrorCode::ErrorRequestingFlow);
  // Only the facade's reference is cleared. The request is then made on the review manager
  // directly, and its fallback finds no controller to open the page with.
  facade->Communnity = nullptr;
  size_t before = Opened();
  review->RequestReview();
  Frames(5);
  EXPECT_EQ(Opened(), before);
  // Counts lines of every level, so the failure must be reported exactly once with nothing else
  // beside it.
  EXPECT_EQ(engine::Log::Captured().size(), 1u);
  EXPECT_EQ(engine::Log::Captured().front().level, engine::LogLevel::Error);
}

// The first review manager keeps the shared instance, unlike the toast helper below, where the
// latest one takes it.
TEST_F(ReviewFlow, LaterInstanceLeavesTheFirstInPlace) {
  auto* later = t.engine.CreateGameObject("NextScene")->AddComponent<InAppReviewManager>();
  Frames(1);
  EXPECT_EQ(InAppReviewManager::Instance.get(), review);
  facade->RateGame();
  // The counters belong to each manager, which shows that the facade's call reached the first and
  // left the later one idle.
  EXPECT_EQ(review->reviewFlowsStarted(), 1);
  EXPECT_EQ(later->reviewFlowsStarted(), 0);
  // Once the first is gone, the later one still does not take over.
  engine::DestroyImmediate(root);
  // The reference reads as empty once its target is destroyed, although the later manager is still
  // alive.
  EXPECT_FALSE(InAppReviewManager::Instance);
}

// The social SDK and OS bridge with no services object around them, so each test decides how the
// SDK starts.
class SocialShare : public ::testing::Test {
 protected:
  // The log is cleared after registration, so that tests expecting an empty log count only their
  // own lines.
  void SetUp() override {
    RegisterServiceComponents();
    engine::Log::ClearCaptured();
  }
  NuskMobileAds::SocialShareController* Create(const char* name = "Social") {
    return t.engine.CreateGameObject(name)->AddComponent<NuskMobileAds::SocialShareController>();
  }
  testing_support::TestEngine t;
};

TEST_F(SocialShare, InitialisesThenReportsActivation) {
  Create();
  // No frame has run yet: the SDK answers the initialisation later, not while the controller is
  // being created.
  EXPECT_FALSE(engine::SocialService::IsInitialized());
  t.Frames(2);
  EXPECT_TRUE(engine::SocialService::IsInitialized());
  EXPECT_EQ(engine::SocialService::activations(), 1);
  Create("SecondScene");  // already initialised: reports at once
  // The count goes from 1 to 2 with no frame in between, because the SDK is already initialised
  // and there is no answer to wait for.
  EXPECT_EQ(engine::SocialService::activations(), 2);
  EXPECT_FALSE(engine::Log::Contains("Failed to Initialize the Social SDK"));
}

TEST_F(SocialShare, FailedInitIsLoggedAndNothingActivates) {
  // Set before the controller exists, so the outcome is in place when the initialisation is asked
  // for.
  engine::SocialService::SetInitSucceeds(false);
  Create();
  t.Frames(2);
  EXPECT_EQ(engine::SocialService::activations(), 0);
  EXPECT_TRUE(Logged(engine::LogLevel::Error, "Failed to Initialize the Social SDK"));
}

TEST_F(SocialShare, InitAnsweringAfterTheControllerIsGoneIsHarmless) {
  // Destroyed before any frame runs, so the SDK's answer arrives with no controller left to
  // receive it.
  engine::DestroyImmediate(&Create()->gameObject());
  t.Frames(2);
  EXPECT_EQ(engine::SocialService::activations(), 0);
}

TEST_F(SocialShare, GameShownAgainRestoresTimeScale) {
  Create();
  t.Frames(1);
  // The scale is set to 0 by hand. The test then shows that hiding the game leaves it at 0 and
  // that showing it again puts it back to 1.
  engine::Time::SetTimeScale(0);
  engine::SocialService::SimulateGameShown(false);
  t.Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine::SocialService::SimulateGameShown(true);
  t.Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SocialShare, LoginLogsTheUserOrTheCancel) {
  auto* social = Create();
  t.Frames(2);
  // The third row has neither a user nor the cancel flag, only an error text, and it logs the same
  // line as a cancel.
  const std::pair<engine::SocialLoginResult, const char*> cases[] = {
      {{true, "4711", false, ""}, "4711"},
      {{false, "", true, ""}, "Canceled Login"},
      {{false, "", false, "network down"}, "Canceled Login"},
  };
  for (const auto& [result, line] : cases) {
    SCOPED_TRACE(line);
    engine::SocialService::SetLoginResult(result);
    // Needed because two rows in succession expect the same line; a leftover would fail the check
    // made right after the call.
    engine::Log::ClearCaptured();
    social->Login();
    EXPECT_FALSE(engine::Log::Contains(line));
    t.Frames(1);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, line));
  }
}

TEST_F(SocialShare, ShareSendsTheLinkAndLogsTheOutcome) {
  auto* social = Create();
  t.Frames(2);
  // The rows fix the precedence: a cancel flag or an error text gives the error line, otherwise a
  // post id is logged if there is one, and only a result with neither gives the plain success
  // line. In the third row the error text is empty, so nothing follows the colon and space.
  const std::pair<engine::SocialShareResult, const char*> cases[] = {
      {{false, "", ""}, "Share succeed"},
      {{false, "", "post-9"}, "post-9"},
      {{true, "", ""}, "Share link Error: "},
      {{false, "no app", ""}, "Share link Error: no app"},
  };
  for (const auto& [result, line] : cases) {
    SCOPED_TRACE(line);
    engine::SocialService::SetShareResult(result);
    engine::Log::ClearCaptured();
    social->Share();
    EXPECT_TRUE(engine::Log::Captured().empty());
    t.Frames(1);
    EXPECT_TRUE(Logged(engine::LogLevel::Info, line));
  }
  // One link for each call, including the two rows that end in an error: the outcome is known only
  // after the link was handed over.
  ASSERT_EQ(engine::SocialService::sharedLinks().size(), 4u);
  const engine::SharedLink& link = engine::SocialService::sharedLinks().front();
  EXPECT_EQ(link.contentUrl, Links::kVideoSiteHome);
  EXPECT_EQ(link.title, "Velk Page messeage");
  EXPECT_EQ(link.description, "Here a link to website");
  EXPECT_EQ(link.photoUrl, "");
}

// Borrows the bare engine and the cleared log of the social fixture; no social controller is
// created here.
class Toasts : public SocialShare {};

TEST_F(Toasts, ShowsAShortToastThroughTheLatestInstance) {
  auto* first = t.engine.CreateGameObject("A")->AddComponent<ToastUtils>();
  auto* latest = t.engine.CreateGameObject("B")->AddComponent<ToastUtils>();
  EXPECT_NE(first, latest);
  // The last one added holds the instance. This is fatal because the next line calls through it.
  ASSERT_EQ(ToastUtils::Instance.get(), latest);
  ToastUtils::Instance->showToast("Saved");
  ASSERT_EQ(engine::JavaBridge::shownToasts().size(), 1u);
  EXPECT_EQ(engine::JavaBridge::shownToasts()[0].text, "Saved");
  EXPECT_EQ(engine::JavaBridge::shownToasts()[0].duration, engine::JavaBridge::kLengthShort);
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(Toasts, WithoutAnActivityOneErrorAndNoToast) {
  // Without an activity the helper has nothing to show a toast on, so it must log one error and
  // leave the list of shown toasts empty.
  engine::JavaBridge::SetActivityAvailable(false);
  auto* toast = t.engine.CreateGameObject("A")->AddComponent<ToastUtils>();
  toast->showToast("Saved");
  EXPECT_TRUE(engine::JavaBridge::shownToasts().empty());
  ASSERT_EQ(engine::Log::Captured().size(), 1u);
  EXPECT_EQ(engine::Log::Captured()[0].level, engine::LogLevel::Error);
}

}  // namespace
}  // namespace services_test
