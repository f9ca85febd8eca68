#pragma once

#include "quorvance/stx/StxStorage.h"

class ZelnaComm;

// The storage of one Zelna drive on line, over the Zelna command protocol: parameter numbers and
// values in decimal (floats stay hexadecimal bit patterns), the extended classes 6 and 7, the Raw
// send mode and the refusals of ZelnaComm, CAN among them.
class ZelnaStorage : public StxStorage {
public:
    ZelnaStorage(ZelnaComm* comm, uint8_t node);
    ~ZelnaStorage() override;

    // The drive's product code (parameter 702), read once in a read pass; false when the link is lost
    // or the drive gives no number, after a message for a refusal.
    bool ReadProductCode(int32_t cls, int32_t instance, int& code);
    // The product code's request, and its reply heard in this read pass before the storage was made:
    // the pass's reads of it take that reply.
    static std::string ProductCodeRequest();
    void KeepProductCode(const std::string& reply) { KeepForPass(ProductCodeRequest(), reply); }

    ZelnaComm* GetComm() const { return m_pComm; }

protected:
    void Exchange(const std::string& command, const std::string& data, std::string& reply, int mode) override;
    int LastMode() const override { return Raw; }
    std::string ReadCommand(int32_t attribute, ReadKind kind) const override;
    WriteCommand MakeWrite(int32_t attribute, const std::string& value) const override;
    int32_t ParseLong(const std::string& reply) const override;
    uint32_t ParseUlong(const std::string& reply) const override;
    std::string LongText(int32_t value, int size) const override;
    std::string UlongText(uint32_t value, int size) const override;
    std::string FloatText(float value) const override;

private:
    ZelnaComm* m_pComm;
};
