#pragma once

class ZRFamilyRegistry;

// Registers the Merrix object kinds and grid-row rules, those of its programming tree included.
void RegisterMerrix(ZRFamilyRegistry& families);
// Registers how the family is probed and identified on the serial line and shown in a project
// (MerrixLine.cpp).
void RegisterMerrixLine(ZRFamilyRegistry& families);
