#pragma once

#include "kitbase/model/ZRAttribute.h"

class ZRCompositeAttribute;

// Stands for the drive's status word in the refresh list of a row that shows a part of it. The word
// is also the drive's enable state, which the command states keep for ZRDevice::kEnabledKeptMs: a
// refresh takes that kept state, which reads the word only once it has aged, so status rows add no
// reads to the enable check's. Until the drive is its device's, the word is read as it is.
class StxKeptStatuses : public ZRAttribute {
public:
    explicit StxKeptStatuses(ZRDevice*& device) : ZRAttribute(device) {}
    ~StxKeptStatuses() override;

    // Not owned: the drive's "Statuses".
    void SetWord(ZRCompositeAttribute* word) { m_pWord = word; }

    bool Refresh(bool force) override;

    // No value of its own.
    bool Exists() override { return false; }
    std::string GetAsString() override { return {}; }
    bool SetInternalAsFormattedString(const std::string&, int) override { return false; }
    std::string GetInternalAsString() override { return {}; }
    bool Save() override { return true; }
    bool SetAsString(const std::string&) override { return false; }
    bool SetInternalAsString(const std::string&) override { return false; }

private:
    ZRCompositeAttribute* m_pWord = nullptr;
};
