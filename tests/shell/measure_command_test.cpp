/*
 * Runs the measure command on small crystal files and checks its exit code, standard output and
 * standard error. A test starts with an empty scratch directory, writes its descriptions there and
 * hands their relative names to RunCommand; one test starts the program through a shell instead,
 * to redirect its output. Where build or forms takes part, it runs first in the same directory,
 * and measure then reads the file it left. JSON output is parsed and compared by value, while the
 * text report is compared as a string.
 */
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "tests/platform/special_files.h"
#include "tests/shell/command_run.h"

namespace quanvex {
namespace {

using testing::Outcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// The cell comes first, then the number of faces, then a line for each face: h k l, its distance
// and one more number. Planes at distance 1 on both sides of the origin make the cube 2 wide,
// hence the volume 8 and the surface 24 expected below. The number of faces has to agree with the
// lines that follow it.
const char* const Cube = "1 1 1 90 90 90\r\n6\r\n1 0 0 1 1\r\n-1 0 0 1 1\r\n0 1 0 1 1\r\n"
                         "0 -1 0 1 1\r\n0 0 1 1 1\r\n0 0 -1 1 1\r\n";
// The cube without (0 0 -1) and with its face count lowered to 5. Nothing bounds it from below, so
// it runs on without end towards [0 0 -1], the direction the error message has to name.
const char* const Open = "1 1 1 90 90 90\r\n5\r\n1 0 0 1 1\r\n-1 0 0 1 1\r\n0 1 0 1 1\r\n"
                         "0 -1 0 1 1\r\n0 0 1 1 1\r\n";

// A final newline adds no empty element: "a\n" gives one line and an empty text gives none, so
// size() is the number of lines printed. Blank lines in between do count.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One call mixes good and bad files. The cube is named twice and is measured twice, so standard
// output has two lines, and the two bad files still turn the exit code into 2.
TEST(MeasureCommand, FailedFilesAreNamedOnceAndTheOthersStillMeasured)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    here.Write("open.ind", Open);
    const Outcome outcome = RunCommand(here, "measure", {"cube.ind", "missing.ind", "open.ind", "cube.ind", "--json"});
    EXPECT_EQ(outcome.exitCode, 2);
    const std::vector<std::string> out = Lines(outcome.out);
    ASSERT_EQ(out.size(), 2u);
    for (const std::string& line : out) {
        const nlohmann::json json = nlohmann::json::parse(line);
        EXPECT_EQ(json["file"], "cube.ind");
        // Compared without a tolerance: 2 x 2 x 2 must come through the JSON text as exactly 8.
        EXPECT_EQ(json["volume"], 8.0);
    }
    const std::vector<std::string> err = Lines(outcome.err);
    // Has to be an ASSERT, since err[0] and err[1] are read next and do not exist if fewer lines
    // came.
    ASSERT_EQ(err.size(), 2u) << outcome.err;
    // rfind with position 0 can match at the start alone, so this asks for a prefix and leaves the
    // wording after the file name open.
    EXPECT_EQ(err[0].rfind("missing.ind", 0), 0u) << err[0];
    EXPECT_EQ(err[1], "open.ind: the faces do not close the crystal towards [0 0 -1]");
}

TEST(MeasureCommand, ReportOfACube)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    const Outcome outcome = RunCommand(here, "measure", {"cube.ind", "--edges"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    // Takes the report up to the edge table. If that heading were missing, find would give npos,
    // substr the whole output, and the comparison would show it. The sphericity is that of any
    // cube, the cube root of pi/6 = 0.805996.
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find("  edges\n")),
              "cube.ind\n"
              "  6 faces, 6 present, 8 vertices\n"
              "  volume        8\n"
              "  surface area  24\n"
              "  sphericity    0.805996\n"
              "  widths        a 2  b 2  c 2\n"
              "  forms\n"
              "    hkl      faces  present  area %  vanishes at\n"
              "    (1 0 0)      6        6  100.00        never\n");
    // Nine lines are those compared above, two open the edge table, its heading among them, and
    // twelve are the edges of the cube.
    EXPECT_EQ(Lines(outcome.out).size(), 9u + 2 + 12);
}

