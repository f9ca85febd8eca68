/*
 * Sets up the analog bank base as outputs, giving it two new channel objects and the instance
 * number to start from.
 */
#include "quorvance/merrix/MerrixAnaOutBank.h"

#include "quorvance/merrix/MerrixAnaOut.h"
#include "quorvance/merrix/MerrixIds.h"

using namespace merrix;

MerrixAnaOutBank::MerrixAnaOutBank()
    : MerrixAnaBank(kAnaOutBankType, "Analog Outputs", kAnalogOutType, anaout::kFirstInstance,
                    std::make_unique<MerrixAnaOut>(), std::make_unique<MerrixAnaOut>()) {}

MerrixAnaOutBank::~MerrixAnaOutBank() = default;
