/*
 * Holds the storage behaviour that does not depend on where values live. Read passes are tracked
 * per thread through one id, which ReadPass objects set and put back. Optional operations answer
 * false here until a storage overrides them, and the Extract functions decode reply bytes
 * independently of the machine's byte order.
 */
#include "kitbase/model/ZRStorage.h"

#include <cstring>

thread_local uint64_t ZRStorage::s_ThreadReadPass = 0;
std::atomic<uint64_t> ZRStorage::s_LastReadPass{0};

// A new id is drawn only when the thread has no pass yet, so a nested pass keeps the outer id.
ZRStorage::ReadPass::ReadPass() : ReadPass(s_ThreadReadPass ? s_ThreadReadPass : NewReadPass()) {}

ZRStorage::ReadPass::ReadPass(uint64_t id) : m_Previous(s_ThreadReadPass) {
    if (!s_ThreadReadPass)
        s_ThreadReadPass = id;
}

ZRStorage::ReadPass::~ReadPass() {
    // Puts back what was there at construction: 0 for the outermost pass, the same id for a nested
    // one. Passes must therefore end in reverse order, on their own thread.
    s_ThreadReadPass = m_Previous;
}

uint64_t ZRStorage::CurrentReadPass() {
    return s_ThreadReadPass;
}

uint64_t ZRStorage::NewReadPass() {
    // Incremented before use, so the first id is 1 and 0 stays free to mean no pass.
    return ++s_LastReadPass;
}

bool ZRStorage::AddDir(const std::string&) {
    return false;
}
bool ZRStorage::DirExists(const std::string&) {
    return false;
}
bool ZRStorage::FileExists(const std::string&) {
    return false;
}
bool ZRStorage::GetDirList(const std::string&, Strings&, Strings&) {
    return false;
}
bool ZRStorage::GetFileSize(const std::string&, uint32_t&) {
    return false;
}
bool ZRStorage::ObjectExists(int32_t, int32_t) {
    return false;
}
bool ZRStorage::ReadBinary(int32_t, int32_t, int32_t, Bytes&) {
    return false;
}
bool ZRStorage::ReadFile(const std::string&, Bytes&) {
    return false;
}
bool ZRStorage::RemoveDir(const std::string&) {
    return false;
}
bool ZRStorage::RemoveFile(const std::string&) {
    return false;
}
bool ZRStorage::Rename(const std::string&, const std::string&) {
    return false;
}
void ZRStorage::SetBaseDir(const std::string& dir) {
    m_BaseDir = dir;
}
bool ZRStorage::WriteBinary(int32_t, int32_t, int32_t, const Bytes&) {
    return false;
}
bool ZRStorage::WriteFile(const std::string&, const Bytes&) {
    return false;
}

int32_t ZRStorage::ExtractLong(const uint8_t* p) {
    // The bytes 2C 01 00 00 give 300. The caller must supply four readable bytes.
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
}

float ZRStorage::ExtractFloat(const uint8_t* p) {
    uint32_t bits = static_cast<uint32_t>(ExtractLong(p));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string ZRStorage::ExtractString(const uint8_t*& p, const uint8_t* end) {
    const uint8_t* q = p;
    while ((!end || q < end) && *q != 0)
        ++q;
    std::string text(reinterpret_cast<const char*>(p), size_t(q - p));
    // Steps over the NUL when one was found, so that successive calls read successive texts.
    p = (end && q >= end) ? end : q + 1;
    return text;
}
