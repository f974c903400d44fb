// leveltool: a text picture in, a checked level file out.
#include <iostream>
#include <string>
#include <vector>

#include "tools/leveltool/LevelTool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return leveltool::LevelTool::Run(arguments, std::cout, std::cerr);
}
