#include "model/text_stream.h"

#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quanvex {

// Widths beyond this many characters count as this many: the old strings held
// no more, and it keeps an absurd width from asking for gigabytes of blanks.
constexpr int MaxFieldWidth = 255;
constexpr int MaxTextCapacity = 255;
constexpr std::size_t RealTokenLimit = 64;
constexpr std::size_t IntegerTokenLimit = 32;
constexpr int SignificantDigits = 18;
constexpr int MaxRealExponent = 4998;
constexpr char EndOfFileMark = 26;

struct TextStream::Impl {
    enum class Mode { Closed, Read, Write };

    Impl(Mode startMode, bool inMemory) : mode(startMode), memory(inMemory) {}
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    // A stream that is not closed still delivers what it was given.
    ~Impl() { CloseFile(); }

    // Delivers the last characters, cuts a rewritten file to them and closes
    // the file; false when any of it failed.
    bool CloseFile()
    {
        if (file == nullptr)
            return true;
        Deliver();
        bool delivered = error == 0;
        if (cutAtClose && (std::fflush(file) != 0 || ::ftruncate(::fileno(file), static_cast<off_t>(written)) != 0))
            delivered = false;
        if (std::fclose(file) != 0)
            delivered = false;
        file = nullptr;
        return delivered;
    }

    // Moves past one character, counting lines: a carriage return ends a line,
    // and so does a line feed that follows no carriage return.
    char Advance()
    {
        const char c = bytes[position];
        if (c == '\r' || (c == '\n' && (position == 0 || bytes[position - 1] != '\r')))
            ++line;
        ++position;
        return c;
    }
    bool AtEnd() const { return position >= bytes.size(); }

    // Sends text to the file or the memory; a shortfall is a full disk.
    void Put(std::string_view text)
    {
        if (memory) {
            const std::size_t room = capacity - std::min(capacity, bytes.size());
            bytes.append(text.substr(0, room));
            if (text.size() > room)
                error = ErrorDiskFull;
            return;
        }
        // Gathered here and handed to stdio in large pieces: a file is written
        // a few characters at a time, and each stdio call has its cost.
        pending.append(text);
        if (pending.size() >= PendingLimit)
            Deliver();
    }

    // Hands the gathered characters to stdio; a shortfall is a full disk.
    void Deliver()
    {
        if (pending.empty() || file == nullptr)
            return;
        if (std::fwrite(pending.data(), 1, pending.size(), file) != pending.size())
            error = ErrorDiskFull;
        written += pending.size();
        pending.clear();
    }
    static constexpr std::size_t PendingLimit = 1 << 16;

    Mode mode;
    bool memory;
    int error = 0;
    int systemError = 0;   // errno of a file that could not be opened or read
    std::string bytes;          // what is read, or what a memory stream took
    std::size_t position = 0;   // next character to read
    int line = 1;
    std::string lastToken;
    std::size_t capacity = std::numeric_limits<std::size_t>::max();
    std::FILE* file = nullptr;
    std::string pending;         // characters not yet handed to stdio
    std::size_t written = 0;     // characters handed to stdio
    bool cutAtClose = false;     // a rewritten file loses what lies past them
};

