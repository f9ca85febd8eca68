/*
 * Turns a table of parameter rows into a block's attributes and files each on the list its row
 * asks for. The constructor only records the name and the rows; Init creates the attributes, so
 * lookups find nothing before it. The block owns the attributes, while its lists and callers get
 * plain pointers.
 */
#include "quorvance/zelna/ZelnaTableBlock.h"

#include "kitbase/model/ZRAttribute.h"
#include "quorvance/stx/StxParamRows.h"
#include "quorvance/zelna/ZelnaBlockSetup.h"

ZelnaTableBlock::ZelnaTableBlock(int32_t type, const char* name, std::span<const stx::DriveParam> rows)
    : m_Name(name), m_Rows(rows) {
    SetClass(type);
    SetVersion(zelna::kObjectVersion);
}

ZelnaTableBlock::~ZelnaTableBlock() = default;

void ZelnaTableBlock::Init() {
    ZRObject::Init();
    zelna::InitBlock(*this, GetClass(), m_Name);
    // The drive's models are found through the parent, which is set before Init.
    m_Attributes = stx::DefineRows(this, m_Rows);
    // Row i and attribute i belong together, so DefineRows has to return one attribute for each
    // row, in row order.
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        switch (m_Rows[i].list) {
        case stx::ParamList::Property:
            AddProperty(m_Attributes[i].get());
            break;
        case stx::ParamList::Status:
            AddStatus(m_Attributes[i].get());
            break;
        case stx::ParamList::None:
            AddMiscAttribute(m_Attributes[i].get());
            break;
        }
    }
}

ZRAttribute* ZelnaTableBlock::GetAttribute(const std::string& name) const {
    for (const auto& a : m_Attributes)
        if (a->GetName() == name)
            return a.get();
    return nullptr;
}

std::vector<ZRAttribute*> ZelnaTableBlock::Named(const std::string& prefix, const std::string& suffix) const {
    std::vector<ZRAttribute*> found;
    for (const auto& a : m_Attributes) {
        const std::string& name = a->GetName();
        // The length test keeps the suffix offset from going below zero and stops the two parts
        // from overlapping: "ABC" does not match prefix "AB" with suffix "BC".
        if (name.size() >= prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            found.push_back(a.get());
    }
    return found;
}
