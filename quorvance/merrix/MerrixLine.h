#pragma once

#include <memory>
#include <string>

class ZRObject;
class ZROnLine;

// A running drive's object, made through the object maker registered for the drive's type; null
// while none is registered.
std::unique_ptr<ZRObject> MakeMerrixDrive();
// Identifies the Merrix drive that answered at the node: a drive when its main firmware runs in a
// version the program takes, else a placeholder that takes firmware. IdentifyNode's status.
int IdentifyMerrixDrive(ZROnLine& root, int node, ZRObject*& drive, std::string& message);
