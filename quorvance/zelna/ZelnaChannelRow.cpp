/*
 * Passes a signal's attribute, option list and header on to the shared row.
 */
#include "quorvance/zelna/ZelnaChannelRow.h"

#include "kitbase/ui/ZRRowHeader.h"

// Ownership of the header moves to the base row.
ZelnaChannelRow::ZelnaChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list,
                                 std::unique_ptr<ZRRowHeader> header)
    : StxChannelRow(attribute, list, std::move(header)) {}
