#pragma once

// Which world object of the game scene is shown.
enum class SceneObjType { Creat = 1, Relax = 2, Null = 3 };
