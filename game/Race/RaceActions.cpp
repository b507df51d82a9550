#include "game/Race/RaceActions.h"

#include "game/Race/FinishedRacer.h"

int RaceActions::finishPosition = 0;
bool RaceActions::isFinishRace = false;
bool RaceActions::isPlayerUnfinished = false;

// Compile-time initialization lets other static initializers use the events in any order.
constinit roll::Event<> RaceActions::OnStartCountDown;
constinit roll::Event<> RaceActions::OnStartRace;
constinit roll::Event<GameMechanic*> RaceActions::OnRacerFinishRace;
constinit roll::Event<> RaceActions::OnPlayerFinishRace;
constinit roll::Event<const FinishedRacer&> RaceActions::OnAddRankingTable;
