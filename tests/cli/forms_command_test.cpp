/*
 * Runs the built program on small crystal descriptions and checks how it expands forms by a
 * crystal class or space group, and which habits it predicts with --bfdh. Each test fills a
 * scratch directory, starts the program through RunCommand, and compares exit code, printed text
 * and the files left behind. Several tests build or measure a description that an earlier run
 * wrote into the same directory, so the order of the runs matters there. The expected counts
 * follow from the symmetry: the faces of all forms are added up, and those that nearer faces cut
 * off are not counted as present.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/crystallography/many_forms.h"

#include "tests/cli/command_run.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::CommandOutcome;
using testing::RunCommand;
using testing::ScratchDirectory;

// One face for each form, with its distance and colour. Class 321 makes six faces of each, which
// gives the 18 faces of QuartzExpanded.
const char* const QuartzForms = "4.913 4.913 5.405 90 90 120\r\n3\r\n1 0 0 1.00 14\r\n1 0 1 1.10 12\r\n0 1 1 1.25 9\r\n";
// In m-3m {211} has 24 faces and {110} has 12, together 36. In -43m, which has no centre of
// symmetry, {211} keeps only 12, together 24.
const char* const GarnetForms = "11.526 11.526 11.526 90 90 90\r\n2\r\n2 1 1 1.00 12\r\n1 1 0 1.1 10\r\n";
// A cell without any forms, so that a habit predicted from it holds predicted faces only.
const char* const GarnetCell = "11.526 11.526 11.526 90 90 90\r\n0\r\n";

// Quartz in 321: the prism m {100}, the rhombohedra r {101} and z {011}.
const char* const QuartzExpanded =
    "4.913  4.913  5.405  90.00  90.00  120.00 \r\n18\r\n"
    "  1   0   0  1.00  14\r\n  1  -1   0  1.00  14\r\n  0   1   0  1.00  14\r\n"
    "  0  -1   0  1.00  14\r\n -1   1   0  1.00  14\r\n -1   0   0  1.00  14\r\n"
    "  1   0   1  1.10  12\r\n  1  -1  -1  1.10  12\r\n  0   1  -1  1.10  12\r\n"
    "  0  -1   1  1.10  12\r\n -1   1   1  1.10  12\r\n -1   0  -1  1.10  12\r\n"
    "  0   1   1  1.25   9\r\n  1   0  -1  1.25   9\r\n  1  -1   1  1.25   9\r\n"
    "  0  -1  -1  1.25   9\r\n -1   1  -1  1.25   9\r\n -1   0   1  1.25   9\r\n";

TEST(FormsCommand, WritesTheFullDescriptionToATargetOrToStandardOutput)
{
    ScratchDirectory here;
    here.Write("quartz-forms.ind", QuartzForms);
    const CommandOutcome toFile = RunCommand(here, {"forms", "quartz-forms.ind", "--class", "321", "-o", "quartz.ind"});
    EXPECT_EQ(toFile.exitCode, 0);
    // With a target named and nothing predicted there is nothing left to print; the table of forms
    // appears only with --bfdh.
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(toFile.err, "");
    EXPECT_EQ(here.Read("quartz.ind"), QuartzExpanded);

    // P3_121 belongs to class 321, so the space group must give the same text as the class, this
    // time on standard output because no -o is given.
    const CommandOutcome toOutput = RunCommand(here, {"forms", "quartz-forms.ind", "--space-group", "P3_121"});
    EXPECT_EQ(toOutput.exitCode, 0);
    EXPECT_EQ(toOutput.out, QuartzExpanded);
}

TEST(FormsCommand, BuildWithASymmetryBuildsWhatTheExpandedFileBuilds)
{
    ScratchDirectory here;
    here.Write("quartz-forms.ind", QuartzForms);
    here.Write("garnet-forms.ind", GarnetForms);
    struct Case {
        const char* source;
        std::vector<std::string> symmetry;
        const char* counts;
    };
    // Each crystal is tried with a class, and the garnet also with the space group Ia-3d, whose
    // class is m-3m and whose counts are therefore the same. The value -43m starts with a dash and
    // must still be taken as the class, not as an option.
    const Case cases[] = {
        {"quartz-forms.ind", {"--class", "32"}, "18 faces, 18 present, 32 vertices\n"},
        {"garnet-forms.ind", {"--class", "m-3m"}, "36 faces, 36 present, 62 vertices\n"},
        {"garnet-forms.ind", {"--space-group", "Ia-3d"}, "36 faces, 36 present, 62 vertices\n"},
        {"garnet-forms.ind", {"--class", "-43m"}, "24 faces, 24 present, 32 vertices\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> forms = {"forms", c.source, "-o", "expanded.ind"};
        forms.insert(forms.end(), c.symmetry.begin(), c.symmetry.end());
        // The cases share expanded.ind, so going on after a failure would build the file left by
        // the case before.
        ASSERT_EQ(RunCommand(here, forms).exitCode, 0);
        // No symmetry is given here, because the expanded file already lists every face.
        const CommandOutcome fromFile = RunCommand(here, {"build", "expanded.ind", "--png", "file.png"});
        std::vector<std::string> build = {"build", c.source, "--png", "memory.png"};
        build.insert(build.end(), c.symmetry.begin(), c.symmetry.end());
        const CommandOutcome inMemory = RunCommand(here, build);
        EXPECT_EQ(inMemory.exitCode, 0) << inMemory.err;
        EXPECT_EQ(inMemory.out, c.counts) << c.symmetry[1];
        EXPECT_EQ(fromFile.out, c.counts) << c.symmetry[1];
        // Equal counts could hide different faces, distances or colours; identical pictures leave
        // much less room for that.
        EXPECT_EQ(here.Read("memory.png"), here.Read("file.png")) << c.symmetry[1];
    }
}

TEST(FormsCommand, RefusesWithOneLineAndExitCode2)
{
    ScratchDirectory here;
    here.Write("garnet-forms.ind", GarnetForms);
    here.Write("many.ind", testing::TwentyOneGeneralForms());
    here.Write("broken.ind", "1 1 1 90 90 90\r\n1\r\n1 0 x 1 1\r\n");
    // An empty file is enough, since build is expected to refuse the symmetry for this kind of
    // source and not to complain about its contents.
    here.Write("cube.shp", "");
    struct Case {
        std::vector<std::string> arguments;
        const char* messageStart;
    };
    // Messages about the options begin with the command, those about an input with its file name
    // and, where there is one, the line. Where two options exclude each other the expected start
    // is kept short, so either may be named first. For --bfdh, 0 is out of range, while 100 is a
    // permitted value that fails later, when the predicted faces pass the limit of 1000.
    const Case cases[] = {
        {{"forms", "garnet-forms.ind", "--class", "m3"}, "quanvex forms: unknown crystal class 'm3'; the classes are 1, -1,"},
        {{"forms", "garnet-forms.ind", "--space-group", "Ia-3b"},
         "quanvex forms: unknown space group 'Ia-3b' (did you mean Ia-3, Ia-3d?); give its Hermann-Mauguin symbol"},
        {{"measure", "garnet-forms.ind", "--space-group", "Fm-3m:2"},
         "quanvex measure: unknown space group 'Fm-3m:2' (did you mean Fm-3m?); give its"},
        {{"forms", "garnet-forms.ind"}, "quanvex forms: give the symmetry of the forms with --class"},
        {{"forms", "garnet-forms.ind", "--class", "m-3m", "--space-group", "Ia-3d"}, "quanvex forms: --"},
        {{"forms", "many.ind", "--class", "m-3m"},
         "many.ind, line 23: the forms up to this line give 1008 faces in m-3m; a crystal has at most 1000"},
        {{"forms", "broken.ind", "--class", "m-3m"}, "broken.ind, line 3: l must be a number, found x"},
        {{"forms", "missing.ind", "--class", "m-3m"}, "missing.ind: the file does not exist"},
        {{"forms", "garnet-forms.ind", "--space-group", "Ia-3d", "--bfdh", "2", "--centring", "I"}, "quanvex forms: "},
        {{"forms", "garnet-forms.ind", "--class", "m-3m", "--centring", "I"}, "quanvex forms: --centring requires --bfdh"},
        {{"forms", "garnet-forms.ind", "--class", "m-3m", "--bfdh", "2", "--centring", "K"},
         "quanvex forms: --centring takes one of P, A, B, C, I, F, R, found K"},
        {{"forms", "garnet-forms.ind", "--class", "m-3m", "--bfdh", "0"}, "quanvex forms: --bfdh"},
        {{"forms", "garnet-forms.ind", "--class", "m-3m", "--bfdh", "100"},
         "garnet-forms.ind: the faces and the 55 predicted forms give 1730 faces; a crystal has at most 1000"},
        {{"build", "garnet-forms.ind", "--class", "5"}, "quanvex build: unknown crystal class '5'; the classes are"},
        {{"build", "many.ind", "--class", "m-3m"}, "many.ind, line 23: the forms up to this line give 1008 faces"},
        {{"build", "cube.shp", "--class", "m-3m"}, "quanvex build: --class and --space-group expand the forms"},
    };
    for (const Case& c : cases) {
        const CommandOutcome outcome = RunCommand(here, c.arguments);
        EXPECT_EQ(outcome.exitCode, 2) << c.messageStart;
        EXPECT_EQ(outcome.out, "") << c.messageStart;
        // rfind with position 0 looks at the start of the text only, so this asks whether the
        // message begins with the expected words.
        EXPECT_EQ(outcome.err.rfind(c.messageStart, 0), 0u) << outcome.err;
        // The first line end must be the last character, so there is exactly one line. Empty text
        // would pass this comparison, npos on both sides, but not the one before it.
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    }
    EXPECT_FALSE(here.Exists("expanded.ind"));
}

TEST(FormsCommand, ATargetThatCannotBeWrittenGivesExitCode1AndKeepsTheOldFile)
{
    ScratchDirectory here;
    here.Write("garnet-forms.ind", GarnetForms);
    // Source and class are valid and only the target's directory is missing, so the outcome is 1,
    // an output not written, and not 2.
    const CommandOutcome outcome =
        RunCommand(here, {"forms", "garnet-forms.ind", "--class", "m-3m", "-o", "no/such/dir/garnet.ind"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.rfind("quanvex forms: no/such/dir/garnet.ind: the file could not be written", 0), 0u)
        << outcome.err;
}

TEST(FormsCommand, ACellThatDoesNotFitTheClassIsAWarningAndTheFileIsWritten)
{
    ScratchDirectory here;
    // The cell is longer along c, 7 against 5, while m-3m asks for three equal edges.
    here.Write("long.ind", "5 5 7 90 90 90\r\n1\r\n1 1 1 1 12\r\n");
    const CommandOutcome outcome = RunCommand(here, {"forms", "long.ind", "--class", "m-3m", "-o", "out.ind"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err,
              "long.ind: warning: the cell does not fit the cubic lattice of m-3m (a = b = c and alpha = beta = "
              "gamma = 90 degrees, within 0.1 % and 0.01 degrees)\n");
    // The 43 characters are the cell line, the count and their line ends. The cell is written as
    // given, not made cubic, and {111} still becomes its 8 faces.
    EXPECT_EQ(here.Read("out.ind").substr(0, 43), "5.00  5.00  7.00  90.00  90.00  90.00 \r\n8\r\n");
    // build expands the same forms in memory and must give the same warning without failing. The 8
    // faces meet in the 6 corners of a stretched octahedron.
    const CommandOutcome built = RunCommand(here, {"build", "long.ind", "--class", "m-3m"});
    EXPECT_EQ(built.exitCode, 0);
    EXPECT_EQ(built.out, "8 faces, 8 present, 6 vertices\n");
    EXPECT_EQ(built.err.rfind("long.ind: warning: the cell does not fit the cubic lattice of m-3m", 0), 0u);
}

// Monoclinic, unique axis b: the settings of P2_1/c differ in their
// absences, so the predicted habit tells which setting a symbol named.
TEST(FormsCommand, AShortSymbolOfAnotherMonoclinicCellIsItsFullSymbol)
{
    ScratchDirectory here;
    here.Write("monoclinic.ind", "5.2 7.1 8.3 90 104.5 90\r\n1\r\n1 0 0 1.00 7\r\n");
    // Without -o the description goes to standard output and is returned; the table of forms goes
    // to standard error.
    auto formsIn = [&](const char* spaceGroup) {
        const CommandOutcome run =
            RunCommand(here, {"forms", "monoclinic.ind", "--space-group", spaceGroup, "--bfdh", "6"});
        EXPECT_EQ(run.exitCode, 0) << spaceGroup << ": " << run.err;
        // Only the table of the predicted forms, no warning.
        EXPECT_EQ(run.err.find("warning"), std::string::npos) << spaceGroup << ": " << run.err;
        return run.out;
    };
    const std::string full = formsIn("P 1 21/n 1");
    // If every run printed nothing, the equalities below would hold without proving anything.
    EXPECT_NE(full, "");
    EXPECT_EQ(formsIn("P21/n"), full);
    EXPECT_EQ(formsIn("P2_1/n"), full);
    EXPECT_EQ(formsIn("Hall:-P 2yn"), full);
    // The c glide extinguishes other reflections than the n glide, so the same cell must give
    // another habit. This also shows that the comparison can tell two settings apart.
    EXPECT_NE(formsIn("P21/c"), full);
}

// The first lines of each predicted form: its greatest face, distance and colour.
std::vector<std::string> FormHeads(const std::string& description)
{
    std::vector<std::string> heads;
    std::string previous;
    // Steps over two line ends, those of the cell line and of the count, to the first face.
    std::size_t start = description.find("\r\n", description.find("\r\n") + 2) + 2;
    // Every line must end in CRLF: the last one brings start to the end of the text, which ends
    // the loop. A description without faces gives an empty list.
    while (start < description.size()) {
        const std::size_t end = description.find("\r\n", start);
        const std::string line = description.substr(start, end - start);
        // The three indices fill the first 11 columns, so the text from column 12 on holds
        // distance and colour. A line starts a new form when this text differs from the line
        // before; neighbouring forms with the same distance and colour would count as one.
        if (line.substr(12) != previous)
            heads.push_back(line);
        previous = line.substr(12);
        start = end + 2;
    }
    return heads;
}

TEST(FormsCommand, PredictsTheGarnetAndSpinelHabitsFromTheirSpaceGroups)
{
    ScratchDirectory here;
    here.Write("garnet.ind", GarnetCell);
    here.Write("spinel.ind", "8.08 8.08 8.08 90 90 90\r\n0\r\n");
    const CommandOutcome donnayHarker = RunCommand(here, {"forms", "garnet.ind", "--space-group", "Ia-3d", "--bfdh", "2"});
    EXPECT_EQ(donnayHarker.exitCode, 0);
    // The cell line takes 46 characters, the count and its line end four more. The 36 faces are 24
    // of {211} and 12 of {220}.
    EXPECT_EQ(donnayHarker.out.substr(0, 50), "11.526  11.526  11.526  90.00  90.00  90.00 \r\n36\r\n");
    // In a cubic cell the distance grows with the root of h²+k²+l², and the nearest form is set to
    // 1.00: the root of 8/6 is 1.154701. Ia-3d forbids (1 1 0) and (2 0 0), so {211} comes first.
    EXPECT_EQ(FormHeads(donnayHarker.out),
              (std::vector<std::string>{"  2   1   1  1.00  12", "  2   2   0 1.154701  10"}));

    const CommandOutcome bravais =
        RunCommand(here, {"forms", "garnet.ind", "--class", "m-3m", "--centring", "I", "--bfdh", "2"});
    EXPECT_EQ(FormHeads(bravais.out), (std::vector<std::string>{"  1   1   0  1.00  12", "  2   0   0 1.414214  10"}));
    // Without --centring no reflection is left out, so {100} is the nearest form.
    const CommandOutcome primitive = RunCommand(here, {"forms", "garnet.ind", "--class", "m-3m", "--bfdh", "1"});
    EXPECT_EQ(FormHeads(primitive.out), (std::vector<std::string>{"  1   0   0  1.00  12"}));

    const CommandOutcome spinel = RunCommand(here, {"forms", "spinel.ind", "--space-group", "Fd-3m", "--bfdh", "2"});
    // Fd-3m allows (1 1 1) and then (2 2 0), at the root of 8/3, 1.632993.
    EXPECT_EQ(FormHeads(spinel.out), (std::vector<std::string>{"  1   1   1  1.00  12", "  2   2   0 1.632993  10"}));
}

// Urea's Donnay-Harker habit: at the ratio's six decimals the two {111}
// forms pass through the corners of {110} and {101} (they vanish at their own
// distance), so they touch without a face; written to two decimals, as the
// forms once were, they cut small triangles off every corner.
TEST(FormsCommand, UreasPredictedHabitIsBuiltWhole)
{
    ScratchDirectory here;
    here.Write("urea.ind", "5.565 5.565 4.684 90 90 90\r\n0\r\n");
    ASSERT_EQ(RunCommand(here, {"forms", "urea.ind", "--space-group", "P-421m", "--bfdh", "5", "-o", "habit.ind"}).exitCode,
              0);
    EXPECT_NE(here.Read("habit.ind").find("  1   1   1 1.554632  14\r\n"), std::string::npos);
    // The five forms have 2, 4, 8, 4 and 4 faces, 22 in all. The last two are the {111} forms, and
    // without their 8 faces 14 are present.
    EXPECT_EQ(RunCommand(here, {"build", "habit.ind"}).out, "22 faces, 14 present, 16 vertices\n");
    const CommandOutcome measured = RunCommand(here, {"measure", "habit.ind"});
    // A form that is cut off entirely stays in the report, with its 4 faces, none present and no
    // area.
    EXPECT_NE(measured.out.find("(1 1 1)       4        0    0.00      1.55463"), std::string::npos) << measured.out;

    // The same five forms with distances of two decimals: 1.55 is a little nearer than 1.554632,
    // enough for all 8 faces of the {111} forms to appear.
    here.Write("rounded.ind", "5.565 5.565 4.684 90 90 90\r\n5\r\n0 0 1 1.00 12\r\n1 1 0 1.19 10\r\n"
                              "1 0 1 1.31 9\r\n1 1 1 1.55 14\r\n1 1 -1 1.55 11\r\n");
    EXPECT_EQ(RunCommand(here, {"build", "rounded.ind", "--class", "-42m"}).out, "22 faces, 22 present, 40 vertices\n");
}

TEST(FormsCommand, SourceFormsComeFirstAndKeepTheirFaces)
{
    ScratchDirectory here;
    // Distance 0.9 is nearer than any predicted form, since those start at 1.00, and colour 7
    // marks the form in the output. The prediction must neither rescale it nor replace it.
    here.Write("garnet.ind", "11.526 11.526 11.526 90 90 90\r\n1\r\n1 1 0 0.9 7\r\n");
    const CommandOutcome outcome =
        RunCommand(here, {"forms", "garnet.ind", "--space-group", "Ia-3d", "--bfdh", "2", "-o", "habit.ind"});
    EXPECT_EQ(outcome.exitCode, 0);
    // {110} of the source (12 faces, colour 7), {211} (24), and {110} again as
    // (220), which its nearer faces hide.
    EXPECT_EQ(FormHeads(here.Read("habit.ind")),
              (std::vector<std::string>{"  1   1   0  0.90   7", "  2   1   1  1.00  12", "  2   2   0 1.154701  10"}));
    // The count follows the 46 characters of the cell line: 12, 24 and 12 faces make 48. The two
    // blanks after it begin the first face line.
    EXPECT_EQ(here.Read("habit.ind").substr(46, 6), "48\r\n  ");
    EXPECT_EQ(RunCommand(here, {"build", "habit.ind"}).out, "48 faces, 36 present, 62 vertices\n");
}

// Where the description and the table of forms go: --json puts its line on
// standard output and the description only where -o names a file; -o - is
// standard output, never a file named "-".
TEST(FormsCommand, TheJsonLineGoesToStandardOutputAndTheDescriptionWhereONames)
{
    ScratchDirectory here;
    here.Write("garnet.ind", GarnetCell);
    const std::vector<std::string> predict = {"forms", "garnet.ind", "--space-group", "Ia-3d", "--bfdh", "2"};
    enum class Stream { Nothing, Description, Table, Json };
    // A description printed to standard output sends the table to standard error; a description in
    // a file frees standard output for the table. --json with -o - would put two things on
    // standard output and is refused.
    const struct {
        std::vector<std::string> words;
        int exitCode;
        Stream out;
        Stream err;
        bool file;   // habit.ind written
    } cases[] = {
        {{"--json"}, 0, Stream::Json, Stream::Nothing, false},
        {{"--json", "-o", "habit.ind"}, 0, Stream::Json, Stream::Nothing, true},
        {{"--json", "-o", "-"}, 2, Stream::Nothing, Stream::Nothing, false},
        {{}, 0, Stream::Description, Stream::Table, false},
        {{"-o", "-"}, 0, Stream::Description, Stream::Table, false},
        {{"-o", "habit.ind"}, 0, Stream::Table, Stream::Nothing, true},
    };
    // Tells the kinds of output apart by their marks: a description begins with the cell and lacks
    // the word reflection, the table has that word but not the cell, and JSON is a single line
    // beginning with the file.
    const auto holds = [](const std::string& text, Stream stream) {
        switch (stream) {
        case Stream::Nothing: return text.empty();
        case Stream::Description: return text.rfind("11.526", 0) == 0 && text.find("reflection") == std::string::npos;
        case Stream::Table: return text.find("reflection") != std::string::npos && text.find("11.526") == std::string::npos;
        case Stream::Json:
            return text.rfind("{\"file\":", 0) == 0 && text.find('\n') == text.size() - 1;
        }
        return false;
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = predict;
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        const CommandOutcome run = RunCommand(here, arguments);
        // The leading :: is needed, because inside quanvex the name testing means quanvex::testing
        // and not GoogleTest's namespace.
        const std::string words = ::testing::PrintToString(c.words);
        EXPECT_EQ(run.exitCode, c.exitCode) << words << run.err;
        EXPECT_TRUE(holds(run.out, c.out)) << words << " out: " << run.out;
        // A refused run prints its message on standard error, which is none of the kinds above, so
        // the stream is checked only after a success.
        if (c.exitCode == 0) {
            EXPECT_TRUE(holds(run.err, c.err)) << words << " err: " << run.err;
        }
        EXPECT_EQ(std::filesystem::exists(here.path() / "habit.ind"), c.file) << words;
        EXPECT_FALSE(std::filesystem::exists(here.path() / "-")) << words;
        // Otherwise the file would still be there for the next case, which may expect none.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(here.path() / "habit.ind");
    }
}

} // namespace
} // namespace quanvex
