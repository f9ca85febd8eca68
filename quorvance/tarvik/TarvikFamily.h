#pragma once

#include "quorvance/shell/ZRRowRules.h"

#include <memory>

class ZRAttribute;
class ZRFamilyRegistry;
class ZRGridRow;

// Registers the Tarvik object kinds and grid-row rules.
void RegisterTarvik(ZRFamilyRegistry& families);

// The rule of blocks whose status parameters are numbered as a Tarvik drive's: the version row of
// the firmware version, lamps for the status words, text for the rest.
ZRRowChoice TarvikStatusRow(const ZRRowQuery& q);
// The rows over the family's own classes (Tarvik version, motor model); null for other kinds.
std::unique_ptr<ZRGridRow> TarvikMakeRow(ZRAttribute* attribute, const ZRRowChoice& choice);
