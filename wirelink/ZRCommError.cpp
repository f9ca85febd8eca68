/*
 * Builds link failures and recognises an unconfirmed one by its code and exact text together.
 */
#include "wirelink/ZRCommError.h"

#include "platform/core/SystemError.h"
#include "wirelink/LinkTexts.h"

#include <cerrno>

// errno is read here, so nothing may overwrite it beforehand.
ZRCommError::ZRCommError(CommError code) : m_code(code), m_message(platform::core::ErrnoText(errno)) {}

ZRCommError::ZRCommError(CommError code, std::string message) : m_code(code), m_message(std::move(message)) {}

ZRCommError::~ZRCommError() = default;

bool ZRCommError::NotConfirmed() const {
    return m_code == ProtocolError && m_message == linktext::kNotConfirmed;
}
