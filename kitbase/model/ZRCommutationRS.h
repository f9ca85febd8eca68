#pragma once

#include "kitbase/model/ZRMotorDbRecordset.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The commutation kinds that Motor.CommutationID names.
class ZRCommutationRS : public ZRMotorDbRecordset {
public:
    explicit ZRCommutationRS(platform::db::Database* db = nullptr) : ZRMotorDbRecordset(db) {}
    ~ZRCommutationRS() override = default;

    std::string GetDefaultSQL() const override { return "[CommutationTypes]"; }

    // The catalogue's kinds by id and name, read once per opening of the catalogue: the table ships
    // with it and nothing writes it, and every drive made lists them. Engine failures pass through
    // and are not kept.
    using Kinds = std::vector<std::pair<int32_t, std::string>>;
    static Kinds ReadKinds(platform::db::Database* db);

    int32_t m_CommutationID = 0;
    std::string m_CommutationName;

protected:
    void DoFieldExchange(platform::db::FieldExchange& fx) override;
};
