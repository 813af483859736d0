#pragma once

// Where a panel stands with the panel manager.
enum class UIState {
    Null = 0,  // not created
    Show = 1,  // active
    Hide = 2,  // created, inactive
};
