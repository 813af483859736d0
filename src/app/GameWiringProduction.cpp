#include "app/GameWiring.h"

void GameWiring::ConnectProduction() {}
