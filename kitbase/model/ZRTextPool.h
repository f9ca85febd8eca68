#pragma once

#include <string>
#include <string_view>

// One copy of each fixed text that many objects hold alike (option texts, attribute names): every
// drive of a project names its attributes and lists its choices with the same few thousand texts,
// so they are kept once for the program's life instead of once per drive.
class ZRTextPool {
public:
    // The pooled copy of the text; the reference stays valid until the program ends.
    static const std::string& Intern(std::string_view text);
    // The empty text, without a lookup.
    static const std::string& Empty();
};
