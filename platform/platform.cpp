/*
 * Passes delays, sounds and clock reads on to the host, and keeps the key queue and the list of
 * temporary files itself. Input comes the other way: during Poll the host can push keys and feed
 * the mouse, and the query that polled then reads what arrived. KeyCodesForText produces codes in
 * the form PushKey takes.
 */
#include "platform/platform.h"

#include <algorithm>

#include "platform/file_system.h"

namespace quanvex {

Platform::Platform(Host& host) : host_(host)
{
    // The pump captures this, so the Platform must stay at one address while the mouse can call
    // it.
    mouse.SetPump([this] { host_.Poll(*this); });
}

void Platform::MouseInit()
{
    mouse.MouseInit(host_.HasPointer());
}

void Platform::Delay(int delay_ms)
{
    host_.Delay(*this, std::max(delay_ms, 0));
}

void Platform::Sound(int frequency_hz)
{
    host_.Sound(frequency_hz);
}

void Platform::NoSound()
{
    host_.NoSound();
}

bool Platform::KeyPressed()
{
    host_.Poll(*this);
    return !keys_.empty();
}

// A key already waiting is read at once; only an empty buffer needs the host.
int Platform::ReadKey()
{
    // With no key coming, the only way out of this loop is an exception from Poll, such as
    // ProgramClosed.
    while (keys_.empty())
        host_.Poll(*this);
    int code = keys_.front();
    keys_.pop_front();
    return code;
}

bool Platform::KeyWaiting() const
{
    return !keys_.empty();
}

void Platform::DropWaitingKeys()
{
    keys_.clear();
}

DateTime Platform::GetTime()
{
    return host_.Now();
}

void Platform::PushKey(int code)
{
    keys_.push_back(code & 0xFF);
}

void Platform::PushExtendedKey(int scanCode)
{
    // Two entries, so a reader needs two ReadKey calls: ScanUp arrives as 0, then 72.
    keys_.push_back(0);
    keys_.push_back(scanCode & 0xFF);
}

void Platform::AddTemporaryFile(std::string_view programPath)
{
    if (std::find(temporaryFiles_.begin(), temporaryFiles_.end(), programPath) == temporaryFiles_.end())
        temporaryFiles_.emplace_back(programPath);
}

void Platform::ForgetTemporaryFile(std::string_view programPath)
{
    std::erase(temporaryFiles_, programPath);
}

void Platform::EraseTemporaryFiles()
{
    for (const std::string& path : temporaryFiles_)
        EraseFile(path);
    temporaryFiles_.clear();
}

namespace {

// Decodes one UTF-8 character at text[i]; -1 for a malformed sequence.
long NextCodePoint(std::string_view text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
        return -1;
    // The shift leaves the lead byte's payload bits: for C2 A7 the mask is 0x1F and value starts
    // at 2, then (2 << 6) | 0x27 gives 0xA7.
    long value = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80)
            return -1;
        value = (value << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return value;
}

} // namespace

bool KeyCodesForText(std::string_view utf8, std::vector<int>& codes)
{
    std::size_t i = 0;
    while (i < utf8.size()) {
        // A malformed sequence gives -1 and leaves i unmoved; it matches no branch below, so the
        // loop ends with false.
        long codePoint = NextCodePoint(utf8, i);
        if (codePoint >= 0 && codePoint < 0x80)
            codes.push_back(static_cast<int>(codePoint));
        else if (codePoint == 0xA7)   // section sign
            codes.push_back(21);
        else if (codePoint == 0xB0)   // degree sign
            codes.push_back(248);
        else
            return false;
    }
    return true;
}

} // namespace quanvex
