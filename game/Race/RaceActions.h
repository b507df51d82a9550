#pragma once

#include "engine/core/Event.h"

class FinishedRacer;
class GameMechanic;

/// The race's milestones, as static events, and the player's result carried from the race
/// scene to the main menu. Lives for the whole run, independent of scenes.
class RaceActions {
public:
  /// The player's 0-based finishing place of the last race.
  static int finishPosition;
  /// True from the player's finish until the reward is claimed in the main menu.
  static bool isFinishRace;
  /// True when the last race ended before the player reached the line (out of time after the
  /// last bot); `finishPosition` is then the last place.
  static bool isPlayerUnfinished;

  /// The opening flight is over; the countdown may begin.
  static roll::Event<> OnStartCountDown;
  /// The countdown has ended; the race begins.
  static roll::Event<> OnStartRace;
  /// A racer has crossed the finish line.
  static roll::Event<GameMechanic*> OnRacerFinishRace;
  /// The player's finish has been recorded.
  static roll::Event<> OnPlayerFinishRace;
  /// A bot finished after the player; the record is valid for the call only.
  static roll::Event<const FinishedRacer&> OnAddRankingTable;
};
