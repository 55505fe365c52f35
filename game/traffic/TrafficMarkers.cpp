#include "game/traffic/TrafficMarkers.h"

#include "engine/physics/Collider.h"

// The stand once reacted to wheels; it keeps the test but nothing follows from it.
void AutoStand::OnTriggerEnter(engine::Collider& other) { (void)other.CompareTag("wheel"); }
void AutoStand::OnTriggerExit(engine::Collider& other) { (void)other.CompareTag("wheel"); }
