/*
 * Holds a row of numbered digital points and gives them default names, attaches them to a drive or
 * to stored data, and copies them between banks. The points arrive ready made in the constructor,
 * and Init passes their ownership to the object tree. m_Points keeps plain pointers in the
 * original order, and the other methods reach the points through it.
 */
#include "quorvance/merrix/MerrixDigitalBank.h"

#include "kitbase/model/ZRBoolAttribute.h"
#include "kitbase/model/ZRIndexSelection.h"
#include "kitbase/model/ZRStoredBlocks.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixDigitalPoint.h"

using platform::core::Format;

namespace {

constexpr uint32_t kMerrixDigitalBankRevision = 1;

} // namespace

MerrixDigitalBank::MerrixDigitalBank(int32_t type, const char* name, int32_t pointType, const char* label,
                                     std::vector<std::unique_ptr<MerrixDigitalPoint>> points)
    : MerrixBlock(type, kMerrixDigitalBankRevision, name, {}), m_PointType(pointType), m_Label(label),
      m_Made(std::move(points)) {
    for (const auto& p : m_Made)
        m_Points.push_back(p.get());
}

MerrixDigitalBank::~MerrixDigitalBank() = default;

void MerrixDigitalBank::Init() {
    MerrixBlock::Init();
    // The pointer is read from m_Points because the move empties the m_Made entry. With the label
    // "Input", the first point gets "Input 1 Name", "Input 1 State" and the value "Input 1".
    // Clearing m_Made makes a repeated Init add nothing.
    for (size_t i = 0; i < m_Made.size(); ++i) {
        if (!m_Made[i])
            continue;
        MerrixDigitalPoint* p = m_Points[i];
        AddChild(std::move(m_Made[i]), false);
        p->Init();
        const int n = static_cast<int>(i) + 1;
        p->GetName().SetName(Format("%s %d Name", m_Label, n));
        p->GetState()->SetName(Format("%s %d State", m_Label, n));
        p->GetPolarity()->SetName(Format("%s %d", m_Label, n));
        p->GetName().SetValue(Format("%s %d", m_Label, n));
    }
    m_Made.clear();
}

MerrixDigitalPoint* MerrixDigitalBank::GetPoint(int i) const {
    return i >= 0 && i < GetCount() ? m_Points[static_cast<size_t>(i)] : nullptr;
}

// Hands out the points in order, one per request, and null for another class or once all are
// given.
ZRObject* MerrixDigitalBank::GetChild(int32_t cls) {
    if (cls != m_PointType || m_HandedOut >= GetCount())
        return nullptr;
    return m_Points[static_cast<size_t>(m_HandedOut++)];
}

// The index is not checked here, so callers keep it below GetCount().
void MerrixDigitalBank::NameIfEmpty(int i) {
    MerrixDigitalPoint* p = m_Points[static_cast<size_t>(i)];
    if (p->GetName().GetValue().empty())
        p->GetName().SetValue(Format("%s %d", m_Label, i + 1));
}

void MerrixDigitalBank::AttachOnLineChildren() {
    for (int i = 0; i < GetCount(); ++i) {
        // Indexes start at 0 but drive instances at 1. The default name comes after Attach, to
        // fill a name that is empty by then.
        m_Points[static_cast<size_t>(i)]->Attach(GetDevice(), i + 1);
        NameIfEmpty(i);
    }
}

void MerrixDigitalBank::AttachDBChildren() {
    // Links attach the points in link order, whatever class they name.
    int next = 0;
    AttachStoredBlocks(
        *this, [this, &next](int32_t) -> ZRObject* { return GetPoint(next++); }, m_Points.size());
    // next also counts requests that GetPoint answered with null, so the second bound is needed.
    for (int i = 0; i < next && i < GetCount(); ++i)
        NameIfEmpty(i);
}

// Another class, or the bank itself, is ignored. If the source has fewer points, the extra ones
// here stay as they were.
void MerrixDigitalBank::Copy(ZRObject* source, bool) {
    auto* bank = dynamic_cast<MerrixDigitalBank*>(source);
    if (!bank || bank == this || bank->GetClass() != GetClass())
        return;
    ZRObject::Copy(source, false);
    for (int i = 0; i < GetCount(); ++i)
        if (MerrixDigitalPoint* from = bank->GetPoint(i))
            m_Points[static_cast<size_t>(i)]->Copy(from, true);
}
