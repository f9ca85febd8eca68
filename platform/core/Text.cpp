/*
 * Formats, trims, case-maps and escapes text, and converts between the model's code page 1252 and
 * UTF-8. Both directions share the kHigh table for 0x80..0x9F, while the remaining codes equal
 * their code points. UTF-8 input goes through DecodeUtf8, whose Decoding mode settles what happens
 * to bytes or characters that don't fit. SystemTextDecoder adds state on top: it carries an
 * unfinished character from one Decode call to the next, so Finish must follow the last piece to
 * get out what is still held.
 */
#include "platform/core/Text.h"

#include <array>
#include <cstdio>
#include <istream>
#include <vector>

namespace platform::core {

// Formats into a stack buffer first and allocates only when the result doesn't fit. The first pass
// uses up the copy, which leaves args fresh for the second. A formatting error gives an empty
// string.
std::string FormatV(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return {};
    // n leaves out the terminator, so 255 characters still fit in the buffer and 256 take the
    // second pass.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    // One byte more for the terminator vsnprintf writes; the resize below takes it off again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = FormatV(fmt, args);
    va_end(args);
    return s;
}

namespace {
// A fixed ASCII set, independent of the locale. The no-break space (0xA0) is not in it and
// survives trimming.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

std::string TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && IsSpace(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) {
    // The temporary from TrimRight lives until the whole expression ends, so the view TrimLeft
    // takes of it stays valid.
    return TrimLeft(TrimRight(s));
}

std::string ToUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string ToLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Folds ASCII letters only; accented letters must match byte for byte. The size check also keeps
// b[i] in range.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

namespace {
// Code points of 0x80..0x9F in code page 1252; 0 where the code page has no character.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes at most three bytes, so cp must be below 0x10000; the table and single bytes stay well
// under that. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The 1252 code of a code point, or -1 when the code page has none.
int ToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // Code point 0 has already returned above, so the table's zero entries can't match here.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<int>(0x80 + i);
    // The five undefined codes round-trip through their C1 code points.
    if (cp >= 0x80 && cp <= 0x9F && kHigh[cp - 0x80] == 0)
        return static_cast<int>(cp);
    // U+0080 ends here, as code 0x80 belongs to U+20AC, whereas U+0081 keeps its own value.
    return -1;
}

// How a decoder meets what is not UTF-8 or has no 1252 code.
enum class Decoding {
    Lenient, // '?' in its place
    Strict,  // stop and answer false
    Keep,    // a byte that is not UTF-8 is kept as it is; a character without a code is '?'
};

// Decodes UTF-8 into code page 1252.
bool DecodeUtf8(std::string_view in, std::string& out, Decoding mode) {
    // out is cleared before in is read, so in must not be a view of out. After a Strict failure
    // out holds the part decoded so far.
    const bool strict = mode == Decoding::Strict;
    out.clear();
    out.reserve(in.size());
    size_t i = 0;
    // What is not a whole UTF-8 character at i.
    const auto broken = [&]() {
        // Steps over one byte only, so the byte after a false lead is examined afresh: E9 41 42
        // gives '?' (or E9 under Keep), then "AB".
        out += mode == Decoding::Keep ? in[i] : '?';
        ++i;
    };
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        char32_t cp;
        size_t len;
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else {
            if (strict)
                return false;
            broken();
            continue;
        }
        if (i + len > in.size()) {
            if (strict)
                return false;
            // Going on byte by byte keeps the whole cut character: E2 82 at the end comes out as
            // E2 82.
            if (mode == Decoding::Keep) {
                broken();
                continue;
            }
            out += '?';
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(in[i + k]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms would let two spellings stand for one name.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by length. C1 81 decodes to 0x41, below the 0x80 a two-byte form must
        // reach, so it is treated as broken.
        if ((strict || mode == Decoding::Keep) && ok && cp < kLeast[len])
            ok = false;
        if (!ok) {
            if (strict)
                return false;
            broken();
            continue;
        }
        int code = ToCp1252(cp);
        if (code < 0 && strict)
            return false;
        // A well-formed character without a code costs one '?' for all its bytes, under Keep too.
        out += code < 0 ? '?' : static_cast<char>(code);
        i += len;
    }
    return true;
}

// The length of a UTF-8 character begun at the end of the text and not yet whole; 0 when the text
// ends with a whole character (or with bytes that are no UTF-8).
size_t UnfinishedTail(std::string_view text) {
    // Walks back over continuation bytes to the lead and compares the length it announces with the
    // bytes present. E2 82 has 2 of 3, so the answer is 2; E2 82 AC is whole and gives 0.
    for (size_t k = 1; k <= 3 && k <= text.size(); ++k) {
        auto b = static_cast<unsigned char>(text[text.size() - k]);
        if ((b & 0xC0) == 0x80)
            continue;
        const size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        return len > k ? k : 0;
    }
    return 0;
}
} // namespace

std::string HtmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Codes the table leaves undefined become the C1 code point of the same value, which ToCp1252 maps
// back, so every byte survives a round trip.
std::string Cp1252ToUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (char ch : in) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else if (b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80] ? kHigh[b - 0x80] : b);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view in) {
    std::string out;
    // Lenient has no failing path, so the result needs no check.
    DecodeUtf8(in, out, Decoding::Lenient);
    return out;
}

bool TryUtf8ToCp1252(std::string_view utf8, std::string& cp1252) {
    // Decoded into a local so that a failure leaves the caller's string as it was.
    std::string out;
    if (!DecodeUtf8(utf8, out, Decoding::Strict))
        return false;
    cp1252 = std::move(out);
    return true;
}

// If E2 82 arrives first, it returns nothing and holds both bytes; AC then completes the character
// and 0x80 comes out.
std::string SystemTextDecoder::Decode(std::string_view piece) {
    std::string text = std::move(m_Pending);
    text.append(piece);
    const size_t tail = UnfinishedTail(text);
    // The tail must be copied before the resize below cuts it off.
    m_Pending = text.substr(text.size() - tail);
    text.resize(text.size() - tail);
    std::string out;
    DecodeUtf8(text, out, Decoding::Keep);
    return out;
}

// A lone E9 at the end of 1252 text looks like a UTF-8 lead and is held back; here it comes out
// unchanged. Clearing leaves the decoder ready for another text.
std::string SystemTextDecoder::Finish() {
    std::string out;
    DecodeUtf8(m_Pending, out, Decoding::Keep);
    m_Pending.clear();
    return out;
}

// A last line without a newline still counts as a line. Only one CR is dropped.
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace platform::core
