#pragma once

class ZRFamilyRegistry;

// Registers the family's command-line batch modes: firmware ("TarvikFW") and the parameters of a
// drive kept in a project ("TarvikDrive"), each loaded into the Tarvik drive at node 0.
void RegisterTarvikBatchModes(ZRFamilyRegistry& families);
