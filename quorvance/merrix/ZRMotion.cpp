/*
 * Holds five motion objects as fixed children and forwards attaching, naming and copying to them.
 * The constructor creates them in m_Made and keeps typed pointers; Init passes the ownership on to
 * the child list, after which those pointers still address the same objects. GetChild maps a class
 * number to a child and serves both the stored-block attach and a copy from a single object.
 * Attaching on line binds the children first, because the cam's instance then decides whether a
 * cam directory is needed.
 */
#include "quorvance/merrix/ZRMotion.h"

#include "kitbase/model/ZRBlockSetup.h"
#include "kitbase/model/ZRDevice.h"
#include "kitbase/model/ZRError.h"
#include "kitbase/model/ZRStorage.h"
#include "kitbase/model/ZRStoredBlocks.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "platform/core/Modal.h"
#include "platform/core/Text.h"
#include "quorvance/merrix/MerrixIds.h"
#include "quorvance/merrix/ZRCamMerrix.h"
#include "quorvance/merrix/ZRCamTable.h"
#include "quorvance/merrix/ZRGearMerrix.h"
#include "quorvance/merrix/ZRJogMerrix.h"
#include "quorvance/merrix/ZRMoveMerrix.h"

#include <utility>

using namespace merrix;

namespace {

constexpr uint32_t kMotionRevision = 1;
constexpr int32_t kInstance = 1;

// The typed pointer is taken before the move, since made is empty afterwards.
template <class T> T* MotionMake(std::unique_ptr<ZRObject>& slot) {
    auto made = std::make_unique<T>();
    T* raw = made.get();
    slot = std::move(made);
    return raw;
}

} // namespace

ZRMotion::ZRMotion()
    : m_pJog(MotionMake<ZRJogMerrix>(m_Made[0])), m_pMove(MotionMake<ZRMoveMerrix>(m_Made[1])),
      m_pCam(MotionMake<ZRCamMerrix>(m_Made[2])), m_pGear(MotionMake<ZRGearMerrix>(m_Made[3])),
      m_pCamTable(MotionMake<ZRCamTable>(m_Made[4])) {
    SetClass(kMotionType);
    SetVersion(kMotionRevision);
}

ZRMotion::~ZRMotion() = default;

// The cam table is not in this list: Init names it once, and attaching on line leaves its name
// alone.
void ZRMotion::NameChildren() {
    // A name the drive holds already is not written again.
    const std::pair<ZRObject*, const char*> names[] = {
        {m_pJog, "Jog"}, {m_pMove, "Move"}, {m_pCam, "Cam"}, {m_pGear, "Gear"}};
    for (const auto& [child, name] : names)
        if (child->GetName().GetValue() != name)
            child->GetName().SetValue(name);
}

void ZRMotion::Init() {
    ZRObject::Init();
    GetName().Define(attr::kName);
    block::Init(*this, kMotionType, kMotionRevision, "Motion");
    // The move empties each slot, so a second Init would add no child twice.
    for (auto& made : m_Made)
        if (made)
            AddChild(std::move(made), false);
    for (ZRObject* child :
         {static_cast<ZRObject*>(m_pJog), static_cast<ZRObject*>(m_pMove), static_cast<ZRObject*>(m_pCam),
          static_cast<ZRObject*>(m_pGear), static_cast<ZRObject*>(m_pCamTable)})
        child->Init();
    NameChildren();
    m_pCamTable->GetName().SetValue("Cam Table");
}

// A class outside these five gives null, which Copy takes as "nothing to copy".
ZRObject* ZRMotion::GetChild(int32_t cls) {
    switch (cls) {
    case kJogType:
        return m_pJog;
    case kMoveType:
        return m_pMove;
    case kGearType:
        return m_pGear;
    case kCamType:
        return m_pCam;
    case kCamTableType:
        return m_pCamTable;
    default:
        return nullptr;
    }
}

std::string ZRMotion::GetPath() {
    ZRObject* parent = GetParent();
    return parent ? parent->GetPath() : std::string();
}

void ZRMotion::AttachDBChildren() {
    AttachStoredBlocks(*this, [this](int32_t cls) { return GetChild(cls); });
}

void ZRMotion::AttachOnLineChildren() {
    ZRDevice* device = GetDevice();
    // The casts give the list one element type; the five classes would not deduce to a common one.
    for (ZRObject* child :
         {static_cast<ZRObject*>(m_pJog), static_cast<ZRObject*>(m_pMove), static_cast<ZRObject*>(m_pCam),
          static_cast<ZRObject*>(m_pGear), static_cast<ZRObject*>(m_pCamTable)})
        child->Attach(device, kInstance);
    NameChildren();
    // A drive without the cam object has no cam directory either.
    if (m_pCam->GetInstance() == -1)
        return;
    const std::string path = m_pCam->GetPath();
    // A directory that cannot be made is reported and no more: the children are attached by then
    // and stay so. The path is built before the try block so that the message can name it.
    try {
        ZRStorage* storage = device->GetStorage();
        if (!storage->DirExists(path))
            storage->AddDir(path);
    } catch (const ZRError& error) {
        platform::core::MessageBox(
            platform::core::Format("Error creating the Cam directory %s in the drive.\n%s", path.c_str(),
                                   error.GetMessage().c_str()));
    }
}

void ZRMotion::Copy(ZRObject* source, bool) {
    if (!source || source == this)
        return;
    if (source->GetClass() == kMotionType) {
        auto* motion = dynamic_cast<ZRMotion*>(source);
        // The class number and the C++ type must both match; otherwise the copy ends with nothing
        // changed.
        if (!motion)
            return;
        ZRObject::Copy(source, false);
        m_pJog->Copy(motion->GetJog(), true);
        m_pMove->Copy(motion->GetMove(), true);
        m_pCam->Copy(motion->GetCam(), true);
        m_pGear->Copy(motion->GetGear(), true);
        m_pCamTable->Copy(motion->GetCamTable(), true);
        return;
    }
    // For example, a source of class kCamType goes to m_pCam, while a source of a class that
    // GetChild doesn't know is ignored without a message.
    if (ZRObject* child = GetChild(source->GetClass()))
        child->Copy(source, true);
}
