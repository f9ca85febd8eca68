/*
 * Accepts a ratio text such as "10:4" in stages: the number format, the characters when plain,
 * then the master's and the follower's own Validate. Accepted runs only after all of them have
 * passed.
 */
#include "quorvance/stx/StxValGearRatio.h"

#include "kitbase/model/ZRAttribute.h"

#include <cstdio>

StxValGearRatio::StxValGearRatio(ZRAttribute* master, ZRAttribute* follower, bool plain)
    : m_pMaster(master), m_pFollower(follower), m_bPlain(plain) {}

void StxValGearRatio::Accepted(unsigned, unsigned) {}

bool StxValGearRatio::Test(std::string& message) {
    const std::string text = GetCandidate();
    unsigned master = 0, follower = 0;
    // Scanning stops after the second number, so "3:2x" passes here and is left to the plain test
    // or the follower's Validate.
    if (std::sscanf(text.c_str(), "%u:%u", &master, &follower) != 2) {
        message = "Invalid Ratio Format";
        return false;
    }
    // The scan matched a colon, so find can't fail; "10:4" splits at index 2.
    const size_t colon = text.find(':');
    const std::string masterPart = text.substr(0, colon);
    const std::string followerPart = text.substr(colon + 1);
    if (m_bPlain && (masterPart.find_first_not_of("0123456789-") != std::string::npos ||
                     followerPart.find_first_not_of("0123456789-") != std::string::npos)) {
        message = "Invalid Ratio Format";
        return false;
    }
    // Each count reports its own refusal; this text only asks for a new entry.
    if (m_pMaster && m_pFollower && m_pMaster->Validate(masterPart) && m_pFollower->Validate(followerPart)) {
        Accepted(master, follower);
        return true;
    }
    message = "Please re-enter.";
    return false;
}
