#pragma once

#include "quorvance/stx/StxStorage.h"

#include <vector>

class FenwaComm;
class FenwaJog;

// The storage of one Fenwa drive on line, over the Fenwa command protocol: parameter numbers in
// upper-case hexadecimal (FenwaIds.h), hexadecimal values, and the refusals of FenwaComm.
class FenwaStorage : public StxStorage {
public:
    FenwaStorage(FenwaComm* comm, uint8_t node);
    ~FenwaStorage() override;

    FenwaComm* GetComm() const { return m_pComm; }

    // The jog threads running on this drive (FenwaJog registers itself while it runs); a servo off
    // holds them at once, and they start no jog until the user asks for one again. The
    // user-interface thread's.
    void AddJog(FenwaJog* jog);
    void RemoveJog(FenwaJog* jog);
    void HoldJogsAtOnce();

protected:
    void Exchange(const std::string& command, const std::string& data, std::string& reply, int mode) override;
    int LastMode() const override { return Response; }
    std::string ReadCommand(int32_t attribute, ReadKind kind) const override;
    WriteCommand MakeWrite(int32_t attribute, const std::string& value) const override;
    // Four digits are a 16-bit word, and the drive's words are signed.
    int32_t ParseLong(const std::string& reply) const override;
    uint32_t ParseUlong(const std::string& reply) const override;
    std::string LongText(int32_t value, int size) const override;
    std::string UlongText(uint32_t value, int size) const override;
    std::string FloatText(float value) const override;

private:
    FenwaComm* m_pComm;
    std::vector<FenwaJog*> m_Jogs;
};
