#include "shell/batch_command.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/crystal_builder.h"
#include "model/crystal_model.h"

namespace quanvex {
namespace {

constexpr int ExitSuccess = 0;
constexpr int ExitBadInput = 2;

// What the command line asks for.
struct BuildRequest {
    std::string path;
};

// One option of the command: its name, whether a value follows it, and what it
// sets in the request. New options are new rows of BuildOptions.
struct BuildOption {
    const char* name;
    bool takesValue;
    std::function<void(BuildRequest&, const std::string& value)> apply;
};

const std::vector<BuildOption>& BuildOptions()
{
    static const std::vector<BuildOption> options = {};
    return options;
}

const BuildOption* FindOption(const std::string& name)
{
    for (const BuildOption& option : BuildOptions())
        if (name == option.name)
            return &option;
    return nullptr;
}

int Refuse(const std::string& problem)
{
    std::fprintf(stderr, "quanvex build: %s\n", problem.c_str());
    return ExitBadInput;
}

// Fills the request, or gives the exit code of a command line it cannot take.
int ParseArguments(int argc, char** argv, BuildRequest& request)
{
    bool pathGiven = false;
    for (int a = 0; a < argc; ++a) {
        const std::string argument = argv[a];
        if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
            const BuildOption* option = FindOption(argument);
            if (option == nullptr)
                return Refuse("unknown option " + argument);
            std::string value;
            if (option->takesValue) {
                if (a + 1 >= argc)
                    return Refuse(argument + " needs a value");
                value = argv[++a];
            }
            option->apply(request, value);
        } else if (!pathGiven) {
            request.path = argument;
            pathGiven = true;
        } else {
            return Refuse("only one crystal description can be built at a time, found also " + argument);
        }
    }
    if (!pathGiven || request.path.empty())
        return Refuse("usage: quanvex build PATH");
    return ExitSuccess;
}

} // namespace

int RunBuildCommand(int argc, char** argv)
{
    BuildRequest request;
    if (const int refused = ParseArguments(argc, argv, request); refused != ExitSuccess)
        return refused;

    const auto model = std::make_unique<CrystalModel>();
    const LoadResult result = BuildCrystalAt(*model, request.path);
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", result.error.Message().c_str());
        return ExitBadInput;
    }
    for (const std::string& warning : result.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", request.path.c_str(), warning.c_str());

    int present = 0;
    for (int f = 1; f <= model->faceCount; ++f)
        present += model->faceVisible[f] ? 1 : 0;
    std::printf("%d faces, %d present, %d vertices\n", model->faceCount, present, model->vertexCount);
    if (std::fflush(stdout) != 0)
        return Refuse("the result could not be written to standard output");
    return ExitSuccess;
}

} // namespace quanvex
