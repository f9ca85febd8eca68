#pragma once

#include "quorvance/stx/StxDriveParam.h"

#include <array>
#include <string>

// The motor codes a Zelna drive knows (parameter 1, "KVZ Motor Model"): "KV STANDARD" for any motor
// the drive identifies itself, then the catalogue models of the two covered motor families, each with
// its 32-bit code. Shared by the drive's parameter and the motor block's lookup.
namespace zelna {

inline constexpr int kMotorCodeCount = 161;
extern const std::array<stx::ParamOption, kMotorCodeCount> kMotorCodes;
// The first three characters of the models the table covers.
extern const std::array<const char*, 2> kMotorCodePrefixes;

// Whether the model text begins with a covered prefix.
bool IsCoveredMotorModel(const std::string& model);
// The row whose text is the model text exactly, or null.
const stx::ParamOption* FindMotorCode(const std::string& model);

} // namespace zelna