namespace {

const std::string& EmptyText()
{
    static const std::string empty;
    return empty;
}

// Nothing behind the end-of-file mark is ever read, so it is cut off at once.
void CutAtEndOfFileMark(std::string& bytes)
{
    const std::size_t mark = bytes.find(EndOfFileMark);
    if (mark != std::string::npos)
        bytes.resize(mark);
}

bool IsBareLineFeed(std::string_view bytes, std::size_t index)
{
    return bytes[index] == '\n' && (index == 0 || bytes[index - 1] != '\r');
}

// A line feed that follows no carriage return ends a line, as on this system,
// where editors end lines so, and may do it in a file whose other lines end
// with CR LF. Each one is read as CR LF, so that a file reads exactly as its
// CR LF twin: read as it stood, a mixed file's lines ran together up to the
// next carriage return, and its numbers were taken from the wrong lines.
void ReadBareLineFeedsAsLineEnds(std::string& bytes)
{
    std::size_t bare = 0;
    for (std::size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
        bare += IsBareLineFeed(bytes, i) ? 1 : 0;
    if (bare == 0)
        return;
    std::string ended;
    ended.reserve(bytes.size() + bare);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (IsBareLineFeed(bytes, i))
            ended += '\r';
        ended += bytes[i];
    }
    bytes = std::move(ended);
}

// Some editors put a byte-order mark before UTF-8 text. It is no part of the
// text: kept, it would be read as three characters before the first number.
void SkipByteOrderMark(std::string& bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
}

bool IsDirectory(const std::string& hostPath)
{
    struct stat status {};
    return ::stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The old system's code for a file that could not be opened or created.
int OpenErrorCode(int errorNumber, const std::string& hostPath)
{
    switch (errorNumber) {
    case ENOENT: {
        const std::size_t slash = hostPath.find_last_of('/');
        const std::string directory = slash == std::string::npos ? "." : hostPath.substr(0, std::max<std::size_t>(slash, 1));
        return IsDirectory(directory) ? ErrorFileNotFound : ErrorPathNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
        return ErrorPathNotFound;
    case EMFILE:
    case ENFILE:
        return ErrorTooManyOpenFiles;
    default:
        return ErrorAccessDenied;
    }
}

bool UnusableHostPath(const std::string& hostPath)
{
    return hostPath.empty() || hostPath.find('\0') != std::string::npos;
}

TextStream::Impl* ForReading(TextStream& stream)
{
    if (stream.error() != 0)
        return nullptr;
    TextStream::Impl& state = stream.impl();
    if (state.mode != TextStream::Impl::Mode::Read) {
        state.error = ErrorNotOpenForInput;
        return nullptr;
    }
    return &state;
}

TextStream::Impl* ForWriting(TextStream& stream)
{
    if (stream.error() != 0)
        return nullptr;
    TextStream::Impl& state = stream.impl();
    if (state.mode != TextStream::Impl::Mode::Write) {
        state.error = ErrorNotOpenForOutput;
        return nullptr;
    }
    return &state;
}

// Blanks (codes 0 to 32) are skipped; the token is the run of characters above
// 32 that follows, at most limit of them.
std::string_view NextToken(TextStream::Impl& state, std::size_t limit)
{
    while (!state.AtEnd() && static_cast<unsigned char>(state.bytes[state.position]) <= 32)
        state.Advance();
    const std::size_t start = state.position;
    while (!state.AtEnd() && static_cast<unsigned char>(state.bytes[state.position]) > 32 &&
           state.position - start < limit)
        state.Advance();
    return std::string_view(state.bytes).substr(start, state.position - start);
}

// ---------------------------------------------------------------- digits

// The decimal digits of a real: digits[0] is never '0' unless count is 0, and
// the value is digits[0].digits[1]... times ten to the power exponent.
struct DecimalDigits {
    bool negative = false;
    int count = 0;
    int exponent = 0;
    std::array<char, SignificantDigits> digits{};

    char Digit(int index) const
    {
        return index >= 0 && index < count ? digits[static_cast<std::size_t>(index)] : '0';
    }

    // Keeps the first n digits; only the first dropped digit decides whether
    // the last kept one goes up, so an exact half rounds away from zero.
    void Cut(int n)
    {
        if (n >= count)
            return;
        if (n < 0) {
            count = 0;
            return;
        }
        const bool up = digits[static_cast<std::size_t>(n)] >= '5';
        count = n;
        if (!up)
            return;
        int index = n - 1;
        while (index >= 0 && digits[static_cast<std::size_t>(index)] == '9') {
            digits[static_cast<std::size_t>(index)] = '0';
            --index;
        }
        if (index < 0) {
            digits[0] = '1';
            count = 1;
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(index)];
        }
    }
};

// Widening a float to double is exact, and to_chars gives the correctly
// rounded digits (ties to even, as printf), so the 18 digits are exact. It is
// several times faster than printing, which every construction does hundreds
// of times.
DecimalDigits ExactDigits(float value)
{
    DecimalDigits result;
    result.negative = std::signbit(value);
    if (value == 0)
        return result;
    char buffer[64];
    const std::to_chars_result printed = std::to_chars(buffer, buffer + sizeof buffer - 1,
                                                       std::fabs(static_cast<double>(value)),
                                                       std::chars_format::scientific, SignificantDigits - 1);
    *printed.ptr = '\0';
    // buffer: d.ddddddddddddddddde+XX
    result.digits[0] = buffer[0];
    for (int i = 1; i < SignificantDigits; ++i)
        result.digits[static_cast<std::size_t>(i)] = buffer[i + 1];
    result.count = SignificantDigits;
    result.exponent = static_cast<int>(std::strtol(buffer + SignificantDigits + 2, nullptr, 10));
    return result;
}

std::string PadLeft(std::string text, int width)
{
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(width, 0, MaxFieldWidth));
    if (text.size() < wanted)
        text.insert(0, wanted - text.size(), ' ');
    return text;
}

// INF, -INF or NAN, or empty for a finite value.
std::string NonFiniteText(float value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    return {};
}

std::string ScientificText(DecimalDigits decimal, int width)
{
    const int significant = std::clamp(width - 8, 2, SignificantDigits);
    decimal.Cut(significant);
    std::string text;
    text.reserve(static_cast<std::size_t>(significant) + 8);
    text += decimal.negative ? '-' : ' ';
    text += decimal.Digit(0);
    text += '.';
    for (int i = 1; i < significant; ++i)
        text += decimal.Digit(i);
    text += 'E';
    text += decimal.exponent >= 0 ? '+' : '-';
    // Four digits: a float's exponent never needs more.
    const int exponent = std::abs(decimal.exponent);
    for (int place = 1000; place >= 1; place /= 10)
        text += static_cast<char>('0' + exponent / place % 10);
    return text;
}

std::string FixedText(DecimalDigits decimal, int decimals)
{
    decimals = std::clamp(decimals, 0, SignificantDigits);
    if (decimal.exponent >= 36)
        return ScientificText(decimal, SignificantDigits + 8);
    decimal.Cut(decimals + decimal.exponent + 1);
    std::string text;
    if (decimal.negative)
        text += '-';
    if (decimal.exponent < 0) {
        text += '0';
    } else {
        for (int i = 0; i <= decimal.exponent; ++i)
            text += decimal.Digit(i);
    }
    if (decimals > 0) {
        text += '.';
        for (int place = 1; place <= decimals; ++place)
            text += decimal.Digit(decimal.exponent + place);
    }
    return text;
}

// ---------------------------------------------------------------- parsing

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the integer grammar from text[index]. On success index is past the
// number; on failure it is where the number stopped (the digit that made the
// value too large, or the end of the text).
bool ScanInteger(std::string_view text, std::size_t& index, std::int32_t& value)
{
    bool negative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        negative = text[index] == '-';
        ++index;
    }
    int base = 10;
    if (index < text.size() && text[index] == '$') {
        base = 16;
        ++index;
    }
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    std::size_t digitCount = 0;
    while (index < text.size()) {
        const int digit = base == 16 ? HexDigitValue(text[index]) : (IsDecimalDigit(text[index]) ? text[index] - '0' : -1);
        if (digit < 0)
            break;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return false;
        ++digitCount;
        ++index;
    }
    if (digitCount == 0)
        return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// errorPosition is 1-based; 0 when the whole text was one number.
ParsedInteger IntegerFromText(std::string_view text)
{
    std::size_t index = 0;
    std::int32_t value = 0;
    if (!ScanInteger(text, index, value) || index != text.size())
        return {0, static_cast<int>(index) + 1};
    return {value, 0};
}

// The power of ten of the first digit other than 0 of a number in C's decimal
// form that is not 0: 2 for "-123.4", -3 for "0.00123", 5 for "1e5". An
// exponent beyond a billion counts as a billion, which no value reaches.
long long LeadingPower(std::string_view text)
{
    constexpr long long Far = 1000000000;
    const std::size_t exponentAt = std::min(text.find_first_of("Ee"), text.size());
    const std::string_view digits = text.substr(0, exponentAt);
    const std::size_t point = std::min(digits.find('.'), digits.size());
    const std::size_t first = std::min(digits.find_first_of("123456789"), digits.size());
    long long power = first < point ? static_cast<long long>(point - first) - 1
                                    : -static_cast<long long>(first - point);
    std::size_t index = exponentAt + 1;
    const bool negative = index < text.size() && text[index] == '-';
    if (index < text.size() && (text[index] == '-' || text[index] == '+'))
        ++index;
    long long exponent = 0;
    for (; index < text.size() && IsDecimalDigit(text[index]); ++index)
        exponent = std::min(Far, exponent * 10 + (text[index] - '0'));
    return power + (negative ? -exponent : exponent);
}

// The whole text read as a number in C's decimal form, whatever the locale,
// rounded to the nearest Real. A value beyond Real's range, which from_chars
// leaves unread, is what strtod makes of it: infinite above, 0 below, with the
// text's sign. False when the text is not wholly such a number.
template <typename Real>
bool DecimalValue(std::string_view text, Real& value)
{
    const char* last = text.data() + text.size();
    const std::from_chars_result parsed = std::from_chars(text.data(), last, value, std::chars_format::general);
    if (text.empty() || parsed.ptr != last)
        return false;
    if (parsed.ec == std::errc())
        return true;
    if (parsed.ec != std::errc::result_out_of_range)
        return false;
    const Real size = LeadingPower(text) >= 0 ? std::numeric_limits<Real>::infinity() : Real(0);
    value = text.front() == '-' ? -size : size;
    return true;
}

ParsedReal RealFromText(std::string_view text)
{
    auto failAt = [](std::size_t index) { return ParsedReal{0, static_cast<int>(index) + 1}; };
    std::size_t index = 0;
    bool negative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        negative = text[index] == '-';
        ++index;
    }
    // The digits are gathered as one integer and scaled afterwards.
    std::string number = negative ? "-" : "";
    std::size_t digitCount = 0;
    while (index < text.size() && IsDecimalDigit(text[index])) {
        number += text[index++];
        ++digitCount;
    }
    bool point = false;
    long long decimalsAfterPoint = 0;
    if (index < text.size() && text[index] == '.') {
        point = true;
        ++index;
        while (index < text.size() && IsDecimalDigit(text[index])) {
            number += text[index++];
            ++digitCount;
            ++decimalsAfterPoint;
        }
    }
    if (digitCount == 0 && !point)
        return failAt(index);
    if (digitCount == 0)
        number += '0';
    std::int32_t exponent = 0;
    if (index < text.size() && (text[index] == 'E' || text[index] == 'e')) {
        ++index;
        if (!ScanInteger(text, index, exponent))
            return failAt(index);
        if (exponent < -MaxRealExponent || exponent > MaxRealExponent)
            return failAt(index - 1);
    }
    if (index != text.size())
        return failAt(index);
    number += 'e';
    number += std::to_string(static_cast<long long>(exponent) - decimalsAfterPoint);
    // Rounded to the nearest float, as strtof does; a value beyond the float
    // range above is a bad number rather than an infinity.
    float value = 0;
    DecimalValue(number, value);
    if (std::isinf(value))
        return failAt(text.size() - 1);
    return {value, 0};
}

