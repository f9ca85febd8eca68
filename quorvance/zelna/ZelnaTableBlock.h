#pragma once

#include "kitbase/model/ZRObject.h"
#include "quorvance/stx/StxDriveParam.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

// A Zelna block whose attributes are rows of a table: the block defines them in its Init, in row
// order, with the drive's scale and units models, and fills its lists from the rows.
class ZelnaTableBlock : public ZRObject {
public:
    ~ZelnaTableBlock() override;

    void Init() override;

    // The first attribute of the name, or null.
    ZRAttribute* GetAttribute(const std::string& name) const;

protected:
    ZelnaTableBlock(int32_t type, const char* name, std::span<const stx::DriveParam> rows);
    // The attribute of a row of the table.
    ZRAttribute* At(size_t row) const {
        return row < m_Attributes.size() ? m_Attributes[row].get() : nullptr;
    }
    // The attributes of the rows whose names begin with the text, in row order.
    std::vector<ZRAttribute*> Named(const std::string& prefix, const std::string& suffix = {}) const;

private:
    const char* m_Name;
    std::span<const stx::DriveParam> m_Rows;
    std::vector<std::unique_ptr<ZRAttribute>> m_Attributes;
};
