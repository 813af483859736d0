#include "app/GameWiring.h"

void GameWiring::ConnectScreens() {}