// The next token read by a number grammar: an empty token is 0 without an
// error, a malformed one 0 with error 106.
template <typename Parsed>
auto ReadNumber(TextStream& stream, std::size_t tokenLimit, Parsed (*parse)(std::string_view)) -> decltype(Parsed::value)
{
    TextStream::Impl* state = ForReading(stream);
    if (state == nullptr)
        return 0;
    const std::string_view token = NextToken(*state, tokenLimit);
    state->lastToken.assign(token);
    if (token.empty())
        return 0;
    const Parsed parsed = parse(token);
    if (parsed.errorPosition != 0) {
        state->error = ErrorBadNumber;
        return 0;
    }
    return parsed.value;
}

// Leading spaces are skipped; the error position counts them.
template <typename Parsed>
Parsed ParseAfterSpaces(std::string_view text, Parsed (*parse)(std::string_view))
{
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    Parsed parsed = parse(text.substr(start));
    if (parsed.errorPosition != 0)
        parsed.errorPosition += static_cast<int>(start);
    return parsed;
}

} // namespace

// ---------------------------------------------------------------- streams

TextStream::TextStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TextStream::TextStream(TextStream&&) noexcept = default;
TextStream& TextStream::operator=(TextStream&&) noexcept = default;
TextStream::~TextStream() = default;

