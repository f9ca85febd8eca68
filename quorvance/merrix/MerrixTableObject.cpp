/*
 * Builds an object's commands and attributes from row tables when Init runs; until then both lists
 * are empty and hold nothing to find. Lookups go by id or service through the shared row helpers.
 */
#include "quorvance/merrix/MerrixTableObject.h"

#include "kitbase/model/ZRAttribute.h"
#include "kitbase/model/ZRCommand.h"

MerrixTableObject::MerrixTableObject(int32_t type, uint32_t version, const char* name,
                                     std::span<const merrix::AttrRow> attributes,
                                     std::span<const merrix::CommandRow> commands)
    : m_ObjectVersion(version), m_Name(name), m_Rows(attributes), m_CommandRows(commands) {
    SetClass(type);
    SetVersion(version);
}

MerrixTableObject::~MerrixTableObject() {
    // Popped one by one because a vector's own destruction does not promise last-to-first order.
    // Attributes go before commands, as Init defines them after.
    while (!m_Attributes.empty())
        m_Attributes.pop_back();
    while (!m_OwnCommands.empty())
        m_OwnCommands.pop_back();
}

void MerrixTableObject::Init() {
    ZRObject::Init();
    merrix::InitObject(*this, GetClass(), m_ObjectVersion, m_Name);
    m_OwnCommands = merrix::DefineCommands(*this, m_CommandRows);
    m_Attributes = merrix::DefineAttributes(*this, m_Rows);
}

ZRAttribute* MerrixTableObject::GetAttribute(int32_t id) const {
    return merrix::AttributeOf(m_Attributes, m_Rows, id);
}

ZRCommand* MerrixTableObject::GetCommand(int32_t service) const {
    return merrix::CommandOf(m_OwnCommands, service);
}
