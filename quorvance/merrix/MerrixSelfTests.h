#pragma once

class ZRFamilyRegistry;
class ZRNodeMgr;

// The node of the project's first Merrix drive, in tree order; null when it has none.
ZRNodeMgr* FindMerrixDriveNode();
// Registers the family's self tests under their numbers of the self-test selection.
void RegisterMerrixSelfTests(ZRFamilyRegistry& families);
