/*
 * Holds the mode blocks from construction to attachment. SetOrder must run before Init, which
 * moves the made blocks into the child list. Attaching, copying and lookup then go through the raw
 * pointers in m_Order, so an empty order leaves them nothing to work on.
 */
#include "quorvance/stx/StxOperMode.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRProgress.h"
#include "kitbase/model/ZRStoredBlocks.h"

StxOperMode::StxOperMode(int32_t type, uint32_t version) {
    SetClass(type);
    SetVersion(version);
}

StxOperMode::~StxOperMode() = default;

void StxOperMode::SetOrder(std::initializer_list<ZRObject*> order,
                           std::initializer_list<std::initializer_list<ZRObject*>> copyGroups) {
    m_Order.assign(order);
    m_CopyGroups.clear();
    for (const auto& group : copyGroups)
        m_CopyGroups.emplace_back(group);
}

void StxOperMode::Init() {
    ZRObject::Init();
    block::Init(*this, GetClass(), GetVersion(), "Mode Configuration");
    // AddChild takes the blocks over in m_Order's sequence. A block made but missing from the
    // order is destroyed by the clear below, and a second Init finds m_Made empty and adds nothing
    // twice.
    for (ZRObject* child : m_Order)
        for (auto& made : m_Made)
            if (made.get() == child)
                AddChild(std::move(made), false);
    m_Made.clear();
    for (ZRObject* child : m_Order)
        child->Init();
}

void StxOperMode::AttachOnLineChildren() {
    // Each child is a single instance on the drive.
    for (ZRObject* child : m_Order)
        child->Attach(GetDevice(), 1);
}

void StxOperMode::AttachDBChildren() {
    AttachStoredBlocks(
        *this, [this](int32_t cls) { return GetChild(cls); }, GetChildren().size());
}

void StxOperMode::Copy(ZRObject* source, bool) {
    auto* other = dynamic_cast<StxOperMode*>(source);
    if (!other || source->GetClass() != GetClass())
        return;
    ZRObject::Copy(source, false);
    ZRProgress* progress = ZRProgress::Instance();
    for (size_t g = 0; g < m_CopyGroups.size(); ++g) {
        // Group 0 is copied even after a cancel; a cancel seen later keeps the groups already
        // copied.
        if (g > 0 && progress->IsCancelled())
            return;
        for (ZRObject* mine : m_CopyGroups[g])
            if (ZRObject* theirs = other->GetChild(mine->GetClass()))
                mine->Copy(theirs, true);
    }
}

ZRObject* StxOperMode::GetChild(int32_t cls) {
    for (ZRObject* child : m_Order)
        if (child->GetClass() == cls)
            return child;
    return nullptr;
}
