// Marks the driver model of a car, so the follow camera can hide it in the hood view and the
// dinosaur controller can find the one under the current car.
#pragma once
#include "engine/core/Component.h"

class Drivercharacter : public engine::Component {};
