// Faults of the disk: a disk that fills while a description, a shape file or
// a page is written, a working directory without "SHAPE\" or "PS\", and one
// where nothing can be written. In each the user is told, the program goes
// on, and no file that was there before is damaged.
//
// A full disk is a limit on the size of the files this process writes
// (RLIMIT_FSIZE, with its signal ignored): a write that would pass it fails
// as a full disk does, while standard output and error, pipes here, go on.
#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/application.h"
#include "shell/command_loop.h"
#include "shell/menus.h"
#include "tests/model/test_data.h"
#include "tests/shell/menu_session.h"
#include "tests/shell/program_run.h"
#include "tests/shell/screen_text.h"

namespace quanvex {
namespace {

namespace fs = std::filesystem;
using testing::MenuSession;
using testing::ProgramRun;
using testing::TextAnywhere;

const std::string CubeDescription = testing::ReadTestData("CUBE.IND");

constexpr int OptionsX = 340;
constexpr int WriteShapeY = 395, EditorY = 410, OkayY = 440;
constexpr int EditorOkayX = 460, EditorOkayY = 107;

std::string Click(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// While it lives, no file this process writes may grow past limit bytes.
class DiskFillsAt {
public:
    explicit DiskFillsAt(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved_;
        tight.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    }
    ~DiskFillsAt()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousSignal_);
    }
    DiskFillsAt(const DiskFillsAt&) = delete;
    DiskFillsAt& operator=(const DiskFillsAt&) = delete;

private:
    rlimit saved_{};
    sighandler_t previousSignal_{};
};

// The names in a directory of the session, so that left-over temporary files show.
std::vector<std::string> Names(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.WriteFile("SHAPE/CUBE.IND", CubeDescription);
        session.Prepare([](Application& app) {
            app.model.currentFileName = "CUBE.IND";
            ASSERT_TRUE(BuildCurrentDescription(app));
        });
        session.Run("", [](Application&) {});   // the cube is loaded
    }
    fs::path Path(const std::string& relative) { return fs::current_path() / relative; }

    MenuSession session;
};

TEST_F(FullDiskTest, ShapeFileKeepsTheOldOneAndSaysWhy)
{
    session.WriteFile("SHAPE/CUBE.SHP", "an older shape file\r\n");
    {
        DiskFillsAt full(100);
        EXPECT_TRUE(session.Run(Click(OptionsX, WriteShapeY) + "wait 500\n",
                                [](Application& app) { RunOptionsMenu(app); }));
    }
    EXPECT_EQ(session.ReadFile("SHAPE/CUBE.SHP"), "an older shape file\r\n");
    EXPECT_EQ(Names(Path("SHAPE")), (std::vector<std::string>{"CUBE.IND", "CUBE.SHP"}));
    EXPECT_TRUE(TextAnywhere(session.screen(), "CUBE.SHP")) << "the user is not told";

    // With room on the disk again the same command writes the file.
    EXPECT_TRUE(session.Run(Click(OptionsX, WriteShapeY) + "wait 500\n",
                            [](Application& app) { RunOptionsMenu(app); }));
    EXPECT_NE(session.ReadFile("SHAPE/CUBE.SHP").find("vertices"), std::string::npos);
}

TEST_F(FullDiskTest, DescriptionFromTheEditorKeepsTheOldOneAndSaysWhy)
{
    // The same cube in other colours: a description the editor would replace
    // once a distance is typed (a look without a change writes nothing).
    std::string older = CubeDescription;
    std::replace(older.begin(), older.end(), '2', '4');
    session.WriteFile("SHAPE/CUBE.IND", older);
    const std::string typeDistance = "click 440 145\ntype 1.5\nkey enter\nwait 20\n";
    {
        DiskFillsAt full(60);
        session.Run(Click(OptionsX, EditorY) + typeDistance + Click(EditorOkayX, EditorOkayY) + "wait 500\n",
                    [](Application& app) { RunOptionsMenu(app); });
    }
    EXPECT_EQ(session.ReadFile("SHAPE/CUBE.IND"), older);
    EXPECT_EQ(Names(Path("SHAPE")), (std::vector<std::string>{"CUBE.IND"}));
    EXPECT_TRUE(TextAnywhere(session.screen(), "SHAPE\\CUBE.IND: the file could not be written"))
        << "the user is not told";
    for (const char* band : {"v_1", "v_2", "v_3"})
        EXPECT_FALSE(session.Exists(band)) << band;

    // The program goes on: with room again the editor writes the description.
    session.Run(Click(OptionsX, EditorY) + typeDistance + Click(EditorOkayX, EditorOkayY) + "wait 500\n" +
                    Click(OptionsX, OkayY),
                [](Application& app) { RunOptionsMenu(app); });
    EXPECT_NE(session.ReadFile("SHAPE/CUBE.IND"), older);
    EXPECT_EQ(session.app().model.vertexCount, 8);
}

