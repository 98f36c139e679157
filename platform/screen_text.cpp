/*
 * Converts UTF-8 text to code page 437 bytes by decoding one character at a time and looking it up
 * in a table. The lead byte gives a sequence's length, the continuation bytes fill in the code
 * point, and the finished code point is checked before the lookup. Malformed input raises no
 * error: one byte is replaced and decoding resumes at the next. The code keeps no state between
 * calls.
 */
#include "platform/screen_text.h"

#include <array>
#include <cstdint>

namespace quanvex {
namespace {

// The characters of code page 437 from 0x80 to 0xFF, as Unicode.
constexpr std::array<char32_t, 128> UpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Searches the table in order; the index plus 0x80 is the byte. U+00E9 stands at index 2, so it
// becomes 0x82.
char CodePageByte(char32_t character)
{
    if (character < 0x80)
        return static_cast<char>(character);
    for (std::size_t i = 0; i < UpperHalf.size(); ++i)
        if (UpperHalf[i] == character)
            return static_cast<char>(0x80 + i);
    return '?';
}

// The length of the UTF-8 character that starts with lead, or 0 for a byte
// that starts none.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they are refused here; ScreenText
    // therefore needs no shortest-form check for two bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

std::string ScreenText(std::string_view utf8)
{
    std::string shown;
    // Each pass adds one byte and consumes at least one, so the result never outgrows this
    // reservation.
    shown.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const int length = SequenceLength(lead);
        if (length == 0 || at + static_cast<std::size_t>(length) > utf8.size()) {
            shown += '?';
            ++at;
            continue;
        }
        // The mask strips the length bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. C3 A4
        // gives 3, then 3 * 64 + 0x24 = 0xE4.
        char32_t character = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool whole = true;
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(i)]);
            whole = whole && (next & 0xC0) == 0x80;
            character = (character << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are no characters.
        const bool shortest = (length == 3 && character >= 0x800) || (length == 4 && character >= 0x10000) ||
                              length <= 2;
        if (!whole || !shortest || (character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) {
            shown += '?';
            // Only the lead byte is skipped, so a good character after it survives: C3 41 becomes
            // "?A".
            ++at;
            continue;
        }
        shown += CodePageByte(character);
        at += static_cast<std::size_t>(length);
    }
    return shown;
}

} // namespace quanvex
