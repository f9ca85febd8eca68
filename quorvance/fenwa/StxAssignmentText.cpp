/*
 * Checks and decodes assignment texts in which each character stands for one input number.
 * NormalisedAssignment puts a fallback in place of a malformed text, the two lookups turn a
 * character into a number, and ReportMalformedAssignment tells the user which text was used
 * instead.
 */
#include "quorvance/fenwa/FenwaAssignmentText.h"

#include "platform/core/Modal.h"
#include "platform/core/Text.h"

namespace fenwa {

// Accepts a text of exactly the set length, made of '!' to '~' without ':'. The fallback is
// returned unchecked, and malformed may be null.
std::string NormalisedAssignment(const std::string& text, const std::string& fallback, bool* malformed) {
    bool bad = text.size() != kAssignmentLength;
    for (char c : text)
        bad = bad || c <= ' ' || c > '~' || c == ':';
    if (malformed)
        *malformed = bad;
    return bad ? fallback : text;
}

// Gives 0 for a character that names no input. With a highest of 7, '5' gives 5, while '9' and 'A'
// (17 past '0') give 0.
int AssignedNumber(char c, int highest) {
    const int number = c - '0';
    return number >= 1 && number <= highest ? number : 0;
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

} // namespace fenwa
