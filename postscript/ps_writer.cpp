/*
 * Turns page primitives into lines of PostScript and sends them to a file or to memory. The
 * drawing calls all go through PsWriteLine, which writes one line and has Check look at the
 * stream. The first error is kept with its step, and later lines are dropped, so a caller can
 * issue a whole page and ask once at the end. PsOpen must come first, since it makes the stream,
 * and PsFinish last. Font, grey and origin stay in force on the page from one call to the next
 * until a restore.
 */
#include "postscript/ps_writer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quanvex {

namespace {

// Indexed directly by palette number, so the order of the entries is the mapping.
const std::array<const char*, 16> ColourLines = {
    "  0  setgray ",                  // 0 black
    "  0.6 1 1      sethsbcolor ",    // 1 blue
    "  0.32 1 0.6   sethsbcolor ",    // 2 green
    "  0.5 0.8 1    sethsbcolor ",    // 3 cyan
    "  0 1 0.8      sethsbcolor ",    // 4 red
    "  0.73 1 1     sethsbcolor ",    // 5 magenta
    "  0.05 1 0.5   sethsbcolor ",    // 6 brown
    "  0.7   setgray ",               // 7 light grey
    "  0.35  setgray ",               // 8 dark grey
    "  0.55 1 1      sethsbcolor ",   // 9 light blue
    "  0.26 1 1     sethsbcolor ",    // 10 light green
    "  0.5 0.4 1    sethsbcolor ",    // 11 light cyan
    "  0 0.8 1      sethsbcolor ",    // 12 light red
    "  0.83 1 1     sethsbcolor ",    // 13 light magenta
    "  0.1667 1 1   sethsbcolor ",    // 14 yellow
    "  1 setgray ",                   // 15 white
};

// Cuts at the limit without regard to syntax; a line with a quoted text goes through StringLine,
// which keeps its closing parenthesis.
std::string Cut(std::string line)
{
    if (line.size() > PsMaxLineLength)
        line.resize(PsMaxLineLength);
    return line;
}

// A line that holds a PostScript string. When it would be too long the text
// is shortened before it is quoted, so the string is always closed and the
// page stays readable.
std::string StringLine(std::string_view prefix, std::string_view text, std::string_view suffix)
{
    std::string line;
    // Each pass quotes the shortened text afresh, because a cut can leave a parenthesis without
    // its partner. A line of 275 is 20 too long, so 10 characters go and the length is measured
    // again.
    do {
        line = std::string(prefix) + PsStringText(text) + std::string(suffix);
        if (line.size() <= PsMaxLineLength || text.empty())
            break;
        // A character takes at most two places once quoted, so dropping half
        // the excess never shortens the text more than needed.
        const std::size_t drop = std::max<std::size_t>(1, (line.size() - PsMaxLineLength) / 2);
        text.remove_suffix(std::min(drop, text.size()));
    } while (true);
    return Cut(std::move(line));
}

std::string Fixed(float value, int width, int decimals)
{
    return FormatReal(value, width, decimals);
}

} // namespace

// Only notes the choice; the stream itself is made by PsOpen, with this capacity.
PsWriter PsWriter::InMemory(std::size_t capacity)
{
    PsWriter writer;
    writer.inMemory_ = true;
    writer.memoryCapacity_ = capacity;
    return writer;
}

const std::string& PsWriter::text() const
{
    // Static, so the returned reference stays valid when no page has been opened yet.
    static const std::string empty;
    return stream_ ? stream_->memoryText() : empty;
}

bool PsWriter::Check(std::string_view step)
{
    // An earlier failure is never overwritten, so the code and step reported are those of the
    // first one.
    if (abandoned())
        return false;
    if (!stream_ || stream_->error() == 0)
        return true;
    errorCode_ = stream_->error();
    failedStep_ = std::string(step);
    return false;
}

std::string PsErrorText(int errorCode)
{
    switch (errorCode) {
    case ErrorFileNotFound: return "the file was not found";
    case ErrorPathNotFound: return "the directory does not exist";
    case 4: return "too many files are open";
    case 5: return "access was denied";
    case ErrorDiskFull: return "the disk is full";
    case ErrorNotOpenForOutput: return "the file is not open for writing";
    default: return "error " + std::to_string(errorCode);
    }
}

std::string PsWriter::FailureText() const
{
    if (!abandoned())
        return {};
    return fileName_ + ": " + PsErrorText(errorCode_) + " (" + failedStep_ + ")";
}

bool PsOpen(PsWriter& writer, std::string_view fileName, std::string_view firstComment,
            std::string_view secondComment)
{
    // The name is kept whole: a shortened name would be another file.
    writer.fileName_ = std::string(fileName);
    writer.errorCode_ = 0;
    writer.failedStep_.clear();
    // Destroys the old stream first; emplace alone would have the new one built while the old
    // still exists.
    writer.stream_.reset();
    writer.stream_.emplace(writer.inMemory_ ? TextStream::ToMemory(writer.memoryCapacity_)
                                            : TextStream::OpenWrite(writer.fileName_));
    // Set even if creation fails, so that PsFinish still closes the stream; PsWriteLine stays
    // silent then because the page is abandoned.
    writer.open_ = true;
    writer.fileCreated_ = false;
    if (!writer.Check("creating the file"))
        return false;
    writer.fileCreated_ = !writer.inMemory_;
    PsWriteLine(writer, Cut("%!  " + std::string(firstComment)));
    PsWriteLine(writer, Cut("%   " + std::string(secondComment)));
    PsWriteLine(writer, "%%BoundingBox 0 0 598 840");
    return !writer.abandoned();
}

