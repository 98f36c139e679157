// The viewer's --play option as a user meets it: the program is started
// with a script and its exit code and messages are looked at.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quanvex {
namespace {

// Returns what the program wrote to its error stream. The exit code is -1 if the shell did not
// exit normally.
std::string RunProgramWithScript(const std::string& script, int& exitCode)
{
    namespace fs = std::filesystem;
    fs::path directory = fs::temp_directory_path() / ("quanvex_play_option_test_" + std::to_string(getpid()));
    fs::create_directories(directory);
    fs::path scriptPath = directory / "bad.play";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the program starts.
    std::ofstream(scriptPath) << script;
    fs::path errors = directory / "errors.txt";
    // The single quotes keep paths with spaces in one piece for the shell.
    std::string command = std::string("'") + QUANVEX_PROGRAM + "' --play '" + scriptPath.string() + "' 2>'" +
                          errors.string() + "' >/dev/null";
    int status = std::system(command.c_str());
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove_all(directory);
    return text.str();
}

TEST(PlayOption, AMalformedScriptStopsBeforeTheStartWithOneLineAndCodeTwo)
{
    int exitCode = 0;
    std::string errors = RunProgramWithScript("move 1 1\n\nclick 700 1\n", exitCode);
    EXPECT_EQ(exitCode, 2);
    EXPECT_NE(errors.find("line 3: X must be a number from 0 to 639"), std::string::npos) << errors;
    // A single line break means a single message.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST(PlayOption, AMissingScriptIsReportedWithCodeTwo)
{
    int status = std::system((std::string("'") + QUANVEX_PROGRAM + "' --play /nonexistent/x.play 2>/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(status));
    // Exactly 2 matters: the shell itself would return 127 if it could not find the program.
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

} // namespace
} // namespace quanvex
