/*
 * Records each request in its fields and returns at once; with a limit of 2, the third Poll throws
 * ProgramClosed.
 */
#include "platform/null_host.h"

namespace quanvex {

void NullHost::Poll(Platform&)
{
    if (++polls_ > pollLimit_)
        throw ProgramClosed{};
}

void NullHost::Delay(Platform&, int delay_ms)
{
    delayed_ms_ += delay_ms;
}

void NullHost::Sound(int frequency_hz)
{
    ++beeps_;
    frequency_hz_ = frequency_hz;
    soundOn_ = true;
}

void NullHost::NoSound()
{
    soundOn_ = false;
}

} // namespace quanvex
