#include "app/GameWiring.h"

void GameWiring::ConnectFeatures() {}
