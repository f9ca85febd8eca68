#include "kitbase/model/ZRTextPool.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace {
struct Pool {
    std::mutex lock; // the jog thread may build attributes too
    // The texts lie together and never move, so a pooled text keeps its address; the index finds
    // them by what they hold.
    std::deque<std::string> store;
    std::unordered_map<std::string_view, const std::string*> index;
};

Pool& ThePool() {
    // Never destroyed: objects torn down at exit may still name their texts.
    static Pool* pool = new Pool;
    return *pool;
}

// Most texts come from the same literals drive after drive: a cache found by where the text lies
// spares the pool's lock and hashing. A slot is only a hint: what it points to is checked against
// the text, so two threads filling one slot at once cost a look-up, never a wrong text.
struct Slot {
    std::atomic<const char*> data{nullptr};
    std::atomic<const std::string*> pooled{nullptr};
};
constexpr int kSlotBits = 14;
Slot g_cache[size_t{1} << kSlotBits];

Slot& SlotOf(const char* data) {
    return g_cache[(reinterpret_cast<uintptr_t>(data) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
}
} // namespace

const std::string& ZRTextPool::Intern(std::string_view text) {
    if (text.empty())
        return Empty();
    Slot& slot = SlotOf(text.data());
    const std::string* pooled = slot.pooled.load(std::memory_order_acquire);
    if (pooled && slot.data.load(std::memory_order_relaxed) == text.data() && pooled->size() == text.size() &&
        std::memcmp(pooled->data(), text.data(), text.size()) == 0)
        return *pooled;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    auto found = pool.index.find(text);
    if (found == pool.index.end()) {
        const std::string& stored = pool.store.emplace_back(text);
        found = pool.index.emplace(stored, &stored).first;
    }
    slot.data.store(text.data(), std::memory_order_relaxed);
    slot.pooled.store(found->second, std::memory_order_release);
    return *found->second;
}

const std::string& ZRTextPool::Empty() {
    static const std::string* empty = new std::string;
    return *empty;
}
