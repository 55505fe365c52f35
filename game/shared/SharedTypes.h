// Registers the shared game components under their class names: SceneLoader, UnLockModeChecker,
// SoundController, PlayBackGroundMusic, UIConnectionError, FadeManager, CheckTimeSkyBox, UIBase,
// UICarrier, UIHome and ChosenVehiclePicture.
#pragma once

void RegisterSharedComponents();
