#pragma once

#include "game/Race/AutopilotRig.h"

#include "engine/content/Reflection.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <vector>

/// Drives the player's racer as a person at a keyboard would, to tell whether a race can be
/// won: it looks only just ahead of the ball (the bot's short sensor rays, which stay on the
/// screen), decides with the bot's rule table, turns the decision into one of the eight key
/// directions as the camera shows the track at that moment, and taps A, D, W and S on the
/// scripted input source `reactionTime` later. Its hand keeps up with at most
/// `pressesPerSecond` taps in any second: a decision whose moment comes while the hand is
/// still busy is let go. A `mistakeRate` share of its taps go one of the seven other ways.
/// Beyond the rules it does what anyone watching the ball does: it dodges a standing obstacle
/// right in the ball's way that the rules miss, steers against the ball's sideways drift when it
/// means to run straight, and when the ball has got nowhere for a while looks over the track
/// ahead and makes for the clearest way on.
///
/// Diagonals are one tap of two keys together (W and D, say), which the racer takes as one
/// push. Everything it draws comes from its own generator, seeded from the game's at creation,
/// and its rhythm is kept in physics steps, so a seed gives one race.
///
/// It sits on an object under the player's gyroscope with the sensor transforms below it, like
/// `PlayerAutopilot`, and switches the racer to key steering. Without a scripted input source
/// installed it does nothing.
class HumanAutopilot : public AutopilotRig {
public:
  /// Seconds of game time from a decision to its tap.
  float reactionTime = 0.25f;
  /// Taps in any one second of game time, at most.
  int pressesPerSecond = 4;
  /// Share of taps that go a wrong way, 0 to 1.
  float mistakeRate = 0.1f;
  /// Seconds without getting a unit further down the track after which the driver, as a person
  /// who sees the ball go nowhere does, looks over the track ahead for the clearest way on and
  /// makes for it for `goForItTime` seconds whatever its rules say: it steers across to that
  /// lane, then rolls straight on. Afterwards it passes obstacles on the other side.
  float retryAfter = 3;
  float goForItTime = 1.5f;
  /// How far ahead, in world units, the look over the track reaches.
  float laneLookAhead = 12;

  /// The eight ways a tap can go, clockwise from straight up the screen (W).
  enum Direction { Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft };

  /// One tap: when its decision was made (game time), the frame its keys go down, the way the
  /// decision wanted and the way the keys went.
  struct Tap {
    double decidedAt = 0;
    std::int64_t frame = 0;
    Direction intended = Up;
    Direction pressed = Up;
  };
  /// Every tap of the race so far, in order.
  const std::vector<Tap>& Taps() const { return taps; }
  /// Decisions made so far, tapped or let go.
  int DecisionCount() const { return decisions; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(roll::TypeBuilder<HumanAutopilot>& t);

private:
  struct Decision {
    double at;
    Direction way;
  };

  roll::Routine DriveRoutine();
  /// The way on screen nearest to the world direction (x, 0, y) as the main camera shows it;
  /// false without a camera or a direction.
  bool SeenWay(float x, float y, Direction& way) const;
  /// Across-track offset from the ball (world x) of the lane with the longest free run down
  /// the track within `laneLookAhead`, as the screen shows it: lanes every half unit over the
  /// ground the ball can reach sideways, the nearest to the ball among equally clear ones.
  float ClearestLane() const;
  /// The sideways tap (-1, 0 or 1) that brings the ball's sideways speed `drift` toward a pace
  /// that covers `across` units (world x) and eases off as it nears them.
  static float SteerAcross(float across, float drift);
  /// What a lane's run ends at: the obstacles the rules see, and walls.
  roll::LayerMask Blocking() const;
  /// Plans the tap of `decision`'s way (or, by mistake, another) `reactionTime` after it was
  /// made, if the hand is free then.
  void Press(const Decision& decision);

  std::mt19937 random;
  /// Game times of the frames of the last taps planned, oldest first.
  std::deque<double> tapTimes;
  std::vector<Tap> taps;
  int decisions = 0;
  float furthest = 0;
  double furthestAt = 0;
  /// World x of the lane made for while going for it.
  float laneX = 0;
};
