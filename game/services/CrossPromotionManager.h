// Cross-promotion of the publisher's other apps: per medium (icon, video, banner) a rotation through
// the configured apps and their media, kept in the settings store, advanced once a new day and on a
// click; the current icon and banner pictures are downloaded, videos are cached in the data folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/RgbaImage.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace Orbelt::CrossPromotion {

// Promoted app package id -> its media addresses, in the configuration's order.
using CrossMap = std::vector<std::pair<std::string, std::vector<std::string>>>;

class CrossPromotionManager : public engine::Component {
 public:
  struct CrossInfo {
    std::string crossApp;
    int indexContent = 0;
    int indexCross = 0;
    std::string contentUrl;
    int countCross = 0;
    int countContent = 0;

    std::string ToJson() const;
    // Nothing unless the text is one object with these six members of the right types.
    static std::optional<CrossInfo> FromJson(std::string_view text);
    bool operator==(const CrossInfo&) const = default;
  };

  // Limits on outside input: configuration text, apps, media per app, downloads.
  static constexpr size_t kMaxConfigBytes = 64 * 1024;
  static constexpr size_t kMaxApps = 100;
  static constexpr size_t kMaxMediaPerApp = 50;
  static constexpr size_t kMaxPictureBytes = 8u << 20;
  static constexpr size_t kMaxVideoBytes = 64u << 20;

  static engine::Ref<CrossPromotionManager> instance;

  bool EnableCrossPromotion = false;
  std::string iconConfigStr, videoConfigStr, bannerConfigStr;
  CrossMap CrossIcons, CrossVideos, CrossBanners;
  CrossInfo CurrentCrossIconInfo, CurrentCrossVideoInfo, CurrentCrossBannerInfo;
  std::shared_ptr<engine::RgbaImage> appIcon, appBanner;

  static void Reflect(engine::TypeBuilder<CrossPromotionManager>& t);
  void Awake() override;

  void SetUp();

  std::string GetIconURL() const { return CurrentCrossIconInfo.contentUrl; }
  std::string GetVideoURL() const { return CurrentCrossVideoInfo.contentUrl; }
  std::string GetBannerURL() const { return CurrentCrossBannerInfo.contentUrl; }
  std::string GetCurrentCrossAppByIcon() const { return CurrentCrossIconInfo.crossApp; }
  std::string GetCurrentCrossAppByVideo() const { return CurrentCrossVideoInfo.crossApp; }
  std::string GetCurrentCrossAppByBanner() const { return CurrentCrossBannerInfo.crossApp; }
  std::string GetCurrentUrlStoreCrossAppByVideo() const;

  void NextCrossIconByDay();
  void NextCrossVideoByDay();
  void NextCrossBannerByDay();
  void NextCrossIconByClick();
  void NextCrossVideoByClick();
  void NextCrossBannerByClick();

  static std::optional<std::string> GetKey(const CrossMap& apps, int index);
  static bool CheckAppInstallation(const std::string& bundleId);

  // Downloads; a failure is one error naming what was fetched (`what`) and the address, and no callback.
  engine::RoutineHandle GetImage(std::string url, std::function<void(std::shared_ptr<engine::RgbaImage>)> callback,
                                 std::string what = "picture");
  engine::RoutineHandle GetText(std::string url, std::function<void(std::string)> callback, std::string what = "text");
  engine::RoutineHandle GetBytes(std::string url, std::function<void(std::vector<uint8_t>)> callback,
                                 std::string what = "file");
  // The cached file of a video (downloaded first when missing).
  engine::RoutineHandle GetVideo(std::string url, std::function<void(std::string)> callback, std::string what = "video");

  // Display switches, stored as ints; on only at 1.
  bool EnableVideoOnStart() const;
  void SetEnableVideoOnStart(bool v);
  bool EnableVideoOnEndgame() const;
  void SetEnableVideoOnEndgame(bool v);
  bool EnableIconOnMenu() const;
  void SetEnableIconOnMenu(bool v);
  bool EnableIconOnEndgame() const;
  void SetEnableIconOnEndgame(bool v);
  bool EnableBannerOnSetting() const;
  void SetEnableBannerOnSetting(bool v);
  bool EnableBannerOnEndGame() const;
  void SetEnableBannerOnEndGame(bool v);

  // A configuration text as the rotation reads it: nothing (with why) when it is not a JSON object
  // of app ids to lists of addresses within the limits. Apps without media are left out.
  static std::optional<CrossMap> ParseConfig(std::string_view text, std::string& why);
  // The folder the videos are cached in, and a video's file name there: a hash of the address with
  // its extension when that is plain; nothing when the address names no file.
  static std::filesystem::path CacheFolder();
  static std::optional<std::string> CacheFileName(std::string_view url);

 private:
  struct Medium;
  Medium MediumOf(int which);
  void SetUpMedium(int which);
  void NextByDay(int which);
  void NextByClick(int which);
  void DownloadPicture(int which);
  engine::Routine ImageRoutine(std::string url, std::string what,
                               std::function<void(std::shared_ptr<engine::RgbaImage>)> callback);
  engine::Routine TextRoutine(std::string url, std::string what, std::function<void(std::string)> callback);
  engine::Routine BytesRoutine(std::string url, std::string what, size_t maxBytes,
                               std::function<void(std::vector<uint8_t>)> callback);
  engine::Routine VideoRoutine(std::string url, std::string what, std::function<void(std::string)> callback);
  engine::RoutineHandle iconDownload_, bannerDownload_;
};

}  // namespace Orbelt::CrossPromotion
