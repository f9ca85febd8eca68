#pragma once

#include "quorvance/stx/StxChannelRow.h"

// A Fenwa signal parameter's row.
class FenwaChannelRow : public StxChannelRow {
public:
    // The list is not owned.
    FenwaChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list, std::unique_ptr<ZRRowHeader> header);
};
