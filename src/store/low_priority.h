#pragma once
// Background work that must not slow what a person is doing: building a security copy and writing
// its files run on a thread of their own at a lower processor and disk priority, so a delivery
// saved meanwhile gets the processor and the disk first. The work must not take the application's
// lock: a thread held back by its priority would hold back everyone waiting for that lock.
#include <functional>

namespace quelvo::store {

// Lowers the calling thread's processor and disk priority for the rest of its life.
void lower_this_thread_priority();

// Runs `work` on a new thread of low priority and waits for it; rethrows what it threw.
void run_at_low_priority(const std::function<void()>& work);

}  // namespace quelvo::store
