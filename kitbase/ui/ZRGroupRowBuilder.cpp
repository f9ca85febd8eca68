/*
 * Builds a group row and its members into a window's row list. The constructor appends the group
 * row first, so rows added through the builder come after it. The list owns the rows while the
 * group keeps plain pointers to them, and the list must outlive the builder, which holds a
 * reference to it.
 */
#include "kitbase/ui/ZRGroupRowBuilder.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/ui/ZRChoiceRow.h"
#include "kitbase/ui/ZREditRow.h"
#include "kitbase/ui/ZRGroupRow.h"
#include "kitbase/ui/ZRStaticHeader.h"

ZRGroupRowBuilder::ZRGroupRowBuilder(Rows& rows, const std::string& caption) : m_Rows(rows) {
    auto group = std::make_unique<ZRGroupRow>(std::make_unique<ZRStaticHeader>(caption));
    m_pGroup = group.get();
    rows.push_back(std::move(group));
}

void ZRGroupRowBuilder::Add(std::unique_ptr<ZRGridRow> row) {
    // The group takes its pointer first, because row is null after the move.
    m_pGroup->AddRow(row.get());
    m_Rows.push_back(std::move(row));
}

void ZRGroupRowBuilder::Edits(std::initializer_list<ZRAttribute*> attributes) {
    for (ZRAttribute* a : attributes)
        if (a)
            Add(std::make_unique<ZREditRow>(a, nullptr));
}

void ZRGroupRowBuilder::SupportedEdits(std::initializer_list<ZRAttribute*> attributes) {
    for (ZRAttribute* a : attributes)
        if (a && a->IsSupported())
            Add(std::make_unique<ZREditRow>(a, nullptr));
}

void ZRGroupRowBuilder::Choice(ZRIndexSelection* selection) {
    if (selection)
        Add(std::make_unique<ZRChoiceRow>(selection, nullptr));
}
