#pragma once

class ZRFamilyRegistry;

// Registers the Fenwa object kinds and grid-row rules.
void RegisterFenwa(ZRFamilyRegistry& families);
