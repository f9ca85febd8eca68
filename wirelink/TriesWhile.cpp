/*
 * Links nested scopes into a per-thread stack through m_outer; only the top one answers.
 */
#include "wirelink/TriesWhile.h"

#include <utility>

namespace {
thread_local TriesWhile* t_tries = nullptr;
} // namespace

TriesWhile::TriesWhile(std::function<bool()> over) : m_over(std::move(over)), m_outer(t_tries) {
    t_tries = this;
}

// Scopes must end innermost first, on the thread that made them.
TriesWhile::~TriesWhile() {
    t_tries = m_outer;
}

bool TriesWhile::Active() {
    return t_tries != nullptr;
}

// An empty predicate reads as not over.
bool TriesWhile::Over() {
    return t_tries && t_tries->m_over && t_tries->m_over();
}
