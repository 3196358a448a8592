#pragma once

// What the engine's clock and start-up tests share: a clock whose time the
// test sets and whose periodic timer never runs (the test calls the tick
// itself), and a receiver that records the notifications.

#include "MIDI/Timer/Timer16Clock.h"
#include "MIDI/Timer/Timer16Notifications.h"

#include <vector>

namespace ov::test {

class FakeTimer16Clock : public ITimer16Clock {
public:
    static constexpr UINT_PTR kTimer = 77;

    DWORD Now() override { return now; }
    UINT_PTR StartPeriodic(UINT period, LPTIMECALLBACK) override
    {
        periods.push_back(period);
        return kTimer;
    }
    void StopPeriodic(UINT_PTR) override { ++stops; }

    DWORD now = 50000;
    std::vector<UINT> periods;
    int stops = 0;
};

struct Notification {
    UINT message;
    LONG ticks;
    DWORD value;
    void* record;
};

class RecordingTimer16Receiver : public ITimer16Receiver {
public:
    void OnPeriod(LONG ticks) override { got.push_back({WM_PERIOD, ticks, 0, nullptr}); }
    void OnTakenEvent(const TTakenEvent16& entry) override
    {
        got.push_back({WM_TAKENEVENT, entry.time, entry.message, entry.record});
    }
    void OnBufferEmpty() override { got.push_back({WM_BUFFEREMPTY, 0, 0, nullptr}); }
    void OnInputEvent() override { got.push_back({WM_INPUTEVENT, 0, 0, nullptr}); }
    void OnInfoTime(LONG ticks) override { infoTimes.push_back(ticks); }
    void OnInfoValue(DWORD kind, DWORD value) override { infoValues.push_back({kind, value}); }

    // The notifications of one kind.
    std::vector<Notification> Of(UINT message) const
    {
        std::vector<Notification> found;
        for (const Notification& notification : got) {
            if (notification.message == message)
                found.push_back(notification);
        }
        return found;
    }

    std::vector<Notification> got;
    std::vector<LONG> infoTimes;
    std::vector<std::pair<DWORD, DWORD>> infoValues;
};

} // namespace ov::test
