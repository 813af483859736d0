/*
 * Runs the engine demo when the first argument is --demo, otherwise the game command.
 */
#include <cstring>
#include <iostream>

#include "app/GameCommand.h"
#include "engine/demo/Demo.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--demo") == 0) return engine::RunDemo(argc, argv);
    GameCommand command;
    return command.Run(argc, argv, std::cout, std::cerr);
}
