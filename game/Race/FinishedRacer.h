#pragma once

/// One racer's finish: who, how long it took and in which place. Made by the race manager and
/// handed around by reference.
class FinishedRacer {
public:
  FinishedRacer(bool isPlayer, float time);

  bool IsPlayer() const { return isPlayer; }
  /// Seconds of scaled game time from race start to the finish.
  float Time() const { return time; }
  /// 0-based finishing place, equal to the record's index in the race manager's finish list.
  int Position() const { return position; }
  void SetPosition(int value) { position = value; }
  /// True for a player who ran out of time after the last bot: the place is the last, and
  /// `Time` is when the race was ended for them, not a finish.
  bool Unfinished() const { return unfinished; }
  void SetUnfinished(bool value) { unfinished = value; }

private:
  bool isPlayer;
  float time;
  int position = 0;
  bool unfinished = false;
};
