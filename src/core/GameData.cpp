#include "core/GameData.h"
