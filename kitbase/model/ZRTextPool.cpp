#include "kitbase/model/ZRTextPool.h"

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
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    auto found = pool.texts.find(text);
    if (found == pool.texts.end())
        found = pool.texts.emplace(text).first;
    return *found;
}

const std::string& ZRTextPool::Empty() {
    static const std::string* empty = new std::string;
    return *empty;
}
