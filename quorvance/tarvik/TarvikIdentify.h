#pragma once

#include <string>

class ZRObject;
class ZROnLine;
struct ZRDriveCommSettings;

namespace tarvik {

// Identifies the Tarvik drive that answered at the node: a drive, a placeholder to load firmware
// into, or nothing; IdentifyNode's status and message.
int IdentifyDrive(ZROnLine& root, int node, ZRObject*& drive, std::string& message);
// Tells the user when a drive a scan found is faulted.
void ReportFault(int node, ZRObject& drive);
// The drive's own serial settings; false for an object that is no Tarvik drive.
bool CommSettings(ZRObject& drive, ZRDriveCommSettings& settings);
// The tree image of an on-line drive: SERCOS drives have their own.
int DriveImage(ZRObject& drive);

} // namespace tarvik
