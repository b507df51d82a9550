#include "game/Race/RaceActions.h"

#include "game/Race/FinishedRacer.h"

int RaceActions::finishPosition = 0;
bool RaceActions::isFinishRace = false;

roll::Event<> RaceActions::OnStartCountDown;
roll::Event<> RaceActions::OnStartRace;
roll::Event<GameMechanic*> RaceActions::OnRacerFinishRace;
roll::Event<> RaceActions::OnPlayerFinishRace;
roll::Event<const FinishedRacer&> RaceActions::OnAddRankingTable;
