/*
 * Turns each engine event into a closure that Post queues as a task, so the posting functions do
 * not call the receiver themselves. The values travel inside the closure, and the receiver pointer
 * is loaded only when the task runs.
 */
#include "MIDI/Timer/Timer16Notifications.h"

#include "QtKit/TaskEvent.h"

#include <atomic>
#include <functional>

namespace ov {

namespace {

// Set and read on the GUI thread only (posted tasks run there).
std::atomic<ITimer16Receiver*> g_receiver{nullptr};

void Post(std::function<void(ITimer16Receiver&)> call)
{
    PostTask([call = std::move(call)] {
        if (ITimer16Receiver* receiver = g_receiver.load())
            call(*receiver);
    });
}

} // namespace

void SetTimer16Receiver(ITimer16Receiver* receiver)
{
    g_receiver.store(receiver);
}

void PostTimer16Period(LONG ticks)
{
    Post([ticks](ITimer16Receiver& receiver) { receiver.OnPeriod(ticks); });
}

void PostTimer16TakenEvent(const TTakenEvent16& entry)
{
    // The closure copies entry, since the caller's object may be gone by the time the task runs;
    // record is copied as a pointer only.
    Post([entry](ITimer16Receiver& receiver) { receiver.OnTakenEvent(entry); });
}

void PostTimer16BufferEmpty()
{
    Post([](ITimer16Receiver& receiver) { receiver.OnBufferEmpty(); });
}

void PostTimer16InputEvent()
{
    Post([](ITimer16Receiver& receiver) { receiver.OnInputEvent(); });
}

void PostTimer16Info(LONG ticks, DWORD kind, DWORD value)
{
    Post([ticks](ITimer16Receiver& receiver) { receiver.OnInfoTime(ticks); });
    Post([kind, value](ITimer16Receiver& receiver) { receiver.OnInfoValue(kind, value); });
}

} // namespace ov