TEST(MeasureCommand, ShapeFileWrittenByBuildMeasuresAsItsDescription)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    ASSERT_EQ(RunCommand(here, "build", {"cube.ind", "--shp", "cube.shp"}).exitCode, 0);
    const Outcome described = RunCommand(here, "measure", {"cube.ind", "--faces"});
    const Outcome read = RunCommand(here, "measure", {"cube.shp", "--faces"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    // The first line names the file and so differs between the two reports; the comparison starts
    // at the newline after it. Without a newline substr would throw and the test would fail.
    EXPECT_EQ(read.out.substr(read.out.find('\n')), described.out.substr(described.out.find('\n')));
}

// A crystal built with --class writes the shape file of the expanded crystal,
// which measures as that crystal; measuring leaves the folder as it was found.
TEST(MeasureCommand, AnExpandedCrystalsShapeFileMeasuresAsTheCrystalAndNothingIsLeftBehind)
{
    ScratchDirectory here;
    here.Write("garnet.ind", "11.526 11.526 11.526 90 90 90\r\n2\r\n2 1 1 1.2345 12\r\n1 1 0 1.37 10\r\n");
    // Placed before the build, so that a file of this name with contents of its own is shown to
    // survive both commands; it is read again at the end.
    here.Write("CS_VTX.dat", "kept\r\n");
    const Outcome built = RunCommand(here, "build", {"garnet.ind", "--class", "m-3m", "--shp", "garnet.shp"});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // The two lines of the description become 24 faces of {211} and 12 of {110}, 36 together.
    EXPECT_EQ(built.out, "36 faces, 36 present, 62 vertices\n");
    const Outcome described = RunCommand(here, "measure", {"garnet.ind", "--class", "m-3m", "--faces"});
    const Outcome read = RunCommand(here, "measure", {"garnet.shp", "--faces"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out.substr(read.out.find('\n')), described.out.substr(described.out.find('\n')));
    // The shape file holds the full description, distances with their digits.
    EXPECT_NE(here.Read("garnet.shp").find("  2   1   1 1.2345  12\r\n"), std::string::npos);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(here.path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted first. Byte order puts the
    // capitals before the small letters.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"CS_VTX.dat", "SHAPE", "garnet.ind", "garnet.shp"}));
    EXPECT_EQ(here.Read("CS_VTX.dat"), "kept\r\n");
}

// The way the README reads a collection: every bundled example, one JSON line
// each, read back by Python's json module.
TEST(MeasureCommand, BundledExamplesAsJsonLinesReadByPython)
{
    ScratchDirectory here;
    // The option takes the first place, which is why the number of files is arguments.size() - 1
    // at the end.
    std::vector<std::string> arguments = {"--json"};
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QUANVEX_SOURCE_DIR) + "/examples/SHAPE"))
        arguments.push_back(entry.path().string());
    const Outcome outcome = RunCommand(here, "measure", arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    here.Write("all.jsonl", outcome.out);
    // The script stops at the first crystal that breaks a rule: area fractions add up to 1, the
    // present count matches the flags in face_list (Python adds True as 1), and an edge names its
    // lower face first. It prints one line per crystal, which is counted below.
    here.Write("check.py",
               "import json\n"
               "for line in open('all.jsonl'):\n"
               "    c = json.loads(line)\n"
               "    assert abs(sum(f['area_fraction'] for f in c['forms']) - 1) < 1e-12, c['file']\n"
               "    assert c['present'] == sum(f['present'] for f in c['face_list'])\n"
               "    assert all(e['faces'][0] < e['faces'][1] for e in c['edges'])\n"
               "    print(c['file'].split('/')[-1], c['faces'], round(c['volume'], 3))\n");
    // The script opens all.jsonl by a relative name, hence the cd. Errors go to python.txt too, so
    // a failed assertion, which makes python3 exit with a nonzero code, shows its traceback in the
    // message.
    const int status = std::system(("cd " + testing::ShellQuoted(here.path().string()) +
                                    " && python3 check.py > python.txt 2>&1").c_str());
    EXPECT_EQ(status, 0) << here.Read("python.txt");
    EXPECT_EQ(Lines(here.Read("python.txt")).size(), arguments.size() - 1);
}

TEST(MeasureCommand, AClassExpandsTheFormsAndGroupsFacesByOrbit)
{
    ScratchDirectory here;
    // A garnet: {211} and {110} of m-3m, given as one face each.
    here.Write("garnet.ind", "11.526 11.526 11.526 90 90 90\r\n2\r\n2 1 1 1.00 12\r\n1 1 0 1.10 10\r\n");
    const Outcome outcome = RunCommand(here, "measure", {"garnet.ind", "--class", "m-3m", "--json"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const nlohmann::json json = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(json["faces"], 36);
    ASSERT_EQ(json["forms"].size(), 2u);
    // The forms come in the order of the description, {211} before {110}.
    EXPECT_EQ(json["forms"][0]["hkl"], nlohmann::json::parse("[2, 1, 1]"));
    EXPECT_EQ(json["forms"][0]["faces"], 24);
    EXPECT_EQ(json["forms"][1]["faces"], 12);
    const double fractions = json["forms"][0]["area_fraction"].get<double>() + json["forms"][1]["area_fraction"].get<double>();
    EXPECT_NEAR(fractions, 1.0, 1e-12);

    // The same crystal written out by forms measures the same, grouped by symmetry.
    ASSERT_EQ(RunCommand(here, "forms", {"garnet.ind", "--class", "m-3m", "-o", "full.ind"}).exitCode, 0);
    const Outcome full = RunCommand(here, "measure", {"full.ind", "--class", "m-3m", "--json"});
    // The expanded file's forms are faces of one orbit already: expanding again changes nothing.
    const nlohmann::json again = nlohmann::json::parse(full.out);
    EXPECT_EQ(again["faces"], 36);
    // The tolerance is a fraction of the volume, one part in 1e9, so it does not depend on the
    // size of the crystal.
    EXPECT_NEAR(again["volume"].get<double>(), json["volume"].get<double>(), 1e-9 * json["volume"].get<double>());

    // An unknown class stops the command before anything is printed, and the message offers valid
    // names, m-3m among them.
    const Outcome unknown = RunCommand(here, "measure", {"garnet.ind", "--class", "m3x"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("m-3m"), std::string::npos) << "lists the classes";
    EXPECT_EQ(unknown.out, "");
}

TEST(MeasureCommand, OutputThatCannotBeWrittenExitsWith1)
{
    ScratchDirectory here;
    here.Write("cube.ind", Cube);
    // Making a device node usually needs special rights, so the test is skipped where it fails.
    if (!testing::MakeCharacterDevice(here.path() / "full", testing::FullDevice))
        GTEST_SKIP() << "device nodes cannot be made here";
    // Standard output has to go to the device, so the shell does the redirection here; the error
    // text is kept in a file of its own.
    const std::string line = "cd " + testing::ShellQuoted(here.path().string()) + " && " +
                             testing::ShellQuoted(QUANVEX_PROGRAM) + " measure cube.ind --json >full 2>stderr.txt";
    const int status = std::system(line.c_str());
    // std::system gives a wait status, not the exit code, so the code is taken out of it first.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(here.Read("stderr.txt"), "quanvex measure: the results could not be written to standard output\n");
}

// Planes close together and crystals far from the origin, through build and
// measure: a plane given twice (exactly or within the construction's
// tolerance) counts once in the surface and the volume and is present with
// its face's area; a vicinal face keeps its corners; a small crystal far
// out builds whole; one too small for 32-bit coordinates there is refused
// with one line, exit 2.
TEST(MeasureCommand, ClosePlanesAndFarCrystals)
{
    const std::string cell = "1 1 1 90 90 90\r\n";
    const std::string sides = "1 0 0 1 1\r\n-1 0 0 1 1\r\n0 1 0 1 1\r\n0 -1 0 1 1\r\n0 0 1 1 1\r\n0 0 -1 1 1\r\n";
    // Four sides lean towards the z axis and the base has distance -2, so the crystal lies above z
    // = 2, away from the origin. The tip is at z = s times the root of 2: for 1.41422417 that is
    // 2.000015, a height of 1.5e-5 and a base 3e-5 across.
    auto pyramid = [&](const char* side) {
        const std::string s = side;
        return cell + "5\r\n1 0 1 " + s + " 1\r\n-1 0 1 " + s + " 1\r\n0 1 1 " + s + " 1\r\n0 -1 1 " + s +
               " 1\r\n0 0 -1 -2 2\r\n";
    };
    struct Row {
        const char* name;
        std::string description;
        std::string counts;    // the build's line; empty: refused
        // A volume of 0 means that the row gives no figures and these three are not compared.
        double volume, surface, lastArea;
    };
    // The vicinal plane is 100x + y = 100.91995. It meets x = 1 at y = 0.91995 and y = 1 at x =
    // 0.9992, so it cuts off one upright edge: two corners go, four come, and 8 become 10.
    const Row rows[] = {
        {"given twice", cell + "7\r\n" + sides + "1 0 0 1 2\r\n", "7 faces, 7 present, 8 vertices", 8, 24, 4},
        {"again at 1.0000001", cell + "7\r\n" + sides + "1 0 0 1.0000001 2\r\n", "7 faces, 7 present, 8 vertices", 8,
         24, 4},
        {"(2 0 0) at 1.000001", cell + "7\r\n" + sides + "2 0 0 1.000001 2\r\n", "7 faces, 7 present, 8 vertices", 8,
         24, 4},
        {"vicinal", cell + "7\r\n" + sides + "100 1 0 1.009149 2\r\n", "7 faces, 7 present, 10 vertices", 0, 0, 0},
        {"pyramid 3e-5 across, 2 out", pyramid("1.41422417"), "5 faces, 5 present, 5 vertices", 0, 0, 0},
        {"pyramid 3e-7 across, 2 out", pyramid("1.41421367"), "", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDirectory here;
        here.Write("x.ind", row.description);
        const Outcome built = RunCommand(here, "build", {"x.ind"});
        const Outcome measured = RunCommand(here, "measure", {"x.ind", "--json"});
        // Both commands must refuse the crystal in the same way, with one line and no output;
        // there is no JSON to read afterwards.
        if (row.counts.empty()) {
            for (const Outcome& outcome : {built, measured}) {
                EXPECT_EQ(outcome.exitCode, 2);
                EXPECT_EQ(outcome.out, "");
                ASSERT_EQ(Lines(outcome.err).size(), 1u) << outcome.err;
                EXPECT_EQ(outcome.err.rfind("x.ind: the crystal is too small for its distance from the origin: it is ", 0),
                          0u)
                    << outcome.err;
            }
            continue;
        }
        EXPECT_EQ(built.exitCode, 0) << built.err;
        EXPECT_EQ(built.out, row.counts + "\n");
        ASSERT_EQ(measured.exitCode, 0) << measured.err;
        const nlohmann::json json = nlohmann::json::parse(measured.out);
        for (const nlohmann::json& face : json["face_list"])
            EXPECT_TRUE(!face["present"].get<bool>() || face["area"].get<double>() > 0) << face.dump();
        // The repeated plane stands last in the file and reports its full 2 x 2 face, area 4. The
        // surface stays 24 and not 28, which shows that the shared face was added once.
        if (row.volume > 0) {
            EXPECT_NEAR(json["volume"].get<double>(), row.volume, 1e-12);
            EXPECT_NEAR(json["surface_area"].get<double>(), row.surface, 1e-12);
            EXPECT_NEAR(json["face_list"].back()["area"].get<double>(), row.lastArea, 1e-12);
        }
    }
}

// An option alone is no path, so there is nothing to measure; the one line on standard error
// starts from the program and command name, not from a file.
TEST(MeasureCommand, WithoutAPathItIsAUsageError)
{
    ScratchDirectory here;
    const Outcome outcome = RunCommand(here, "measure", {"--json"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(Lines(outcome.err).size(), 1u);
    EXPECT_NE(outcome.err.find("quanvex measure: "), std::string::npos) << outcome.err;
}

} // namespace
} // namespace quanvex
