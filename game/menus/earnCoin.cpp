#include "game/menus/earnCoin.h"

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/OldScreenKit.h"
#include "game/services/ServiceConfig.h"

using engine::Prefs;
using namespace oldscreens;

void earnCoin::Reflect(engine::TypeBuilder<earnCoin>& t) {
  t.Field("EarnCoinBox", &earnCoin::EarnCoinBox)
      .Field("EArnObject", &earnCoin::EArnObject)
      .Field("privacy", &earnCoin::privacy)
      .Handler("EarnCoin", &earnCoin::EarnCoin)
      .Handler("Cross", &earnCoin::Cross)
      .Handler("GameDownLOadCoin", &earnCoin::GameDownLOadCoin)
      .Handler("youtube", &earnCoin::youtube)
      .Handler("FbookCoin", &earnCoin::FbookCoin);
}

void earnCoin::EarnCoin() {
  const std::string who = Who("earnCoin", gameObject());
  Show(EArnObject, true, who, "EArnObject");
  Show(privacy, false, who, "privacy");
  Slide(EarnCoinBox, true, who, "EarnCoinBox");
}

void earnCoin::Cross() {
  const std::string who = Who("earnCoin", gameObject());
  Show(EArnObject, false, who, "EArnObject");
  Show(privacy, true, who, "privacy");
  Slide(EarnCoinBox, false, who, "EarnCoinBox");
}

void earnCoin::LinkReward(const char* key, int coins, const std::string& page, const char* link) {
  // A page that will not open earns nothing.
  if (PageRefused(page, link)) {
    Cross();
    return;
  }
  if (Prefs::GetInt(key) == 0) {
    Prefs::SetInt(key, 1);
    Prefs::SetInt("COIN", engine::SaturatingAdd(Prefs::GetInt("COIN"), coins));
  }
  OpenPage(page, link);
  Cross();
}

void earnCoin::GameDownLOadCoin() {
  // This link is a package name that StorePage turns into a page; the other two handlers pass
  // their links on as pages directly.
  LinkReward("DownloadGAmeCoin", 5000, ServiceConfig::StorePage(ServiceConfig::link("otherGamePackage")),
             "otherGamePackage");
}

void earnCoin::youtube() { LinkReward("youtube", 1000, ServiceConfig::link("videoChannel"), "videoChannel"); }

void earnCoin::FbookCoin() { LinkReward("FbookCoin", 1000, ServiceConfig::link("socialPage"), "socialPage"); }
