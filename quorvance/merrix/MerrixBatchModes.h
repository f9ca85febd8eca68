#pragma once

class ZRFamilyRegistry;

// Registers the family's command-line batch modes, each loading into the Merrix drive at node 1:
// firmware ("MerrixFW"), a driver program ("Driver") and a file of its file system ("File").
void RegisterMerrixBatchModes(ZRFamilyRegistry& families);
