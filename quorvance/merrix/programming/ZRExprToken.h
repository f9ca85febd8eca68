#pragma once

#include <string>

// One operand of a converted expression: its C text and its value type (-1 none, 0 numeric,
// 1 boolean). Operators derive from it, so one list holds a whole expression until it is reduced.
class ZRExprToken {
public:
    ZRExprToken(std::string text, int type) : m_Text(std::move(text)), m_Type(type) {}
    virtual ~ZRExprToken() = default;

    std::string m_Text;
    int m_Type;
};