TextStream TextStream::OpenRead(std::string_view path)
{
    auto state = std::make_unique<Impl>(Impl::Mode::Read, false);
    const std::string hostPath = HostPath(path);
    if (UnusableHostPath(hostPath)) {
        state->error = ErrorFileNotFound;
        state->systemError = ENOENT;
        return TextStream(std::move(state));
    }
    // Only ordinary files are read: a directory, a pipe or a device is refused
    // before it could block or never end.
    struct stat status {};
    if (::stat(hostPath.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        state->error = ErrorAccessDenied;
        state->systemError = S_ISDIR(status.st_mode) ? EISDIR : 0;
        return TextStream(std::move(state));
    }
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (file == nullptr) {
        state->systemError = errno;
        state->error = OpenErrorCode(state->systemError, hostPath);
        return TextStream(std::move(state));
    }
    // Room for the whole file at once: growing the text piece by piece
    // copied it over and over.
    struct stat opened {};
    if (::fstat(::fileno(file), &opened) == 0 && opened.st_size > 0)
        state->bytes.reserve(static_cast<std::size_t>(opened.st_size));
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        state->bytes.append(buffer, got);
    if (std::ferror(file)) {
        state->systemError = errno;
        state->error = ErrorDiskRead;
    }
    std::fclose(file);
    SkipByteOrderMark(state->bytes);
    CutAtEndOfFileMark(state->bytes);
    ReadBareLineFeedsAsLineEnds(state->bytes);
    return TextStream(std::move(state));
}

TextStream TextStream::OpenWrite(std::string_view path)
{
    auto state = std::make_unique<Impl>(Impl::Mode::Write, false);
    const std::string hostPath = HostPath(path);
    if (UnusableHostPath(hostPath)) {
        state->error = ErrorPathNotFound;
        return TextStream(std::move(state));
    }
    // A pipe would block until someone reads it, and a directory cannot be
    // written; devices such as the null device are let through.
    struct stat status {};
    if (::stat(hostPath.c_str(), &status) == 0 &&
        (S_ISDIR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) {
        state->error = ErrorAccessDenied;
        return TextStream(std::move(state));
    }
    state->file = std::fopen(hostPath.c_str(), "wb");
    if (state->file == nullptr)
        state->error = OpenErrorCode(errno, hostPath);
    return TextStream(std::move(state));
}

TextStream TextStream::OpenRewrite(std::string_view path)
{
    const std::string hostPath = HostPath(path);
    auto state = std::make_unique<Impl>(Impl::Mode::Write, false);
    if (UnusableHostPath(hostPath)) {
        state->error = ErrorPathNotFound;
        return TextStream(std::move(state));
    }
    struct stat status {};
    const bool exists = ::stat(hostPath.c_str(), &status) == 0;
    if (exists && (S_ISDIR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))) {
        state->error = ErrorAccessDenied;
        return TextStream(std::move(state));
    }
    // Only an ordinary file can be cut; anything else is opened as OpenWrite does.
    if (exists && !S_ISREG(status.st_mode))
        return OpenWrite(path);
    const int descriptor = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        state->error = OpenErrorCode(errno, hostPath);
        return TextStream(std::move(state));
    }
    state->file = ::fdopen(descriptor, "wb");
    if (state->file == nullptr) {
        ::close(descriptor);
        state->error = ErrorTooManyOpenFiles;
        return TextStream(std::move(state));
    }
    state->cutAtClose = true;
    return TextStream(std::move(state));
}