TEST_F(FullDiskTest, PageKeepsTheOldOneAndSaysWhy)
{
    fs::create_directories(Path("PS"));
    session.WriteFile("PS/CUBE.PS", "%! an older page\r\nshowpage\r\n");
    {
        DiskFillsAt full(200);
        session.Run("wait 3000\n", [](Application& app) {
            app.postScript.psFileName = "CUBE.PS";
            app.view.postScriptOutput = true;
            app.UpdateView(AxisRedraw, PanNone, 0);
        });
    }
    EXPECT_EQ(session.ReadFile("PS/CUBE.PS"), "%! an older page\r\nshowpage\r\n");
    EXPECT_EQ(Names(Path("PS")), (std::vector<std::string>{"CUBE.PS"}));
    EXPECT_FALSE(session.app().view.postScriptOutput);
    EXPECT_TRUE(TextAnywhere(session.screen(), "CUBE.PS")) << "the user is not told";

    // With room again the page is written whole.
    session.Run("", [](Application& app) {
        app.postScript.psFileName = "CUBE.PS";
        app.view.postScriptOutput = true;
        app.UpdateView(AxisRedraw, PanNone, 0);
    });
    const std::string page = session.ReadFile("PS/CUBE.PS");
    EXPECT_NE(page.find("%%BoundingBox"), std::string::npos);
    EXPECT_NE(page.find("showpage"), std::string::npos);
}

TEST_F(FullDiskTest, EditorRefusesADescriptionThatWouldNotReadBack)
{
    // A cell line typed as a path, not as numbers: the old description stays.
    session.Run(Click(OptionsX, EditorY) + "click 290 87\ntype ../\nkey enter\nwait 20\n"
                "key enter\nwait 20\n" + Click(EditorOkayX, EditorOkayY) + "wait 500\n",
                [](Application& app) { RunOptionsMenu(app); });
    EXPECT_EQ(session.ReadFile("SHAPE/CUBE.IND"), CubeDescription);
    EXPECT_TRUE(TextAnywhere(session.screen(), "not written")) << "the user is not told";
}

TEST_F(FullDiskTest, EditorKeepsARefusedTableToBeMended)
{
    // The count is lowered to 5, the cell typed as a path: okay is refused
    // and the editor stays. The cell typed again as numbers, the second okay
    // writes the table with the count as it was left.
    const std::string okay = Click(EditorOkayX, EditorOkayY) + "wait 500\n";
    const std::string cell = "click 290 87\nwait 500\n";
    session.Run(Click(OptionsX, EditorY) + "click 290 107\nwait 500\ntype 5\nkey enter\nwait 500\n" +
                    cell + "type ../\nkey enter\nwait 500\nkey enter\nwait 500\n" + okay +
                    "click 320 330\nwait 1000\n" +
                    cell + "type 4.5 4.5 4.5\nkey enter\nwait 500\nkey enter\nwait 500\n" + okay,
                [](Application& app) { RunOptionsMenu(app); });
    const std::string written = session.ReadFile("SHAPE/CUBE.IND");
    EXPECT_EQ(written.substr(0, 12), "4.5 4.5 4.5 ") << written;
    EXPECT_NE(written.find("\r\n5\r\n"), std::string::npos) << written;
}

// The played program in a working directory of its own. Opens the options
// menu, writes the shape file, asks for a page and runs the editor to its
// okay button, after the first chooser has taken its first entry.
const std::string EveryWrite =
    "click 60 98\nwait 500\n"                                     // first chooser: CUBE.IND
    "click 340 460\nwait 500\n" + Click(OptionsX, WriteShapeY) +  // write *.shp
    "wait 2000\nkey enter\nwait 500\nclick 320 240\nwait 500\n" + Click(OptionsX, OkayY) +
    "wait 500\nclick 450 460\nwait 500\nclick 450 410\nwait 500\nkey enter\nwait 3000\n"  // a page
    "key enter\nwait 500\nclick 320 240\nwait 500\n"
    "click 340 460\nwait 500\n" + Click(OptionsX, EditorY) +      // the editor, then okay
    Click(EditorOkayX, EditorOkayY) + "wait 2000\nkey enter\nwait 500\nclick 320 240\nwait 500\n" +
    Click(OptionsX, OkayY) + "wait 500\nshot end.png\n";

