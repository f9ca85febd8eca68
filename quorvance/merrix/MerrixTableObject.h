#pragma once

#include "kitbase/model/ZRObject.h"
#include "quorvance/merrix/MerrixBlockRows.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// A Merrix object whose attributes and commands are rows of tables: Init names it (under id 2) and
// defines them in row order. The object owns them; they go in reverse order of definition.
class MerrixTableObject : public ZRObject {
public:
    ~MerrixTableObject() override;

    void Init() override;

    // The attribute of the first row with the id, or null.
    ZRAttribute* GetAttribute(int32_t id) const;
    template <class T> T* GetAttributeAs(int32_t id) const { return dynamic_cast<T*>(GetAttribute(id)); }
    // The attribute of a row, or null before Init.
    ZRAttribute* GetRow(size_t row) const {
        return row < m_Attributes.size() ? m_Attributes[row].get() : nullptr;
    }
    // The command of the service, or null.
    ZRCommand* GetCommand(int32_t service) const;

protected:
    MerrixTableObject(int32_t type, uint32_t version, const char* name,
                      std::span<const merrix::AttrRow> attributes,
                      std::span<const merrix::CommandRow> commands = {});

    const std::vector<std::unique_ptr<ZRCommand>>& GetOwnCommands() const { return m_OwnCommands; }

private:
    uint32_t m_ObjectVersion;
    const char* m_Name;
    std::span<const merrix::AttrRow> m_Rows;
    std::span<const merrix::CommandRow> m_CommandRows;
    std::vector<std::unique_ptr<ZRCommand>> m_OwnCommands;
    std::vector<std::unique_ptr<ZRAttribute>> m_Attributes;
};
