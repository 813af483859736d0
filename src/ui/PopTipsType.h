#pragma once

// What the player lacks when the shortage pop-up opens.
enum class PopTipsType { Gold = 0, Diamond = 1, Soft = 2 };
