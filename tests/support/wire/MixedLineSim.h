// Tarvik, Fenwa, Zelna and Merrix drives on one line, as a scan meets them: every byte reaches every
// family's drives, and each answers only the frames of its own protocol and nodes.
#pragma once

#include "tests/support/wire/FenwaDriveSim.h"
#include "tests/support/wire/MerrixDriveSim.h"
#include "tests/support/wire/TarvikDriveSim.h"
#include "tests/support/wire/ZelnaDriveSim.h"

namespace wiresim {

class MixedLineSim : public TarvikDriveSim {
public:
    MixedLineSim(std::set<uint8_t> tarvikNodes, std::set<uint8_t> fenwaNodes,
                 std::set<uint8_t> zelnaNodes = {}, std::set<uint8_t> merrixNodes = {});
    ~MixedLineSim() override;

    FenwaDriveSim& Fenwa() { return m_fenwa; }
    ZelnaDriveSim& Zelna() { return m_zelna; }
    MerrixDriveSim& Merrix() { return m_merrix; }

private:
    FenwaDriveSim m_fenwa;
    ZelnaDriveSim m_zelna;
    MerrixDriveSim m_merrix;
};

} // namespace wiresim
