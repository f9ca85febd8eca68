// The plays of a simulated drive: behaviour beyond its store, each in a file of its own, asked in
// the order they were added. The simulator guards the list with its own lock.
#pragma once

#include <memory>
#include <vector>

namespace wiresim {

template <class PlayBase> class SimPlays {
public:
    // The list owns the play; the reference stays valid while the list lives.
    template <class Play> Play& Add(std::unique_ptr<Play> play) {
        Play& added = *play;
        m_plays.push_back(std::move(play));
        return added;
    }
    // The first play of that type, or null.
    template <class Play> Play* Find() const {
        for (const auto& play : m_plays)
            if (auto* found = dynamic_cast<Play*>(play.get()))
                return found;
        return nullptr;
    }
    auto begin() const { return m_plays.begin(); }
    auto end() const { return m_plays.end(); }

private:
    std::vector<std::unique_ptr<PlayBase>> m_plays;
};

} // namespace wiresim
