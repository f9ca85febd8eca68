#pragma once

#include <cstdint>

class ZRFamilyRegistry;

// Registers the Zelna object kinds and grid-row rules.
void RegisterZelna(ZRFamilyRegistry& families);

// Whether the object type id is one of the family's (its placeholder included).
bool IsZelnaType(int32_t type);
