#include <iostream>

#include "GameCommand.h"

int main(int argc, char** argv) {
    GameCommand command;
    return command.Run(argc, argv, std::cout, std::cerr);
}