TextStream TextStream::FromMemory(std::string bytes)
{
    auto state = std::make_unique<Impl>(Impl::Mode::Read, true);
    state->bytes = std::move(bytes);
    SkipByteOrderMark(state->bytes);
    CutAtEndOfFileMark(state->bytes);
    ReadBareLineFeedsAsLineEnds(state->bytes);
    return TextStream(std::move(state));
}

TextStream TextStream::ToMemory(std::size_t capacity)
{
    auto state = std::make_unique<Impl>(Impl::Mode::Write, true);
    state->capacity = capacity;
    return TextStream(std::move(state));
}

// A stream that was moved from counts as one not open for anything.
int TextStream::error() const { return impl_ ? impl_->error : ErrorNotOpenForInput; }
int TextStream::systemError() const { return impl_ ? impl_->systemError : 0; }
bool TextStream::reading() const { return impl_ && impl_->mode == Impl::Mode::Read; }
bool TextStream::writing() const { return impl_ && impl_->mode == Impl::Mode::Write; }
int TextStream::line() const { return impl_ ? impl_->line : 0; }
const std::string& TextStream::lastToken() const { return impl_ ? impl_->lastToken : EmptyText(); }
const std::string& TextStream::memoryText() const
{
    return impl_ && impl_->memory ? impl_->bytes : EmptyText();
}

