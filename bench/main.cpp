/*
 * Looks up the first argument in a shared command table and exits with that command's result.
 */
#include "BenchCommand.h"

#include <cstdio>

namespace vistrel::bench {
std::map<std::string, CommandInfo>& commands() {
    // Built on first call, so even static initialisers can use it.
    static std::map<std::string, CommandInfo> table;
    return table;
}
} // namespace vistrel::bench

int main(int argc, char** argv) {
    using namespace vistrel::bench;
    if (argc < 2 || !commands().contains(argv[1])) {
        std::fprintf(stderr, "usage: vistrel-bench COMMAND ...\n");
        for (const auto& [name, info] : commands()) std::fprintf(stderr, "  %s %s\n", name.c_str(), info.usage.c_str());
        return 2;
    }
    // The check above ensures argc >= 2; at exactly 2 the list is empty.
    return commands()[argv[1]].run(std::vector<std::string>(argv + 2, argv + argc));
}
