// vistrel-bench commands register themselves here; each lives in its own file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vistrel::bench {

using Command = std::function<int(const std::vector<std::string>& args)>;

struct CommandInfo {
    std::string usage;
    Command run;
};

std::map<std::string, CommandInfo>& commands();

struct Registration {
    Registration(const std::string& name, std::string usage, Command run) {
        commands()[name] = CommandInfo{std::move(usage), std::move(run)};
    }
};

} // namespace vistrel::bench
