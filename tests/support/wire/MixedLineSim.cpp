#include "tests/support/wire/MixedLineSim.h"

namespace wiresim {

MixedLineSim::MixedLineSim(std::set<uint8_t> tarvikNodes, std::set<uint8_t> fenwaNodes,
                           std::set<uint8_t> zelnaNodes, std::set<uint8_t> merrixNodes)
    : TarvikDriveSim(std::move(tarvikNodes)), m_fenwa(std::move(fenwaNodes)), m_zelna(std::move(zelnaNodes)),
      m_merrix(std::move(merrixNodes)) {
    AddGuest(m_fenwa);
    AddGuest(m_zelna);
    AddGuest(m_merrix);
}

MixedLineSim::~MixedLineSim() {
    // The line's thread feeds the guest drives: it ends before they go.
    Stop();
}

} // namespace wiresim
