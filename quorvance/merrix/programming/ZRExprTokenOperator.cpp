/*
 * Ranks a converted operator's binding strength, testing the unary flag before the id, so a unary
 * kMinus gets 5, not 3.
 */
#include "quorvance/merrix/programming/ZRExprTokenOperator.h"

namespace {
constexpr int kNot = 218;
constexpr int kPlus = 219;
constexpr int kMinus = 220;
constexpr int kTimes = 221;
constexpr int kDivide = 222;
} // namespace

int ZRExprTokenOperator::GetPrecedence() const {
    if (m_Unary)
        return m_Id == kNot ? 2 : 5;
    if (m_Id == kPlus || m_Id == kMinus)
        return 3;
    if (m_Id == kTimes || m_Id == kDivide)
        return 4;
    return 1;
}