bool TextStream::Close()
{
    if (!impl_)
        return false;
    Impl& state = *impl_;
    // fclose delivers what stdio still holds; its failure is a write failure.
    if (!state.CloseFile() && state.error == 0)
        state.error = ErrorDiskFull;
    if (!state.memory)
        state.bytes.clear();
    state.mode = Impl::Mode::Closed;
    return state.error == 0;
}

// ---------------------------------------------------------------- forms

std::string FormatReal(float value, int width)
{
    std::string special = NonFiniteText(value);
    if (!special.empty())
        return PadLeft(std::move(special), width);
    return PadLeft(ScientificText(ExactDigits(value), width), width);
}

std::string FormatReal(float value, int width, int decimals)
{
    std::string special = NonFiniteText(value);
    if (!special.empty())
        return PadLeft(std::move(special), width);
    return PadLeft(FixedText(ExactDigits(value), decimals), width);
}

std::string FormatInteger(std::int32_t value, int width)
{
    return PadLeft(std::to_string(value), width);
}

void WriteReal(TextStream& stream, float value, int width)
{
    if (TextStream::Impl* state = ForWriting(stream))
        state->Put(FormatReal(value, width));
}

void WriteReal(TextStream& stream, float value, int width, int decimals)
{
    if (TextStream::Impl* state = ForWriting(stream))
        state->Put(FormatReal(value, width, decimals));
}

void WriteInteger(TextStream& stream, std::int32_t value, int width)
{
    if (TextStream::Impl* state = ForWriting(stream))
        state->Put(FormatInteger(value, width));
}

void WriteText(TextStream& stream, std::string_view text)
{
    if (TextStream::Impl* state = ForWriting(stream))
        state->Put(text);
}

void WriteChar(TextStream& stream, char character)
{
    if (TextStream::Impl* state = ForWriting(stream))
        state->Put(std::string_view(&character, 1));
}

void WriteLineEnd(TextStream& stream)
{
    if (TextStream::Impl* state = ForWriting(stream))
        state->Put("\r\n");
}

// ---------------------------------------------------------------- reading

float ReadReal(TextStream& stream)
{
    return ReadNumber(stream, RealTokenLimit, RealFromText);
}

std::int32_t ReadInteger(TextStream& stream)
{
    return ReadNumber(stream, IntegerTokenLimit, IntegerFromText);
}

std::string ReadText(TextStream& stream, int capacity)
{
    TextStream::Impl* state = ForReading(stream);
    if (state == nullptr)
        return {};
    const std::size_t limit = static_cast<std::size_t>(std::clamp(capacity, 0, MaxTextCapacity));
    std::string text;
    while (!state->AtEnd() && state->bytes[state->position] != '\r' && text.size() < limit)
        text += state->Advance();
    return text;
}

void ReadLineEnd(TextStream& stream)
{
    TextStream::Impl* state = ForReading(stream);
    if (state == nullptr)
        return;
    while (!state->AtEnd()) {
        if (state->Advance() == '\r') {
            if (!state->AtEnd() && state->bytes[state->position] == '\n')
                state->Advance();
            return;
        }
    }
}

bool AtEndOfFile(TextStream& stream)
{
    TextStream::Impl* state = ForReading(stream);
    return state == nullptr || state->AtEnd();
}

