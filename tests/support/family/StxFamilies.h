// The families built on the shared drive base, for tests typed over both.
#pragma once

#include "FenwaTraits.h"
#include "ZelnaTraits.h"

#include <gtest/gtest.h>

#include <string>

using StxFamilies = ::testing::Types<FenwaTraits, ZelnaTraits>;

// Names a typed test's instances after their family (WizardOffer/Fenwa.…).
struct FamilyNames {
    template <class Traits> static std::string GetName(int) { return Traits::kName; }
};
