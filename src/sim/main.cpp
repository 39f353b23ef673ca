/*
 * Passes the arguments after the program name to SimMain, which returns the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "sim/shell/sim_server.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zqx::sim::SimMain(args, std::cout, std::cerr);
}
