/*
 * Keeps a gear ratio in one 32-bit word and moves it between text, that word and two stored 2-byte
 * values. Text enters through SetAsString, which clamps, or SetInternalAsString, which takes the
 * raw word; both end in SetInternalValue, which writes through WriteHalves before it changes the
 * member and notifies. Refresh reads both halves and joins them. After a failed write ReRead may
 * fetch the stored ratio, and m_bReReading keeps reading and saving from calling each other
 * without end.
 */
#include "kitbase/model/ZRGearAttribute.h"

#include "kitbase/model/ZRAttributeProtocol.h"
#include "kitbase/model/ZRMsgBox.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"

#include <cctype>
#include <cstdlib>

using platform::core::Format;

namespace {
int16_t MasterOf(int32_t word) {
    return static_cast<int16_t>(static_cast<uint32_t>(word) & 0xFFFF);
}
// The word is signed, so the shift brings the sign down with it: 0xFFFE0003 gives -2.
int32_t FollowerOf(int32_t word) {
    return word >> 16;
}
// The mask keeps the master out of the follower's half, and the unsigned cast lets a negative
// follower be shifted. Master 3 and follower -2 give 0xFFFE0003.
int32_t MakeWord(int64_t master, int64_t follower) {
    return static_cast<int32_t>(static_cast<uint32_t>(master & 0xFFFF) |
                                (static_cast<uint32_t>(follower) << 16));
}

// One integer as "%ld" reads it (leading blanks skipped); p moves past it.
bool ReadInt(const char*& p, long long& value) {
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p)
        return false;
    value = v;
    p = end;
    return true;
}

// "a b" or "a<any one non-blank character>b".
bool ReadRatio(const std::string& text, long long& master, long long& follower) {
    const char* p = text.c_str();
    if (!ReadInt(p, master))
        return false;
    const char* q = p;
    // A second number may follow directly: "3 5" is read here, and so is "3-5", with follower -5.
    // For "3:5" this fails and the one separator character is skipped below.
    if (ReadInt(q, follower))
        return true;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (!*p)
        return false;
    ++p;
    return ReadInt(p, follower);
}

// Through the message box the self tests answer, as every refusal of a value is.
void ShowGearMessage(const std::string& text) {
    ZRMsgBox().Show(text, platform::core::MB_OK);
}
} // namespace

ZRGearAttribute::ZRGearAttribute(ZRDevice*& device) : ZRAttribute(device) {}

// Observers hold pointers to this attribute as to every other kind: tell them too.
ZRGearAttribute::~ZRGearAttribute() {
    NotifyDestroying();
}

void ZRGearAttribute::Define(int32_t masterId, int32_t followerId) {
    m_MasterId = masterId;
    ZRAttribute::Define(followerId);
}

bool ZRGearAttribute::Exists() {
    return ExistsStored([&](ZRStorage& storage) {
        uint32_t v = 0;
        return storage.ReadUlong(GetClassId(), GetInstance(), m_MasterId, v, 2);
    });
}

std::string ZRGearAttribute::GetAsString() {
    return Format("%u:%d", static_cast<unsigned>(static_cast<int32_t>(MasterOf(m_Value))),
                  FollowerOf(m_Value));
}

bool ZRGearAttribute::SetInternalAsFormattedString(const std::string& text, int /*format*/) {
    // Decimal in every format, hexadecimal included.
    return SetInternalAsString(text);
}

std::string ZRGearAttribute::GetInternalAsString() {
    return Format("%d", m_Value);
}

bool ZRGearAttribute::Refresh(bool force) {
    return RefreshValue(m_Value, force, [&](ZRStorage& storage, int32_t& word) {
        uint32_t master = 0;
        int32_t follower = 0;
        // Both halves go into locals first, so a read that fails halfway leaves the word as it
        // was.
        if (!storage.ReadUlong(GetClassId(), GetInstance(), m_MasterId, master, 2) ||
            !storage.ReadLong(GetClassId(), GetInstance(), GetAttribute(), follower, 2))
            return false;
        // The master is not masked here, so the join relies on the 2-byte read giving at most
        // 0xFFFF.
        word = static_cast<int32_t>(master | (static_cast<uint32_t>(follower) << 16));
        return true;
    });
}

