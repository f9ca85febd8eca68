/*
 * Builds the bank with two new inputs and passes their type and first instance to the base, which
 * does the rest.
 */
#include "quorvance/merrix/MerrixAnaInBank.h"

#include "quorvance/merrix/MerrixAnaIn.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

MerrixAnaInBank::MerrixAnaInBank()
    : MerrixAnaBank(kAnaInBankType, "Analog Inputs", kAnalogInType, anain::kFirstInstance,
                    std::make_unique<MerrixAnaIn>(), std::make_unique<MerrixAnaIn>()) {}

MerrixAnaInBank::~MerrixAnaInBank() = default;