// Runs the program on the script in directory as a user who cannot write
// where the directory forbids it (root writes anywhere, so it plays nobody);
// the exit code, with standard output and error in output.
int PlayAsUser(const fs::path& directory, const fs::path& script, std::string& output)
{
    std::string command = "cd '" + directory.string() + "' && ";
    if (geteuid() == 0)
        command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    command += std::string("'") + QUANVEX_PROGRAM + "' --play '" + script.string() + "' 2>&1";
    output.clear();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadOnlyDirectoryTest, EveryWriteIsRefusedAloudAndNothingChanges)
{
    if (geteuid() == 0 &&
        std::system((std::string("setpriv --reuid=65534 --regid=65534 --clear-groups test -x '") +
                     QUANVEX_PROGRAM + "'").c_str()) != 0)
        GTEST_SKIP() << "the superuser's stand-in cannot reach the program here";
    ProgramRun run;
    run.WriteFile("SHAPE/CUBE.IND", CubeDescription);
    run.WriteFile("SHAPE/CUBE.SHP", "an older shape file\r\n");
    run.WriteFile("PS/SHAPE.PS", "%! an older page\r\nshowpage\r\n");
    // The script and its shot live outside, in a directory anyone may write.
    const fs::path outside = run.directory().string() + "_outside";
    fs::create_directories(outside);
    fs::permissions(outside, fs::perms::all);
    {
        std::ofstream script(outside / "faults.play", std::ios::binary);
        std::string text = EveryWrite;
        text.replace(text.find("shot end.png"), 12, "shot " + (outside / "end.png").string());
        script << text;
    }
    for (const char* directory : {"SHAPE", "PS", "."})
        fs::permissions(run.directory() / directory, fs::perms::owner_exec | fs::perms::group_exec |
                        fs::perms::others_exec | fs::perms::owner_read | fs::perms::group_read |
                        fs::perms::others_read);
    std::string output;
    const int status = PlayAsUser(run.directory(), outside / "faults.play", output);
    for (const char* directory : {".", "SHAPE", "PS"})
        fs::permissions(run.directory() / directory, fs::perms::owner_all, fs::perm_options::add);

    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(fs::exists(outside / "end.png")) << "the run ended early:\n" << output;
    EXPECT_NE(output.find("beep"), std::string::npos) << output;
    EXPECT_EQ(run.Exists("SHAPE/CUBE.IND"), true);
    std::ifstream shape(run.directory() / "SHAPE/CUBE.SHP", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(shape), {}), "an older shape file\r\n");
    std::ifstream page(run.directory() / "PS/SHAPE.PS", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(page), {}), "%! an older page\r\nshowpage\r\n");
    EXPECT_EQ(Names(run.directory() / "SHAPE"), (std::vector<std::string>{"CUBE.IND", "CUBE.SHP"}));
    EXPECT_EQ(Names(run.directory() / "PS"), (std::vector<std::string>{"SHAPE.PS"}));
    fs::remove_all(outside);
}

TEST(MissingDirectoryTest, WithoutPsThePageMakesItAndWithoutShapeTheProgramGoesOn)
{
    {
        ProgramRun run;
        run.WriteFile("SHAPE/CUBE.IND", CubeDescription);
        fs::remove_all(run.directory() / "PS");
        EXPECT_EQ(run.Play(EveryWrite), 0) << run.out();
        EXPECT_TRUE(run.Exists("end.png")) << "the run ended early";
        EXPECT_TRUE(run.Exists("PS/SHAPE.PS"));
        EXPECT_TRUE(run.Exists("SHAPE/CUBE.SHP"));
    }
    {
        ProgramRun run(false);   // neither SHAPE\ nor PS\ .
        EXPECT_EQ(run.Play(EveryWrite), 0) << run.out();
        EXPECT_TRUE(run.Exists("end.png")) << "the run ended early";
        EXPECT_FALSE(run.Exists("SHAPE"));
        for (const char* band : {"v_1", "v_2", "v_3"})
            EXPECT_FALSE(run.Exists(band)) << band;
    }
}

} // namespace
} // namespace quanvex
