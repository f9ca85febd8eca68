#include "quorvance/merrix/MerrixMotionBlockNodeMgr.h"

#include "kitbase/model/ZRCommand.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/CSizableChildFrame.h"
#include "kitbase/ui/ZRCommandRow.h"
#include "kitbase/model/ZRDevice.h"
#include "quorvance/merrix/MerrixBlock.h"
#include "quorvance/merrix/PyrraStorage.h"
#include "quorvance/online/OnlineIds.h"
#include "quorvance/shell/ZRNodeKit.h"

#include <optional>
#include <string>
#include <vector>

using namespace merrix;

MerrixMotionBlockNodeMgr::MerrixMotionBlockNodeMgr(MerrixBlock* block, ZRTreeItem* item,
                                                   ZRWorkspaceView* view, const MotionNodeSetup& setup)
    : ZRNodeMgr(item, block, view), m_pBlock(block), m_Setup(setup) {}

MerrixMotionBlockNodeMgr::~MerrixMotionBlockNodeMgr() = default;

platform::ui::CommandTable MerrixMotionBlockNodeMgr::MakeCommands(std::span<const MotionCommand> commands) {
    using Row = platform::ui::CommandRow<MerrixMotionBlockNodeMgr>;
    std::vector<platform::ui::CommandTable::Row> rows;
    for (const MotionCommand& command : commands)
        rows.push_back(
            Row(command.id, &MerrixMotionBlockNodeMgr::DoCommand, &MerrixMotionBlockNodeMgr::OnUpdateOnLine));
    return platform::ui::CommandTable(std::move(rows), &TailCommands());
}

void MerrixMotionBlockNodeMgr::SetUp() {
    // The window is titled with the drive's name: the block is a child of the drive's motion folder.
    ZRObject* folder = m_pBlock->GetParent();
    ZRObject* drive = folder ? folder->GetParent() : nullptr;
    SetViewTitle(std::string("%s - ") + m_Setup.name, drive ? &drive->GetName() : &m_pBlock->GetName());
    SetMenu(online::kRootMenu, m_Setup.subMenu);
    SetIconID(m_Setup.icon);
    SetHelpTopic(m_Setup.helpTopic);
    SetPropsHelpTopic(m_Setup.propsHelpTopic);
    SetHasCommands(true);
    m_Properties.SetName(m_Setup.name);
    m_Statuses.SetName(m_Setup.name);
}

void MerrixMotionBlockNodeMgr::AddMembers(ZRPropertyGroup& group, std::initializer_list<int32_t> ids) const {
    for (int32_t id : ids)
        if (ZRAttribute* member = m_pBlock->GetAttribute(id))
            group.AddProperty(member);
}

void MerrixMotionBlockNodeMgr::BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) {
    for (const MotionCommand& command : m_Setup.commands)
        if (command.caption)
            rows.push_back(std::make_unique<ZRCommandRow>(command.caption, command.id, this,
                                                          command.effect == MotionEffect::Ends
                                                              ? ZRCommandRow::Kind::Stop
                                                              : ZRCommandRow::Kind::Plain));
}

ZRModelDoc* MerrixMotionBlockNodeMgr::BuildPropsDoc() {
    return nodekit::NewPropsDoc();
}

void MerrixMotionBlockNodeMgr::DefaultAction() {
    ShowProperties();
}

PyrraStorage* MerrixMotionBlockNodeMgr::Storage() const {
    MerrixBlock* block = Block();
    ZRDevice* device = block ? block->GetDevice() : nullptr;
    return device && !device->IsOffLine() ? dynamic_cast<PyrraStorage*>(device->GetStorage()) : nullptr;
}

void MerrixMotionBlockNodeMgr::OnUpdateOnLine(platform::ui::CommandState& state) {
    state.enabled = nodekit::IsOnLine(Block());
}

void MerrixMotionBlockNodeMgr::DoCommand(unsigned int id) {
    for (const MotionCommand& command : m_Setup.commands) {
        if (command.id != id)
            continue;
        MerrixBlock* block = Block();
        ZRCommand* first = block ? block->FindCommand(command.service) : nullptr;
        // The drive's storage owns whether it may be moving, so a box or its loss stops it.
        PyrraStorage* storage = Storage();
        const uint64_t moves = storage ? storage->GetMoves() : 0;
        // A start yields to a stop the user gave since pressing it (both kept while the line was
        // busy, or the stop given while the start waits for the line): it never goes after it.
        std::optional<ZROnLineStorage::Start> start;
        if (storage && command.effect == MotionEffect::Starts) {
            start.emplace(*storage);
            if (start->Yielded())
                return;
        }
        if (storage && first && command.effect == MotionEffect::Starts && !storage->IsBroken())
            storage->MotionStarts(block->GetClass(), block->GetInstance(), m_Setup.stopService);
        bool done = first && first->Execute(true);
        if (done && command.then) {
            ZRCommand* second = block->FindCommand(command.then);
            done = second && second->Execute(true);
        }
        if (done && command.effect == MotionEffect::Starts) {
            m_Motion.Started();
        } else if (done && command.effect == MotionEffect::Ends) {
            m_Motion.Ended();
            if (storage)
                storage->MotionEnded(block->GetClass(), block->GetInstance(), m_Setup.stopService, moves);
        }
        // The motor may still run: the user must know. The node's own stop is then not tried again.
        else if (!done && command.effect == MotionEffect::Ends &&
                 ZRStartedMotion::ReportNotSent(block, command.caption))
            m_Motion.Ended();
        return;
    }
}

void MerrixMotionBlockNodeMgr::StopStarted() {
    MerrixBlock* block = Block();
    const char* caption = "Stop";
    for (const MotionCommand& command : m_Setup.commands)
        if (command.service == m_Setup.stopService && command.caption)
            caption = command.caption;
    PyrraStorage* storage = Storage();
    // A stop the drive took since the start (a box's) ended the motion: it is not written again.
    if (block && storage && !storage->IsBroken() &&
        !storage->OwesMotionStop(block->GetClass(), block->GetInstance(), m_Setup.stopService)) {
        m_Motion.Ended();
        return;
    }
    const uint64_t moves = storage ? storage->GetMoves() : 0;
    if (m_Motion.Stop(block, block ? block->FindCommand(m_Setup.stopService) : nullptr, caption) && storage)
        storage->MotionEnded(block->GetClass(), block->GetInstance(), m_Setup.stopService, moves);
}

bool MerrixMotionBlockNodeMgr::CanClose(CSizableChildFrame* frame) {
    // The property window is where the node's motion runs from.
    if (frame && frame == GetPropsFrame())
        StopStarted();
    return ZRNodeMgr::CanClose(frame);
}

void MerrixMotionBlockNodeMgr::Cleanup() {
    ZRNodeMgr::Cleanup();
    // A motion started from the menu, with no window open, ends with the node too.
    StopStarted();
}
