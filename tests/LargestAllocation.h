#pragma once

// The largest single heap block any thread asked for while a scope was
// open, seen through AddressSanitizer's allocation hooks, for tests that a
// hostile file is refused before its claimed size is allocated. The test
// build always runs under the sanitizer; IsMeasured says whether this one
// does. One scope at a time.

#if defined(__SANITIZE_ADDRESS__)
#define OV_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OV_TEST_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(OV_TEST_ADDRESS_SANITIZER)
#include <sanitizer/allocator_interface.h>
#endif

#include <atomic>
#include <cstddef>

namespace ov::test {

class CLargestAllocation {
public:
    CLargestAllocation()
    {
        Installed();
        Largest().store(0);
        Open().store(true);
    }
    ~CLargestAllocation() { Open().store(false); }
    CLargestAllocation(const CLargestAllocation&) = delete;
    CLargestAllocation& operator=(const CLargestAllocation&) = delete;

    // Whether the hooks are in place.
    static bool IsMeasured() { return Installed(); }
    // Bytes of the largest block asked for since the scope opened.
    std::size_t Get() const { return Largest().load(); }

private:
    static std::atomic<std::size_t>& Largest()
    {
        static std::atomic<std::size_t> largest{ 0 };
        return largest;
    }
    static std::atomic<bool>& Open()
    {
        static std::atomic<bool> open{ false };
        return open;
    }
    static void OnAllocate(const volatile void*, std::size_t size)
    {
        if (!Open().load(std::memory_order_relaxed))
            return;
        std::size_t seen = Largest().load(std::memory_order_relaxed);
        while (size > seen && !Largest().compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    static void OnFree(const volatile void*) {}
    // The hooks cannot be taken out again: they are put in once per
    // process and look at the open flag.
    static bool Installed()
    {
#if defined(OV_TEST_ADDRESS_SANITIZER)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocate, OnFree) != 0;
#else
        static const bool installed = false;
#endif
        return installed;
    }
};

} // namespace ov::test
