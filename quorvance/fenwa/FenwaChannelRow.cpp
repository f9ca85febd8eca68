/*
 * Builds the row entirely through StxChannelRow; the header's ownership moves on to the base.
 */
#include "quorvance/fenwa/FenwaChannelRow.h"

#include "kitbase/ui/ZRRowHeader.h"

FenwaChannelRow::FenwaChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list,
                                 std::unique_ptr<ZRRowHeader> header)
    : StxChannelRow(attribute, list, std::move(header)) {}
