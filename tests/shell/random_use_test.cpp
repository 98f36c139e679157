// Random use: the program is played by seeded scripts of thousands of random
// clicks, holds, moves, keys and typed texts over the whole screen, in a copy
// of the bundled examples. It must end cleanly, leave no band file, write
// nothing but descriptions and shape files in SHAPE\, pages in PS\ and its
// scratch files, and every description and shape file it wrote must build.
//
// The test command plays a few thousand actions. For a long run by hand:
//   QUANVEX_RANDOM_ACTIONS=200000 QUANVEX_RANDOM_SEEDS=1 build-asan/tests/shell_tests
//       --gtest_filter='RandomUse*'        (one command line)
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/model/scratch_directory.h"

namespace quanvex::testing {
namespace {

namespace fs = std::filesystem;

int EnvironmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts of what a script holds, for the figures of a run.
struct ScriptFigures {
    long clicks = 0;       // clicks and holds
    long virtual_ms = 0;   // the waits and holds alone; every poll adds 1 ms more
};

// Writes random actions. Clicks fall anywhere but on the title strip and the
// exit button, which would end the run; the control column, the menu bar and
// the pop-up menus get more than their share of the screen.
class RandomScript {
public:
    explicit RandomScript(unsigned seed) : random_(seed) {}

    std::string Make(int actions, ScriptFigures& figures)
    {
        std::ostringstream script;
        for (int i = 0; i < actions; ++i) {
            const int kind = Uniform(0, 99);
            if (kind < 50) {
                const Position p = Place();
                script << "click " << p.x << ' ' << p.y << (Uniform(0, 5) == 0 ? " right" : "") << '\n';
                ++figures.clicks;
            } else if (kind < 56) {
                const Position p = Place();
                const int ms = Uniform(0, 1500);
                script << "hold " << p.x << ' ' << p.y << ' ' << ms
                       << (Uniform(0, 3) == 0 ? " right" : "") << '\n';
                ++figures.clicks;
                figures.virtual_ms += ms;
            } else if (kind < 64) {
                const Position p = Place();
                script << "move " << p.x << ' ' << p.y << '\n';
            } else if (kind < 78) {
                script << "key " << KeyName() << '\n';
            } else if (kind < 90) {
                script << "type " << Text() << '\n';
            } else if (kind < 95) {
                const int ms = Uniform(0, 3000);
                script << "wait " << ms << '\n';
                figures.virtual_ms += ms;
            } else {
                const char* button = Uniform(0, 1) == 0 ? "left" : "right";
                script << (Uniform(0, 1) == 0 ? "press " : "release ") << button << '\n';
            }
        }
        return script.str();
    }

private:
    struct Position {
        int x, y;
    };

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    static bool EndsTheRun(const Position& p)
    {
        return p.y <= 24 || (p.x >= 515 && p.x <= 618 && p.y >= 456 && p.y <= 467);
    }

    Position Place()
    {
        for (;;) {
            Position p{};
            switch (Uniform(0, 3)) {
            case 0: p = {Uniform(0, 60), Uniform(25, 479)}; break;      // control column
            case 1: p = {Uniform(60, 520), Uniform(440, 479)}; break;   // menu bar
            case 2: p = {Uniform(170, 530), Uniform(280, 479)}; break;  // pop-up menus
            default: p = {Uniform(0, 639), Uniform(0, 479)}; break;     // anywhere
            }
            if (!EndsTheRun(p))
                return p;
        }
    }

    std::string KeyName()
    {
        static const std::vector<std::string> names = {
            "enter", "enter", "enter", "escape", "escape", "backspace", "tab", "up", "down",
            "left",  "right", "f1",    "f5",     "f10",    "Y",         "n",   "1", "."};
        return names[static_cast<std::size_t>(Uniform(0, static_cast<int>(names.size()) - 1))];
    }

    // Names, numbers and odd texts: path separators, wildcards, huge and
    // negative numbers, long texts that outgrow a dialog.
    std::string Text()
    {
        static const std::vector<std::string> words = {
            "CUBE.IND", "QUARTZ.IND", "NEW.IND", "X.SHP", "PAGE.PS", "..\\OUT.IND", "../OUT",
            "/TMP/X", "C:\\X", "*.*", "?", "0", "-1", "1.5", "45", "1E38", "-1E38", "3.4E39",
            "NAN", "1 2 3", "0.0001", "100", "99999", "%!", "A\\B\\C", "PS\\X", "SHAPE\\Y"};
        const int form = Uniform(0, 2);
        if (form < 2)
            return words[static_cast<std::size_t>(Uniform(0, static_cast<int>(words.size()) - 1))];
        static const std::string characters =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz0123456789 .,-+eE\\/:*?<>|\"'()[]{}%$#@!~^&_=";
        std::string text;
        const int length = Uniform(1, 90);
        for (int i = 0; i < length; ++i)
            text += characters[static_cast<std::size_t>(Uniform(0, static_cast<int>(characters.size()) - 1))];
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text.empty() ? "Z" : text;
    }

