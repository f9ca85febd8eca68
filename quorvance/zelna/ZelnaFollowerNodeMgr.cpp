/*
 * Shows the follower block in the tree and fills its property list. Make accepts an object only if
 * its class is the follower type, and Initialize then sets up the kind and adds the rows in a
 * chosen order. Attributes are fetched by the row names of the block's table, so a row renamed
 * there must be renamed here too.
 */
#include "quorvance/zelna/ZelnaFollowerNodeMgr.h"

#include "kitbase/model/ZRStringAttribute.h"
#include "quorvance/zelna/ZelnaFollower.h"
#include "quorvance/zelna/ZelnaIds.h"

// The kind is dereferenced at once, so the follower type must have an entry that KindOf can find
// before any such node is made.
ZelnaFollowerNodeMgr::ZelnaFollowerNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view)
    : ZelnaBlockNodeMgr(block, item, view, *KindOf(zelna::kFollowerType)) {}

std::unique_ptr<ZRNodeMgr> ZelnaFollowerNodeMgr::Make(ZRObject* object, ZRTreeItem* item,
                                                      ZRWorkspaceView* view) {
    // The null test comes first because the class is read from the object. A null result tells the
    // caller that this node manager does not apply.
    if (!object || object->GetClass() != zelna::kFollowerType)
        return nullptr;
    return std::make_unique<ZelnaFollowerNodeMgr>(object, item, view);
}

void ZelnaFollowerNodeMgr::Initialize() {
    // Comes before the cast, so the common set-up is done even when the model turns out not to be
    // a follower block and no properties are added.
    SetUpKind();
    auto* block = dynamic_cast<ZelnaFollower*>(GetModel());
    if (!block)
        return;
    m_Properties.SetName(GetKind().label);
    // These three are the one-character fields of "Pr-3.00".
    for (const char* name : {"Command Type", "Controller Output Type", "1st Gear Ratio Change"})
        m_Properties.AddProperty(block->GetAttribute(name));
    // Only the ratio texts are added, not the four counts, so the user edits "1:4" as one value
    // and the update manager splits it.
    m_Properties.AddProperty(block->GetGearRatio(1));
    m_Properties.AddProperty(block->GetGearRatio(2));
    // The filter fields get a heading of their own, since names such as "Line Driver Input" do not
    // say that the value is a cut-off frequency. The composite that holds them is not added.
    auto filter = std::make_unique<ZRPropertyGroup>();
    filter->SetName("Digital Filter Cut-off Frequency");
    for (const char* name : {"Line Driver Input", "Open Collector Input", "High frequency Line Driver Input"})
        filter->AddProperty(block->GetAttribute(name));
    // Ownership of the group passes to the property list here, so it must be filled before this
    // call.
    m_Properties.AddGroup(std::move(filter));
}
