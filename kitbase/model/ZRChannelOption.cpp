/*
 * Sets up a signal option and its pooled name; the name starts at the pool's empty string, so
 * GetName works before SetName.
 */
#include "kitbase/model/ZRChannelOption.h"

#include "kitbase/model/ZRTextPool.h"

ZRChannelOption::ZRChannelOption(uint32_t id, ZRChannelScale* scale, ZRUnits* units, bool analog,
                                 bool is16Bit)
    : m_Id(id), m_b16BitData(is16Bit), m_bAnalog(analog), m_pName(&ZRTextPool::Empty()), m_pUnits(units),
      m_pScale(scale) {}

void ZRChannelOption::SetName(std::string_view name) {
    m_pName = &ZRTextPool::Intern(name);
}