    std::mt19937 random_;
};

// Every regular file under a directory with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = ReadWhole(entry.path());
    return files;
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Where the program may write: its two directories and its scratch files.
bool MayWrite(const std::string& relative)
{
    static const std::set<std::string> scratch = {"CS_VTX.DAT", "CS_FCS0.DAT", "CS_FCS1.DAT",
                                                  "RANDOM.PLAY", "OUT.TXT", "PLAYED.PNG"};
    const std::string name = Upper(relative);
    if (scratch.count(name) != 0)
        return true;
    const auto slash = name.find('/');
    if (slash == std::string::npos || name.find('/', slash + 1) != std::string::npos)
        return false;
    const std::string directory = name.substr(0, slash);
    return directory == "SHAPE" || directory == "PS";
}

// Builds a description or reads a shape file with the batch command in a
// directory of its own; the problem it reports, or an empty text.
std::string BuildProblem(const fs::path& file, const fs::path& checkDirectory)
{
    const std::string command = "cd '" + checkDirectory.string() + "' && '" + QUANVEX_PROGRAM +
                                "' build '" + file.string() + "' > build.txt 2>&1";
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return "";
    return file.filename().string() + ": " + ReadWhole(checkDirectory / "build.txt");
}

void PlayRandomly(unsigned seed, int actions)
{
    ScratchDirectory outer;   // its only entry is the working directory
    const fs::path work = outer.path() / "work";
    fs::create_directory(work);
    fs::copy(fs::path(QUANVEX_SOURCE_DIR) / "examples", work, fs::copy_options::recursive);
    fs::remove_all(outer.path() / "SHAPE");
    fs::create_directories(work / "PS");
    const auto before = Snapshot(work);

    ScriptFigures figures;
    {
        std::ofstream script(work / "random.play", std::ios::binary);
        // The last shot shows that the program took the whole script.
        script << "clock 2026-12-15 09:30\n" << RandomScript(seed).Make(actions, figures)
               << "shot played.png\n";
    }
    const std::string command = "cd '" + work.string() + "' && '" + QUANVEX_PROGRAM +
                                "' --play random.play > out.txt 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = ReadWhole(work / "out.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "seed " << seed << ": the program did not end cleanly:\n"
        << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(work / "played.png")) << "seed " << seed << ": the run ended early";
    std::cout << "seed " << seed << ": " << figures.clicks << " clicks, "
              << figures.virtual_ms / 60000.0 << " virtual minutes of waits and holds\n";

    // Nothing beside the working directory, no band file in it.
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(outer.path()))
        if (entry.path() != work)
            outside.push_back(entry.path().filename().string());
    EXPECT_TRUE(outside.empty()) << "written beside the working directory: " << outside.front();

    fs::path check = outer.path() / "check";
    fs::create_directory(check);
    int written = 0, pages = 0;
    for (const auto& [relative, bytes] : Snapshot(work)) {
        const std::string name = Upper(relative);
        EXPECT_FALSE(name == "V_1" || name == "V_2" || name == "V_3") << "band file left: " << relative;
        const auto old = before.find(relative);
        if (old != before.end() && old->second == bytes)
            continue;
        EXPECT_TRUE(MayWrite(relative)) << "seed " << seed << ": wrote " << relative;
        const std::string extension = Upper(fs::path(relative).extension().string());
        if (name.rfind("SHAPE/", 0) == 0 && (extension == ".IND" || extension == ".SHP")) {
            ++written;
            EXPECT_EQ(BuildProblem(work / relative, check), "") << "seed " << seed;
        }
        if (name.rfind("PS/", 0) == 0) {
            ++pages;
            EXPECT_NE(bytes.find("showpage"), std::string::npos) << "incomplete page " << relative;
        }
    }
    for (const auto& [relative, bytes] : before)
        if (Upper(relative).rfind("SHAPE/", 0) == 0 && !fs::exists(work / relative)) {
            ADD_FAILURE() << "seed " << seed << ": " << relative << " was removed";
        }
    std::cout << "seed " << seed << ": " << written << " descriptions and shape files, " << pages
              << " pages written\n";
}

TEST(RandomUse, SeededScriptsEndCleanlyAndWriteOnlyWhatReadsBack)
{
    const int actions = EnvironmentNumber("QUANVEX_RANDOM_ACTIONS", 8000);
    const int seeds = EnvironmentNumber("QUANVEX_RANDOM_SEEDS", 3);
    const unsigned firstSeed = static_cast<unsigned>(EnvironmentNumber("QUANVEX_RANDOM_FIRST_SEED", 1));
    for (unsigned seed = firstSeed; seed < firstSeed + static_cast<unsigned>(seeds); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayRandomly(seed, actions);
    }
}

} // namespace
} // namespace quanvex::testing
