// A host with no window, no pointer moves and no keys of its own, for tests:
// time passes only through Delay and polls, and a run that polls too often
// ends as if its window were closed, so that a waiting loop cannot hang a test.
//
//   NullHost host;
//   Platform platform(host);
//   platform.PushKey('A');               // the test plays the user
//   platform.mouse.SetButton(LeftButton, true);
//   EXPECT_EQ(host.beeps(), 0);
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace quanvex {

class NullHost : public Host {
public:
    explicit NullHost(std::int64_t pollLimit = 1000000) : pollLimit_(pollLimit) {}

    void Poll(Platform& platform) override;
    void Delay(Platform& platform, int delay_ms) override;
    void Sound(int frequency_hz) override;
    void NoSound() override;
    DateTime Now() const override { return now_; }

    void SetNow(const DateTime& now) { now_ = now; }
    std::int64_t polls() const { return polls_; }
    std::int64_t delayed_ms() const { return delayed_ms_; }
    int beeps() const { return beeps_; }
    int lastFrequency_hz() const { return frequency_hz_; }
    bool soundOn() const { return soundOn_; }

private:
    std::int64_t pollLimit_;
    std::int64_t polls_ = 0;
    std::int64_t delayed_ms_ = 0;
    int beeps_ = 0;
    int frequency_hz_ = 0;
    bool soundOn_ = false;
    DateTime now_;
};

} // namespace quanvex
