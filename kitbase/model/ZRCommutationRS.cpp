/*
 * Reads the commutation table into a list shared by all callers and hands out copies of it, made
 * while the lock is held.
 */
#include "kitbase/model/ZRCommutationRS.h"

#include "platform/db/Database.h"

#include <mutex>

void ZRCommutationRS::DoFieldExchange(platform::db::FieldExchange& fx) {
    fx.Long("[CommutationID]", m_CommutationID);
    fx.Text("[CommutationName]", m_CommutationName);
}

ZRCommutationRS::Kinds ZRCommutationRS::ReadKinds(platform::db::Database* db) {
    static std::mutex lock;
    static uint64_t readFrom = 0;
    static Kinds kept;
    std::lock_guard<std::mutex> guard(lock);
    // A differing serial means the catalogue was opened again, so the kept list is stale.
    if (readFrom != db->GetOpenSerial()) {
        ZRCommutationRS rs(db);
        Kinds kinds;
        rs.Open();
        for (; !rs.IsEOF(); rs.MoveNext())
            kinds.emplace_back(rs.m_CommutationID, rs.m_CommutationName);
        rs.Close();
        // Replaced only after the whole read, so an exception leaves the old list and serial.
        kept = std::move(kinds);
        readFrom = db->GetOpenSerial();
    }
    return kept;
}
