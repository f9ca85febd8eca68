#pragma once

#include "quorvance/stx/StxChannelRow.h"

// A Zelna signal parameter's row.
class ZelnaChannelRow : public StxChannelRow {
public:
    // The list is not owned.
    ZelnaChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list, std::unique_ptr<ZRRowHeader> header);
};
