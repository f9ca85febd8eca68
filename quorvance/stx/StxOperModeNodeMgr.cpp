#include "quorvance/stx/StxOperModeNodeMgr.h"

#include "kitbase/model/ZRObject.h"
#include "kitbase/model/ZRStringAttribute.h"
#include "kitbase/ui/ZRWorkspaceView.h"
#include "quorvance/shell/ZRFamilyRegistry.h"

namespace {
constexpr unsigned short kOperModeIcon = 19730;
} // namespace

StxOperModeNodeMgr::StxOperModeNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view,
                                       std::span<const Child> children, unsigned long helpTopic)
    : ZRNodeMgr(item, block, view), m_Children(children), m_HelpTopic(helpTopic) {}

void StxOperModeNodeMgr::Initialize() {
    ZRObject* block = GetModel();
    // Fixed texts: the items do not follow the blocks' names. The blocks are looked up, never made.
    for (const Child& child : m_Children)
        if (block)
            for (ZRObject* made : block->GetChildren())
                if (made->GetClass() == child.type)
                    AddChildNode(made, child.text, child.image);
    ZRObject* drive = block ? block->GetParent() : nullptr;
    SetViewTitle("%s - Mode Configuration", drive ? &drive->GetName() : nullptr);
    SetIconID(kOperModeIcon);
    SetHelpTopic(m_HelpTopic);
}

// A block whose node kind is not registered gets no item.
void StxOperModeNodeMgr::AddChildNode(ZRObject* block, const char* text, int image) {
    if (!block || !m_pTree || !m_pNode || FindChild(static_cast<ZRMvcModel*>(block)))
        return;
    ZRNodeMaker make = ZRFamilyRegistry::Instance().FindNode(block->GetClass());
    if (!make)
        return;
    ZRTreeItem* item = m_pTree->InsertItem(text, m_pNode);
    m_pTree->SetItemImage(item, image);
    // The tree item holds the node from here on.
    ZRNodeMgr* made = make(block, item, m_pTree).release();
    if (!made) {
        m_pTree->DeleteItem(item);
        return;
    }
    m_pTree->SetItemData(item, made);
    made->Initialize();
}

// No Properties command: the node has no property sheet.
const platform::ui::CommandTable* StxOperModeNodeMgr::Commands() const {
    return &BaseCommands();
}

void StxOperModeNodeMgr::Report(std::string& text) {
    text.append(static_cast<size_t>(s_Indent), ' ');
    text += "Mode Configuration\r\n";
}
