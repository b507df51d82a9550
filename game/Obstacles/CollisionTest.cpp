/*
 * Writes one fixed log line per contact, per trigger entry and per call of the scene-callable
 * DebugTest, without saying who the other party was.
 */
#include "game/Obstacles/CollisionTest.h"

#include "engine/core/Log.h"

using namespace roll;

void CollisionTest::OnCollisionEnter(const Collision&) { log::Info("game", "Collision"); }

void CollisionTest::OnTriggerEnter(Collider*) { log::Info("game", "Trigger"); }

void CollisionTest::DebugTest() { log::Info("game", "Test"); }

void CollisionTest::Reflect(TypeBuilder<CollisionTest>& t) { t.Operation("DebugTest", &CollisionTest::DebugTest); }

ROLL_COMPONENT(CollisionTest, roll::Component)
