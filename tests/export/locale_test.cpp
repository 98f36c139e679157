// Pictures and nets are the same bytes whatever locale the host program set:
// the numbers in an SVG are C's, never "12,5".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "export/net_layout.h"
#include "export/net_picture.h"
#include "export/paper_net.h"
#include "export/publication_picture.h"
#include "export/solid.h"
#include "tests/export/shown_example.h"
#include "tests/model/comma_locale.h"

namespace quanvex {
namespace {

using testing::Clinographic;
using testing::CommaLocale;
using testing::Show;
using testing::Shown;

// Draws the same pictures before and after the locale is changed and compares the bytes.
TEST(Locale, ACommaLocaleChangesNoByteOfAPictureOrANet)
{
    const Shown quartz = Show("QUARTZ.IND", Clinographic(RenderMode::Shading, true));
    const CrystalModel& model = *quartz.model;
    PictureOptions options;
    options.scaleBar = true;
    // Solid, unfolded net and laid out net are made one from the other, so a failure must stop the
    // test at the step that caused it.
    const SolidResult made = MakeSolid(model, false, 0.0);
    ASSERT_TRUE(made.ok()) << made.problem;
    const PaperNet net = UnfoldSolid(made.solid);
    ASSERT_TRUE(net.ok()) << net.problem;
    // A width of its own, not a whole number of millimetres, for the title.
    const LaidOutNet laid = LayOutNet(net, *PaperNamed("a4"), 42.5);
    ASSERT_TRUE(laid.ok()) << laid.problem;
    // Both pictures go into one string, so a single comparison covers them.
    const auto draw = [&] {
        return EncodePublicationPicture(model, quartz.view, options, PictureFormat::Svg) +
               EncodeNetPicture(model, laid, NetPictureOptions{"QUARTZ"}, PictureFormat::Svg);
    };
    const std::string inC = draw();
    // Shows that a number with a fraction really is in the output; without one the locale could
    // change nothing.
    ASSERT_NE(inC.find("largest width 42.5 mm"), std::string::npos);

    CommaLocale comma;
    if (!comma.active())
        GTEST_SKIP() << comma.why();
    char printed[16];
    // Proves that the C library now prints commas, so that equal bytes below mean something.
    std::snprintf(printed, sizeof printed, "%g", 42.5);
    ASSERT_STREQ(printed, "42,5");
    const std::string inComma = draw();
    // The comparison ends at the shorter string, which is why the sizes are checked as well.
    const std::size_t differs =
        static_cast<std::size_t>(std::mismatch(inC.begin(), inC.end(), inComma.begin(), inComma.end()).first - inC.begin());
    EXPECT_EQ(inComma.size(), inC.size());
    EXPECT_EQ(differs, inC.size()) << "from \"" << inC.substr(differs, 40) << "\" on it is \""
                                   << inComma.substr(std::min(differs, inComma.size()), 40) << "\"";
}

} // namespace
} // namespace quanvex
