// The game effects that rewarded videos grant in scenes whose controllers the reward dispatcher
// cannot name: each such controller implements its interface and registers itself while it lives
// (set when created, cleared when destroyed if it is still the one registered). A reward whose
// target is not registered does nothing.
#pragma once

// The off-road mission or the off-road free drive that is running.
class IOffroadRewards {
 public:
  virtual ~IOffroadRewards() = default;
  virtual void Continue() = 0;
  // Sets the double-reward flag, then refreshes the result labels.
  virtual void GrantDoubleRewards() = 0;
};

// The off-road mission page's gift ("Yes").
class IMissionPageRewards {
 public:
  virtual ~IMissionPageRewards() = default;
  virtual void Yes() = 0;
};

// The career level page's gift.
class ILevelPageRewards {
 public:
  virtual ~ILevelPageRewards() = default;
  virtual void Yes() = 0;
};

// The home menu's rewarded entries.
class IHomeMenuRewards {
 public:
  virtual ~IHomeMenuRewards() = default;
  virtual void HometoFreeMenu() = 0;
  virtual void LeveltoMountainDrive() = 0;
};

struct RewardTargets {
  inline static IOffroadRewards* mission = nullptr;
  inline static IOffroadRewards* freeDrive = nullptr;
  inline static IMissionPageRewards* missionPage = nullptr;
  inline static ILevelPageRewards* levelPage = nullptr;
};
