// The dinosaur mode's two kinds of level and the stored steps of the first-run tutorial.
#pragma once

enum class DinoMode { Friendly = 0, Hunting = 1 };

enum class TutStep { Intro = 1, Guide = 2, MoveToFinishPoint = 3, LeadToDinoMode = 4 };

// Mode codes in "CityMode" written by the home menu.
constexpr int kCityModeDinoFriendly = 6;
constexpr int kCityModeDinoHunting = 7;
