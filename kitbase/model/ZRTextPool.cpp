#include "kitbase/model/ZRTextPool.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct Pool {
    std::mutex lock; // the jog thread may build attributes too
    // Nodes never move, so a pooled text keeps its address.
    std::unordered_set<std::string, Hash, std::equal_to<>> texts;
};

Pool& ThePool() {
    // Never destroyed: objects torn down at exit may still name their texts.
    static Pool* pool = new Pool;
    return *pool;
}
} // namespace

const std::string& ZRTextPool::Intern(std::string_view text) {
    if (text.empty())
        return Empty();
    // Most texts come from the same literals drive after drive: a small cache per thread, found by
    // where the text lies and checked against what it holds, spares the pool's lock and hashing.
    struct Slot {
        const char* data = nullptr;
        const std::string* pooled = nullptr;
    };
    thread_local std::array<Slot, 1024> cache;
    Slot& slot = cache[(reinterpret_cast<uintptr_t>(text.data()) >> 3) % cache.size()];
    if (slot.data == text.data() && slot.pooled->size() == text.size() &&
        std::memcmp(slot.pooled->data(), text.data(), text.size()) == 0)
        return *slot.pooled;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    auto found = pool.texts.find(text);
    if (found == pool.texts.end())
        found = pool.texts.emplace(text).first;
    slot = {text.data(), &*found};
    return *found;
}

const std::string& ZRTextPool::Empty() {
    static const std::string* empty = new std::string;
    return *empty;
}
