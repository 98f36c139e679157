// Text files and the text forms of numbers shared by every file the program
// reads or writes.
//
//   TextStream out = TextStream::OpenWrite("SHAPE\\CUBE.IND");
//   WriteReal(out, 1.5f, 7, 3);        // "  1.500"
//   WriteChar(out, '\t');
//   WriteInteger(out, 12, 0);          // "12"
//   WriteLineEnd(out);                 // CR LF
//   bool written = out.Close();        // false when the disk took less (error 101)
//
//   TextStream in = TextStream::OpenRead("SHAPE\\CUBE.IND");
//   float x = ReadReal(in);            // 0 and error 106 for a malformed token
//   if (in.error() != 0) ... in.line(), in.lastToken() say where and what
//
// Each stream carries its own error state. Once set, reads give 0 and empty
// texts, AtEndOfFile answers true and writes add nothing. Memory streams serve
// tests and callers that build a file's text before writing it. A stream that
// was moved from is open for nothing and always in error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quanvex {

// Error codes of a stream, as the old disk operating system numbered them.
inline constexpr int ErrorFileNotFound = 2;
inline constexpr int ErrorPathNotFound = 3;
inline constexpr int ErrorTooManyOpenFiles = 4;
inline constexpr int ErrorAccessDenied = 5;
inline constexpr int ErrorDiskRead = 100;
inline constexpr int ErrorDiskFull = 101;
inline constexpr int ErrorNotOpenForInput = 104;
inline constexpr int ErrorNotOpenForOutput = 105;
inline constexpr int ErrorBadNumber = 106;

class TextStream {
public:
    // Paths are in the program's own form ("SHAPE\\CUBE.IND"): backslashes
    // separate directories and names match existing files in any case.
    static TextStream OpenRead(std::string_view path);
    static TextStream OpenWrite(std::string_view path);
    // For scratch files rewritten on every construction: the file is written
    // over in place and cut to what was written when it is closed, instead of
    // being emptied first. Emptying a file that holds data makes the file
    // system write the new text out to disk at once when it is closed (ext4
    // guards replaced files so), and the construction waited for that.
    static TextStream OpenRewrite(std::string_view path);
    static TextStream FromMemory(std::string bytes);
    // A memory stream for writing; more than capacity characters is a full disk.
    static TextStream ToMemory(std::size_t capacity = std::numeric_limits<std::size_t>::max());

    TextStream(TextStream&&) noexcept;
    TextStream& operator=(TextStream&&) noexcept;
    ~TextStream();

    int error() const;                  // 0 while clear
    int systemError() const;            // errno of a file that could not be opened or read, else 0
    bool reading() const;
    bool writing() const;
    // 1-based line of the next character to read. A carriage return ends a
    // line, and so does a line feed that follows no carriage return: a text
    // read has each such line feed read as CR LF, and a UTF-8 byte-order mark
    // at its start skipped.
    int line() const;
    const std::string& lastToken() const; // the last number token read, for messages
    const std::string& memoryText() const; // what a memory stream holds

    // Delivers the last characters to the file and closes it. False when the
    // stream was in error or the disk took fewer characters than were written.
    bool Close();

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    explicit TextStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Number forms. Without decimals a real is in the scientific form of that
// width; with decimals in the fixed form width:decimals.
std::string FormatReal(float value, int width);
std::string FormatReal(float value, int width, int decimals);
std::string FormatInteger(std::int32_t value, int width);

void WriteReal(TextStream& stream, float value, int width);
void WriteReal(TextStream& stream, float value, int width, int decimals);
void WriteInteger(TextStream& stream, std::int32_t value, int width);
void WriteText(TextStream& stream, std::string_view text);
void WriteChar(TextStream& stream, char character);
void WriteLineEnd(TextStream& stream);

// A real that does not fit a 32-bit float is a malformed number (error 106).
float ReadReal(TextStream& stream);
std::int32_t ReadInteger(TextStream& stream);
std::string ReadText(TextStream& stream, int capacity = 255);
void ReadLineEnd(TextStream& stream);
bool AtEndOfFile(TextStream& stream);

// errorPosition is 0 when the whole text was one number, else the 1-based
// index of the character where the number stopped (length + 1 when it ended early).
struct ParsedReal {
    float value = 0;
    int errorPosition = 0;
};
struct ParsedInteger {
    std::int32_t value = 0;
    int errorPosition = 0;
};
ParsedReal ParseReal(std::string_view text);
ParsedInteger ParseInteger(std::string_view text);

// A number in C's decimal form ("5.6402", "-1e-3", "+.5"), the whole text,
// read the same whatever the locale (strtod would read "5.6402" as 5 where the
// decimal mark is a comma): its value, or nothing when the text is not such a
// number. As strtod gives them, a value beyond a double's range is infinite,
// one below its smallest 0, and "inf" and "nan" are what they say.
std::optional<double> ParseDouble(std::string_view text);
// The same, finite numbers only.
std::optional<double> ParseFiniteDouble(std::string_view text);

// Numbers parted by commas, each read as ParseFiniteDouble reads it ("4.05,4.05,90"):
// nothing when one is not a number or there are more than most.
std::optional<std::vector<double>> ParseNumberList(std::string_view text, std::size_t most);

// Indices as a user types them: numbers parted by commas, each read as
// ParseFiniteDouble reads it. Three are a plane's (h, k, l) or a direction's
// [u, v, w]; a plane also takes four, h,k,i,l of hexagonal axes, whose i must
// be -(h+k) and which give (h, k, l).
//
//   ParsedIndices plane = ParseIndices("1,0,-1,1", IndexKind::Plane);   // values (1, 0, 1)
//   if (!plane.read) refuse("write three numbers ...");                 // the caller's words
//   else if (!plane.problem.empty()) refuse(plane.problem);             // a rule of four indices, one line
enum class IndexKind { Plane, Direction };
struct ParsedIndices {
    std::array<double, 3> values{};
    bool read = false;     // three or four numbers, whatever they are
    std::string problem;   // four that break i = -(h+k) or give a direction: why, naming the numbers
    bool ok() const { return read && problem.empty(); }
};
ParsedIndices ParseIndices(std::string_view text, IndexKind kind);
// The same of numbers given as numbers, three or four of them.
ParsedIndices IndicesOf(const std::vector<double>& numbers, IndexKind kind);

// printf's "%.<precision>g" and "%.<precision>f", as in the C locale whatever
// the locale is: GeneralNumber(0.25) is "0.25", FixedNumber(2.5, 3) "2.500".
std::string GeneralNumber(double value, int precision = 6);
std::string FixedNumber(double value, int precision);

// Whether a token that ReadReal or ReadInteger refused is a number in the
// usual decimal form, only too large for what it is read into (1e300 for a
// real, 2147483648 for an integer), so that a message says so instead of
// calling it no number.
bool TooLargeReal(std::string_view token);
bool TooLargeInteger(std::string_view token);

// Texts for the screen and the page.
std::string IntText(std::int16_t n);       // "12 "
std::string IntTextBare(std::int16_t n);   // "12"
std::string RealText(float x, int width, int decimals); // "30.0 "
std::string TrimBlanks(std::string_view text);

} // namespace quanvex