void PsFinish(PsWriter& writer)
{
    if (!writer.open_)
        return;
    PsWriteLine(writer, "showpage");
    // Read after "showpage" but before Close, so a failure while writing keeps its own code and
    // step.
    const bool wasAbandoned = writer.abandoned();
    const bool closed = writer.stream_->Close();
    writer.open_ = false;
    if (!wasAbandoned && !closed) {
        // A failed close without a code is reported as a full disk, since a code of 0 would count
        // as success.
        writer.errorCode_ = writer.stream_->error() != 0 ? writer.stream_->error() : ErrorDiskFull;
        writer.failedStep_ = "closing the file";
    }
}

void PsWriteLine(PsWriter& writer, std::string_view text)
{
    if (!writer.isOpen() || writer.abandoned())
        return;
    WriteText(writer.stream(), text);
    WriteLineEnd(writer.stream());
    // One check covers the text and its line end, and also finds errors from lines written
    // straight into the stream before.
    writer.Check("writing the page");
}

std::string PsColourText(int colour)
{
    // The mask keeps the index in range: 17 gives entry 1, and -1 gives entry 15.
    return ColourLines[static_cast<std::size_t>(colour & 15)];
}

std::string PsStringText(std::string_view text)
{
    // Pair the parentheses as nested pairs from left to right; the ones left
    // over have no partner and need a backslash.
    std::vector<bool> unpaired(text.size(), false);
    // Holds the positions of the "(" still waiting for a partner. In "a)b(c(d)" the first ")"
    // finds none, the last one pairs with the second "(", and the first "(" is left over, giving
    // "(a\)b\(c(d))".
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            open.push_back(i);
        } else if (text[i] == ')') {
            if (open.empty())
                unpaired[i] = true;
            else
                open.pop_back();
        }
    }
    for (std::size_t i : open)
        unpaired[i] = true;

    std::string result = "(";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' || unpaired[i])
            result += '\\';
        result += text[i];
    }
    result += ')';
    return result;
}

void PsSetFont(PsWriter& writer, std::string_view fontName, float size)
{
    PsWriteLine(writer, Cut("/" + std::string(fontName) + " findfont " + Fixed(size, 4, 2) +
                            " scalefont setfont"));
}

void PsShowText(PsWriter& writer, float x, float y, float grey, std::string_view text)
{
    // Set before the save, so this grey stays in force after the call; PsCentreText sets its grey
    // inside the save and so undoes it.
    PsSetGrey(writer, grey);
    PsSave(writer);
    PsWriteLine(writer, StringLine(Fixed(x, 6, 3) + " " + Fixed(y, 6, 3) + " moveto ", text, " show"));
    PsRestore(writer);
}

void PsShadowTitle(PsWriter& writer, float x, float y, float dx, float dy, float grey,
                   std::string_view text)
{
    PsSave(writer);
    PsWriteLine(writer, "/printZip");
    PsWriteLine(writer, StringLine("{0 0 moveto ", text, " show} def"));
    PsTranslate(writer, x, y);
    // The loop's start, step and limit wait on the stack for "for" on the next line. Each pass
    // leaves its grey there for setgray, prints the text and moves the origin by dx, dy, so the
    // copies run from light to black. The copy in the given grey comes last and lies on top.
    PsWriteLine(writer, ".95 -.05 0");
    PsWriteLine(writer, "{setgray printZip " + Fixed(dx, 6, 3) + " " + Fixed(dy, 6, 3) +
                            " translate} for");
    PsWriteLine(writer, Fixed(grey, 4, 2) + " setgray printZip");
    PsRestore(writer);
}

void PsTranslate(PsWriter& writer, float x, float y)
{
    PsWriteLine(writer, Fixed(x, 6, 3) + " " + Fixed(y, 6, 3) + " translate");
}

void PsSave(PsWriter& writer)
{
    PsWriteLine(writer, "gsave");
}

void PsRestore(PsWriter& writer)
{
    PsWriteLine(writer, "grestore");
}

void PsDefine(PsWriter& writer, std::string_view text)
{
    PsWriteLine(writer, Cut("/" + std::string(text) + " def"));
}

void PsSetGrey(PsWriter& writer, float grey)
{
    if (grey <= 1.0f)
        PsWriteLine(writer, Fixed(grey, 4, 2) + " setgray");
}

void PsCentreText(PsWriter& writer, float lm, float rm, float y, float grey, std::string_view text)
{
    PsSave(writer);
    PsDefine(writer, "LM " + Fixed(lm, 5, 2));
    PsDefine(writer, "RM " + Fixed(rm, 5, 2));
    // These lines work on one stack value: the margin distance, less the text's width in the
    // current font, halved, becomes the x of moveto. Margins 0 and 598 with a text 98 wide give
    // 250.
    PsWriteLine(writer, "RM LM sub");
    PsWriteLine(writer, StringLine("", text, " stringwidth pop sub"));
    PsWriteLine(writer, "2 div ");
    PsWriteLine(writer, Fixed(y, 5, 2) + " moveto");
    PsSetGrey(writer, grey);
    PsWriteLine(writer, StringLine("", text, " show"));
    PsRestore(writer);
}

} // namespace quanvex
