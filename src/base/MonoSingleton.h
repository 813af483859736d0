#pragma once
// Managers are scene singletons: found in the scene or created on demand, surviving scene loads and
// forgotten when the world is reset. The engine provides the mechanism.
#include "engine/MonoSingleton.h"

template <class T>
using MonoSingleton = engine::MonoSingleton<T>;