// ---------------------------------------------------------------- texts

ParsedReal ParseReal(std::string_view text) { return ParseAfterSpaces(text, RealFromText); }

ParsedInteger ParseInteger(std::string_view text) { return ParseAfterSpaces(text, IntegerFromText); }

std::optional<double> ParseDouble(std::string_view text)
{
    // from_chars takes no plus sign, strtod one before the digits.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    double value = 0;
    if (!DecimalValue(text, value))
        return std::nullopt;
    return value;
}

std::optional<double> ParseFiniteDouble(std::string_view text)
{
    const std::optional<double> value = ParseDouble(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

ParsedIndices IndicesOf(const std::vector<double>& numbers, IndexKind kind)
{
    ParsedIndices parsed;
    if (numbers.size() != 3 && numbers.size() != 4)
        return parsed;
    parsed.read = true;
    std::string written;
    for (const double number : numbers)
        written += (written.empty() ? "" : ",") + GeneralNumber(number);
    if (numbers.size() == 4 && kind == IndexKind::Direction) {
        parsed.problem = "a direction takes three indices [uvw]; write [uvtw] of hexagonal axes as u-t,v-t,w; found " +
                         written;
        return parsed;
    }
    if (numbers.size() == 4) {
        const double h = numbers[0], k = numbers[1], i = numbers[2];
        if (std::fabs(h + k + i) > 1e-9 * (1 + std::fabs(h) + std::fabs(k) + std::fabs(i))) {
            parsed.problem = "four indices are h,k,i,l of hexagonal axes, with i = -(h+k) = " +
                             GeneralNumber(-(h + k) + 0.0) + "; found " + written;
            return parsed;
        }
    }
    parsed.values = {numbers[0], numbers[1], numbers.back()};
    return parsed;
}

std::optional<std::vector<double>> ParseNumberList(std::string_view text, std::size_t most)
{
    std::vector<double> numbers;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const std::optional<double> number = ParseFiniteDouble(text.substr(start, comma - start));
        if (!number || numbers.size() == most)
            return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string_view::npos)
            return numbers;
        start = comma + 1;
    }
}

ParsedIndices ParseIndices(std::string_view text, IndexKind kind)
{
    const std::optional<std::vector<double>> numbers = ParseNumberList(text, 4);
    return numbers ? IndicesOf(*numbers, kind) : ParsedIndices{};
}

namespace {

// printf's text of a number in the C locale: to_chars with a precision
// writes what printf would there, whatever the locale is.
std::string PrintedNumber(double value, std::chars_format format, int precision)
{
    std::string text(32, '\0');
    for (;;) {
        const std::to_chars_result printed =
            std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
        if (printed.ec == std::errc()) {
            text.resize(static_cast<std::size_t>(printed.ptr - text.data()));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

} // namespace

std::string GeneralNumber(double value, int precision)
{
    return PrintedNumber(value, std::chars_format::general, precision);
}

std::string FixedNumber(double value, int precision)
{
    return PrintedNumber(value, std::chars_format::fixed, precision);
}

namespace {

// Only the characters of the decimal form (a whole number's have no point and
// no exponent), and a value beyond largest.
bool BeyondLargest(std::string_view token, std::string_view characters, double largest)
{
    if (token.find_first_not_of(characters) != std::string_view::npos)
        return false;
    const std::optional<double> value = ParseDouble(token);
    return value && std::fabs(*value) > largest;
}

} // namespace

bool TooLargeReal(std::string_view token)
{
    return BeyondLargest(token, "+-.0123456789Ee", std::numeric_limits<float>::max());
}

bool TooLargeInteger(std::string_view token)
{
    return BeyondLargest(token, "+-0123456789", std::numeric_limits<std::int32_t>::max());
}

std::string IntText(std::int16_t n) { return FormatInteger(n, 0) + ' '; }

std::string IntTextBare(std::int16_t n) { return FormatInteger(n, 0); }

std::string RealText(float x, int width, int decimals)
{
    const std::string fixed = FormatReal(x, width, decimals);
    return fixed.substr(std::min(fixed.find_first_not_of(' '), fixed.size())) + ' ';
}

std::string TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

} // namespace quanvex
