#include "scan/guarded_mapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace mokuza {
namespace {

// The mappings alive now, read by the signal handler: fixed slots of
// lock-free atomics, since a handler may neither lock nor allocate. More
// mappings at once than slots are simply not made (the file is read instead).
constexpr int kSlots = 32;

struct Slot {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> lost{false};
    std::atomic<bool> taken{false};
};
Slot gSlots[kSlots];

struct sigaction gPrevious {};
std::once_flag gInstalled;
std::uintptr_t gPageBytes = 4096;  // asked before the handler is installed

void OnBusError(int signal, siginfo_t* info, void* context) {
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    // Only a fault has an address (a signal sent by kill has none).
    const bool fault = info->si_code > 0;
    for (Slot& slot : gSlots) {
        if (!fault) break;
        const std::uintptr_t begin = slot.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = slot.end.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= end) continue;
        // The file ends before this page now: zeros from here to the end of
        // the mapping, so that the instruction reads them when it is retried.
        const std::uintptr_t from = at & ~(gPageBytes - 1);
        void* zeros = mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            slot.lost.store(true, std::memory_order_release);
            return;
        }
    }
    // Not ours: whoever handled it before, or the default, which ends the
    // process as it would have ended without this handler.
    if (gPrevious.sa_flags & SA_SIGINFO) {
        if (gPrevious.sa_sigaction) return gPrevious.sa_sigaction(signal, info, context);
    } else if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
        return gPrevious.sa_handler(signal);
    }
    sigaction(SIGBUS, &gPrevious, nullptr);
    raise(signal);
}

void InstallHandler() {
    gPageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &gPrevious);
}

int TakeSlot() {
    for (int i = 0; i < kSlots; ++i) {
        bool free = false;
        if (gSlots[i].taken.compare_exchange_strong(free, true)) return i;
    }
    return -1;
}

}  // namespace

GuardedMapping::GuardedMapping(int fd, std::size_t size) {
    if (size == 0) return;
    std::call_once(gInstalled, InstallHandler);
    slot_ = TakeSlot();
    if (slot_ < 0) return;
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return;
    data_ = p;
    size_ = size;
    madvise(data_, size_, MADV_SEQUENTIAL);
    Slot& slot = gSlots[slot_];
    slot.lost.store(false, std::memory_order_relaxed);
    slot.end.store(reinterpret_cast<std::uintptr_t>(p) + size, std::memory_order_release);
    slot.begin.store(reinterpret_cast<std::uintptr_t>(p), std::memory_order_release);
}

GuardedMapping::~GuardedMapping() {
    if (slot_ < 0) return;
    Slot& slot = gSlots[slot_];
    slot.begin.store(0, std::memory_order_release);
    slot.end.store(0, std::memory_order_release);
    if (data_) munmap(data_, size_);
    slot.taken.store(false, std::memory_order_release);
}

std::string_view GuardedMapping::bytes() const {
    return data_ ? std::string_view(static_cast<const char*>(data_), size_) : std::string_view();
}

bool GuardedMapping::lostPages() const { return slot_ >= 0 && gSlots[slot_].lost.load(std::memory_order_acquire); }

}  // namespace mokuza
