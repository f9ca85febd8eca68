#pragma once

class ZRFamilyRegistry;
class ZRNodeMgr;

// The node of the project's first Tarvik drive, in tree order; null when it has none.
ZRNodeMgr* FindTarvikDriveNode();
// Registers the family's self tests under their numbers of the self-test selection.
void RegisterTarvikSelfTests(ZRFamilyRegistry& families);
