/*
 * Turns assignment texts into numbers and back. NormalisedAssignment judges a whole text and swaps
 * in the fallback, the digit functions translate single characters, and ReportMalformedAssignment
 * tells the user about a swap.
 */
#include "quorvance/stx/StxAssignmentText.h"

#include "platform/core/Modal.h"
#include "platform/core/Text.h"

namespace stx {

std::string NormalisedAssignment(const std::string& text, const std::string& fallback, bool* malformed) {
    bool bad = text.size() != kAssignmentLength;
    // Bytes above 0x7F fail whether char is signed or not: negative values fall below ' ', the
    // others lie above '~'.
    for (char c : text)
        bad = bad || c <= ' ' || c > '~' || c == ':';
    if (malformed)
        *malformed = bad;
    return bad ? fallback : text;
}

int AssignedNumber(char c, int highest) {
    int number = 0;
    if (c >= '0' && c <= '9')
        number = c - '0';
    else if (c >= 'A' && c <= 'F')
        number = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        number = c - 'a' + 10;
    // With highest 10, 'A' gives 10 while 'B' gives 0, the same answer as '0'.
    return number >= 1 && number <= highest ? number : 0;
}

char AssignmentChar(int number) {
    // The mask keeps the index inside the sixteen digits: 10 gives 'A' and 16 wraps to '0'.
    return "0123456789ABCDEF"[number & 0xF];
}

int AssignedNumberAt(const std::string& text, size_t position, int highest) {
    return position < text.size() ? AssignedNumber(text[position], highest) : 0;
}

void ReportMalformedAssignment(const std::string& name, const std::string& text, const std::string& used) {
    std::string shown;
    // Control characters would garble the message; show them as '?'.
    for (char c : text)
        shown += c < ' ' || c == 0x7F ? '?' : c;
    platform::core::MessageBox(
        platform::core::Format("%s holds the invalid assignment \"%s\". \"%s\" is used in its place.",
                               name.c_str(), shown.c_str(), used.c_str()),
        {}, platform::core::MB_OK | platform::core::MB_ICONWARNING);
}

} // namespace stx
