#pragma once

class ZRFamilyRegistry;
class ZRNodeMgr;

// The node of the project's first Fenwa drive, in tree order; null when it has none.
ZRNodeMgr* FindFenwaDriveNode();
// Registers the family's self tests under their numbers of the self-test selection.
void RegisterFenwaSelfTests(ZRFamilyRegistry& families);
