#include "quorvance/zelna/ZelnaBrokenDrive.h"

#include "quorvance/zelna/ZelnaBlockSetup.h"
#include "quorvance/zelna/ZelnaIds.h"

ZelnaBrokenDrive::ZelnaBrokenDrive() : StxBrokenDrive(zelna::kBrokenDriveType, zelna::kObjectVersion) {}

ZelnaBrokenDrive::~ZelnaBrokenDrive() = default;