bool ZRGearAttribute::WriteHalves(int32_t word) {
    ZRStorage* storage = GetStorage();
    if (!storage)
        return false;
    try {
        // The master goes first. If it is refused, the follower is not attempted and no re-read is
        // made.
        if (!storage->WriteUlong(GetClassId(), GetInstance(), m_MasterId,
                                 static_cast<uint32_t>(word) & 0xFFFF, 2))
            return false;
        if (!storage->WriteLong(GetClassId(), GetInstance(), GetAttribute(), FollowerOf(word), 2)) {
            // The master has already been written at this point, so the stored pair may no longer
            // match m_Value.
            ReRead();
            return false;
        }
    } catch (const ZRError& error) {
        ShowNamed(error.GetMessage());
        ReRead();
        return false;
    }
    return true;
}

void ZRGearAttribute::ReRead() {
    // Off line a failed read saves, and a failed save reads again: once is enough.
    if (m_bReReading)
        return;
    m_bReReading = true;
    try {
        Refresh(true);
    } catch (...) {
        // Cleared before the exception travels on; left set, it would make later saves return
        // false and later re-reads do nothing.
        m_bReReading = false;
        throw;
    }
    m_bReReading = false;
}

bool ZRGearAttribute::Save() {
    if (!IsWriteValid() || !HasId())
        return true;
    // A read that fails while re-reading after a failed write does not try that write again.
    if (m_bReReading)
        return false;
    int32_t follower = FollowerOf(m_Value);
    int32_t master = MasterOf(m_Value);
    // Zero is not a usable ratio part, so a word of 0 is saved as 1:1, which is 65537. The
    // corrected word also replaces m_Value, without a notification.
    if (follower == 0)
        follower = 1;
    if (master < 1)
        master = 1;
    m_Value = MakeWord(master, follower);
    return WriteHalves(m_Value);
}

bool ZRGearAttribute::SetAsString(const std::string& text) {
    long long master = 0, follower = 0;
    if (!ReadRatio(text, master, follower)) {
        ShowNamed("Invalid Entry");
        return false;
    }
    // Out-of-range numbers are clamped here, while Validate refuses them: "40000:-40000" becomes
    // 32767:-32767 and "0:0" becomes 1:1.
    if (follower == 0)
        follower = 1;
    else if (follower > 32767)
        follower = 32767;
    else if (follower < -32767)
        follower = -32767;
    if (master < 1)
        master = 1;
    else if (master > 32767)
        master = 32767;
    return SetInternalValue(MakeWord(master, follower));
}

bool ZRGearAttribute::SetInternalAsString(const std::string& text) {
    int32_t word = 0;
    // The text is the whole packed word, not a ratio, and is not clamped: "65537" means 1:1.
    return ScanInt(text, word) && SetInternalValue(word);
}

bool ZRGearAttribute::Validate(const std::string& text) {
    // "%lu:%ld": the separator must be a colon right after the master.
    const char* p = text.c_str();
    long long master = 0, follower = 0;
    // ReadInt skips blanks before a number but not after it, so "3: 5" passes and "3 :5" is
    // refused.
    bool read = ReadInt(p, master) && *p == ':' && (++p, ReadInt(p, follower));
    if (!read) {
        ShowGearMessage(WithName("Gear ratios must be in <unsigned integer>:<integer> format"));
        return false;
    }
    // A negative master wraps to a large unsigned number, so -1 is reported as greater than 32767.
    uint32_t m = static_cast<uint32_t>(master);
    const char* failure = nullptr;
    if (follower == 0)
        failure = "Follower cannot be zero";
    else if (follower > 32767)
        failure = "Follower cannot be greater than 32767";
    else if (follower < -32767)
        failure = "Follower cannot be less than -32767";
    else if (m == 0)
        failure = "Master cannot be less than 1";
    else if (m > 32767)
        failure = "Master cannot be greater than 32767";
    if (failure) {
        ShowGearMessage(failure);
        return false;
    }
    return ZRAttribute::Validate(text);
}

bool ZRGearAttribute::SetInternalValue(int32_t word) {
    // Compared before the write, because a failed write can refresh m_Value. An unchanged word is
    // still written, but sends no ValueChanged.
    bool changed = word != m_Value;
    if (IsWriteValid() && HasId() && !WriteHalves(word))
        return false;
    m_Value = word;
    if (changed)
        Notify(ZRUpdate::ValueChanged);
    return true;
}
