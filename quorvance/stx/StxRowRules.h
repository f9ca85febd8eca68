#pragma once

#include "quorvance/shell/ZRRowRules.h"

#include <memory>

class ZRAttribute;
class ZRGridRow;

// Grid-row rules of the blocks both families build on the Stx bases, with the same attribute ids.
// inputRow: the row of a named input assignment.
ZRRowChoice StxDigInRow(const ZRRowQuery& q, ZRRowKind inputRow);
ZRRowChoice StxDigOutRow(const ZRRowQuery& q);
ZRRowChoice StxEncoderRow(const ZRRowQuery& q);
ZRRowChoice StxFaultsRow(const ZRRowQuery& q);
// firstSignal: the id of the first of the two signal choices; the two scales follow them.
ZRRowChoice StxAnalogOutRow(const ZRRowQuery& q, int32_t firstSignal);
// The operation-mode and oscilloscope blocks and the placeholder: every value as text.
ZRRowChoice StxTextRow(const ZRRowQuery& q);
// The motor-model row of either family's motor block: the catalogue's motors through its filter.
std::unique_ptr<ZRGridRow> StxMotorModelRow(ZRAttribute* attribute, const ZRRowChoice& choice);
