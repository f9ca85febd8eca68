#pragma once

#include "quorvance/merrix/programming/ZRExprToken.h"

// An operator of a converted expression; its text is the C template with "%s" for each operand.
class ZRExprTokenOperator : public ZRExprToken {
public:
    ZRExprTokenOperator(int id, std::string pattern, int type, bool unary)
        : ZRExprToken(std::move(pattern), type), m_Id(id), m_Unary(unary) {}

    // 1 binds loosest (the logical operators), 5 tightest (negation and the unit conversions).
    int GetPrecedence() const;

    int m_Id;
    bool m_Unary;
};
