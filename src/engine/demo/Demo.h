#pragma once
// A scene that shows every widget of the engine, for looking at and for the frame benchmark.
namespace engine {

class GameObject;

// Builds the demo scene into the current world (the engine must be initialised for sprites).
void BuildDemoScene();
// Opens a window (or runs headless with SDL_VIDEODRIVER=dummy) and shows the demo; honours
// --screenshot FILE --after SECONDS and --headless.
int RunDemo(int argc, char** argv);

}  // namespace engine
