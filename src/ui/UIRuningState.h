/*
 * Gives a two-state flag its own scoped type, so it never converts silently to a number.
 */
#pragma once

enum class UIRuningState { DisRuning = 0, Runing = 1 };
