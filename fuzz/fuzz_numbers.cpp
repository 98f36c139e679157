// The number reader of text streams and the parsers of typed numbers.
// The first input byte chooses a sequence of stream reads; the rest is the
// stream's text. Whatever the text, reads end, errors stay set, and a real
// written in the scientific form reads back to itself.
#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_scratch.h"
#include "model/text_stream.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quanvex;
    fuzz::InputReader input(data, size);
    const std::uint8_t plan = input.Byte();
    const std::uint8_t width = input.Byte() % 40;
    const std::uint8_t decimals = input.Byte() % 20;
    const std::string text = input.Rest();

    // The stream reads, in an order chosen by the plan, until the end.
    TextStream stream = TextStream::FromMemory(text);
    for (int step = 0; step < 4 * static_cast<int>(text.size()) + 8; ++step) {
        if (AtEndOfFile(stream)) {
            break;
        }
        switch ((plan >> (2 * (step % 4))) & 3) {
        case 0: ReadReal(stream); break;
        case 1: ReadInteger(stream); break;
        case 2: ReadText(stream, 1 + step % 255); break;
        default: ReadLineEnd(stream); break;
        }
        if (stream.error() != 0) {
            Check(ReadReal(stream) == 0.0f && ReadInteger(stream) == 0 && AtEndOfFile(stream));
            break;
        }
    }

    // The typed-number parsers, and the forms of what they accept.
    const ParsedReal real = ParseReal(text);
    const ParsedInteger integer = ParseInteger(text);
    Check(real.errorPosition >= 0 && real.errorPosition <= static_cast<int>(text.size()) + 1);
    Check(integer.errorPosition >= 0 && integer.errorPosition <= static_cast<int>(text.size()) + 1);
    if (integer.errorPosition == 0) {
        const ParsedInteger again = ParseInteger(FormatInteger(integer.value, width));
        Check(again.errorPosition == 0 && again.value == integer.value);
    }
    if (real.errorPosition == 0 && std::isfinite(real.value)) {
        const ParsedReal again = ParseReal(FormatReal(real.value, 23));
        Check(again.errorPosition == 0 && again.value == real.value);
        FormatReal(real.value, width, decimals);
        RealText(real.value, width, decimals);
    }
    TrimBlanks(text);

    // The same texts through a bounded memory stream: a full disk never
    // writes past its capacity.
    TextStream out = TextStream::ToMemory(width);
    WriteReal(out, real.value, width, decimals);
    WriteInteger(out, integer.value, width);
    WriteText(out, text);
    WriteLineEnd(out);
    Check(out.memoryText().size() <= width);
    return 0;
}
