#include "quorvance/zelna/ZelnaScope.h"

#include "quorvance/zelna/ZelnaIds.h"

ZelnaScope::ZelnaScope() : ZelnaTableBlock(zelna::kScopeType, "Oscilloscope", {}) {}

ZelnaScope::~ZelnaScope() = default;
