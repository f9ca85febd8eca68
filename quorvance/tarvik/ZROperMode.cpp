/*
 * Builds the blocks for analog input, presets and follower, plus indexing and homing on the
 * indexing type, and runs them as one unit. The constructor makes the blocks and keeps raw
 * pointers to them; Init moves their ownership to the children list and then initialises them.
 * Attaching on line walks that list, so it reaches the blocks only after Init, while copying and
 * importing go through the raw pointers.
 */
#include "quorvance/tarvik/ZROperMode.h"

#include "kitbase/model/ZRStoredBlocks.h"

#include "kitbase/model/DBStorage.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRProgress.h"
#include "platform/core/Modal.h"
#include "quorvance/tarvik/TarvikAnalog.h"
#include "quorvance/tarvik/TarvikBlockSetup.h"
#include "quorvance/tarvik/TarvikIds.h"
#include "quorvance/tarvik/ZRFollower.h"
#include "quorvance/tarvik/ZRHoming.h"
#include "quorvance/tarvik/ZRIndexing.h"
#include "quorvance/tarvik/ZROlbraConverter.h"
#include "quorvance/tarvik/ZRPreset.h"

#include <algorithm>

using namespace tarvik;

namespace {

// The raw pointer is taken before the move, because made is null afterwards. It stays valid when
// the slot later gives the object to the children list.
template <class T> T* OperModeMake(std::unique_ptr<ZRObject>& slot) {
    auto made = std::make_unique<T>();
    T* raw = made.get();
    slot = std::move(made);
    return raw;
}

} // namespace

ZROperMode::ZROperMode(int32_t type) {
    SetClass(type);
    SetVersion(kBlockVersion);
    m_pAnalog = OperModeMake<TarvikAnalog>(m_Made[0]);
    m_pPreset = OperModeMake<ZRPreset>(m_Made[1]);
    m_pFollower = OperModeMake<ZRFollower>(m_Made[2]);
    // On the other type both pointers stay null, which is what HasIndexing tests.
    if (type == kOperModesIndexingType) {
        m_pIndexing = OperModeMake<ZRIndexing>(m_Made[3]);
        m_pHoming = OperModeMake<ZRHoming>(m_Made[4]);
    }
}

ZROperMode::~ZROperMode() = default;

void ZROperMode::Adopt(std::unique_ptr<ZRObject>& child) {
    if (child)
        AddChild(std::move(child), false);
}

void ZROperMode::Init() {
    ZRObject::Init();
    InitBlock(*this, GetClass(), "Mode Configuration");
    // The blocks join the children list before their own Init runs, because ZRPreset::Init looks
    // at its parent's class to decide whether position presets apply.
    for (int i = 0; i < 3; ++i)
        Adopt(m_Made[i]);
    m_pAnalog->Init();
    m_pPreset->Init();
    m_pFollower->Init();
    if (HasIndexing()) {
        Adopt(m_Made[3]);
        Adopt(m_Made[4]);
        m_pIndexing->Init();
        m_pHoming->Init();
    }
}

ZRObject* ZROperMode::GetChild(int32_t cls) {
    switch (cls) {
    case kAnalogInType:
        return m_pAnalog;
    case kPresetType:
        return m_pPreset;
    case kFollowerType:
        return m_pFollower;
    case kIndexingType:
        return HasIndexing() ? m_pIndexing : nullptr;
    case kHomingType:
        return HasIndexing() ? m_pHoming : nullptr;
    default:
        return nullptr;
    }
}

void ZROperMode::AttachOnLineChildren() {
    // Each child is a single instance on the drive.
    for (ZRObject* child : GetChildren())
        child->Attach(GetDevice(), 1);
}

void ZROperMode::AttachDBChildren() {
    // The lookup returns existing children only, so a stored block of a type this node lacks, such
    // as homing on a standard drive, gets null.
    AttachStoredBlocks(
        *this, [this](int32_t cls) { return GetChild(cls); }, GetChildren().size());
}

void ZROperMode::Copy(ZRObject* source, bool withChildren) {
    (void)withChildren;
    if (!source)
        return;
    const int32_t type = source->GetClass();
    if (type == kOperModesIndexingType || type == kOperModesType) {
        // The class number alone does not prove the C++ type, so the cast is checked before the
        // other node's pointers are used.
        auto* other = dynamic_cast<ZROperMode*>(source);
        if (!other)
            return;
        // The base copies without children; the blocks are copied one by one below so that a
        // cancel can stop between them. Blocks copied before the cancel keep their new values.
        ZRObject::Copy(source, false);
        ZRProgress* progress = ZRProgress::Instance();
        m_pPreset->Copy(other->m_pPreset, true);
        if (progress->IsCancelled())
            return;
        m_pAnalog->Copy(other->m_pAnalog, true);
        if (progress->IsCancelled())
            return;
        m_pFollower->Copy(other->m_pFollower, true);
        // Between an indexing and a standard node only the three blocks that both have are copied.
        if (HasIndexing() && other->HasIndexing()) {
            m_pIndexing->Copy(other->m_pIndexing, true);
            if (progress->IsCancelled())
                return;
            m_pHoming->Copy(other->m_pHoming, true);
        }
        return;
    }
    // A single block pasted onto this node goes into its own kind of child, when there is one.
    if (ZRObject* child = GetChild(type))
        child->Copy(source, true);
}

bool ZROperMode::ImportParValues(ZROlbraConverter* file) {
    if (!file)
        return false;
    // A standard drive's block has no indexing or homing to take an indexing file's values.
    if (file->IsIndexingModel() && HasIndexing()) {
        m_pIndexing->ImportParValues(file);
        m_pHoming->ImportParValues(file);
    }
    m_pAnalog->ImportParValues(file);
    m_pPreset->ImportParValues(file);
    return m_pFollower->ImportParValues(file);
}
