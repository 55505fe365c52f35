// Registers the shared game components under their class names: SceneLoader, UnLockModeChecker,
// SoundController, PlayBackGroundMusic, UIConnectionError, FadeManager, CheckTimeSkyBox, UIBase,
// UICarrier and UIHome.
#pragma once

void RegisterSharedComponents();
