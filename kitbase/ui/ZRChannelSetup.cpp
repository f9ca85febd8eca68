/*
 * Lets the user tick one signal in a tree built from nested option lists, and answers a test
 * harness about that tree. Opening the dialog fills the tree, and each item carries a pointer to
 * its list or option, with its image telling which of the two it is. Clicks move the single tick,
 * and OK turns the ticked leaf back into the chosen option. Harness requests work on the same
 * tree, so they do nothing until it exists.
 */
#include "kitbase/ui/ZRChannelSetup.h"

#include "kitbase/model/ZRChannelOption.h"
#include "kitbase/model/ZRChannelOptionList.h"
#include "kitbase/model/ZRTest.h"
#include "kitbase/ui/ZRSetupTree.h"
#include "platform/core/FileStream.h"
#include "platform/core/Modal.h"
#include "platform/ui/TreeView.h"

using platform::core::IDCANCEL;
using platform::core::IDOK;
using platform::ui::ControlSpec;

ZRChannelSetup::ZRChannelSetup(ZRChannelOptionList* list, QWidget* parent)
    : Dialog(IDD, "Channel Setup",
             {ControlSpec::Static(IDC_TREE, {}), ControlSpec::DefaultButton(IDOK, "OK"),
              ControlSpec::Button(IDCANCEL, "Cancel")},
             parent),
      m_pList(list) {}

ZRChannelSetup::~ZRChannelSetup() = default;

bool ZRChannelSetup::OnInitDialog() {
    SetTitle("Channel Setup");
    // The tree widget is made only the first time the dialog opens; InitTree refills it on each
    // opening.
    if (!m_pTree) {
        // The tree takes the place of its control in the dialog.
        auto* tree = new ZRSetupTree(this, [this](const QPoint& point) { OnClickTree(point); });
        tree->setMinimumSize(260, 320);
        tree->Replace(Item(IDC_TREE));
        m_pTree = tree;
    }
    InitTree();
    return Dialog::OnInitDialog();
}

void ZRChannelSetup::InitTree() {
    m_pTree->DeleteAllItems();
    if (m_pList)
        AddOptionList(nullptr, m_pList);
    if (TreeItem first = m_pTree->FirstChild(nullptr)) {
        m_pTree->scrollToTop();
        m_pTree->Expand(first, platform::ui::TreeExpand::Expand);
    }
    if (auto* tree = dynamic_cast<ZRSetupTree*>(m_pTree))
        tree->FitWidthToItems();
}

// Adds the list as a branch and calls itself for each child list before adding the list's own
// signals. A list with one child list and two signals therefore shows a branch first and two
// leaves after it.
void ZRChannelSetup::AddOptionList(TreeItem parent, ZRChannelOptionList* list) {
    TreeItem branch = m_pTree->InsertItem(list->GetName(), parent);
    m_pTree->SetItemImage(branch, kBranchImage);
    m_pTree->SetItemData(branch, list);
    for (const std::unique_ptr<ZRChannelOptionList>& child : list->GetChildren())
        AddOptionList(branch, child.get());
    for (ZRChannelOption* option : list->GetChannelOptions()) {
        TreeItem leaf = m_pTree->InsertItem(option->GetName(), branch);
        m_pTree->SetItemImage(leaf, kLeafImage);
        m_pTree->SetItemData(leaf, option);
        // An option chosen by an earlier OK is ticked again when the tree is rebuilt.
        SetState(leaf,
                 IsSelectedOption(option) ? platform::ui::STATE_CHECKED : platform::ui::STATE_UNCHECKED);
    }
    m_pTree->Expand(branch, platform::ui::TreeExpand::Expand);
}

bool ZRChannelSetup::IsSelectedOption(ZRChannelOption* option) const {
    return option && option == m_pOption;
}

void ZRChannelSetup::SetState(TreeItem item, int stateImage) {
    m_pTree->SetItemState(item, stateImage);
}

// Walks the siblings in a loop and goes down into the children by recursion. Started at the first
// top-level item, it reaches the whole tree; a null item ends the descent.
void ZRChannelSetup::UnselectTreeItems(TreeItem item) {
    for (; item; item = m_pTree->NextSibling(item)) {
        if (m_pTree->ItemState(item) == platform::ui::STATE_CHECKED)
            SetState(item, platform::ui::STATE_UNCHECKED);
        UnselectTreeItems(m_pTree->FirstChild(item));
    }
}

long ZRChannelSetup::OnClickTree(const QPoint& point) {
    TreeItem item = ZRSetupTree::StateBoxAt(*m_pTree, point);
    if (!item)
        return 0;
    switch (m_pTree->ItemState(item)) {
    case platform::ui::STATE_UNCHECKED:
        // The whole tree is cleared before the new tick is set, which keeps at most one signal
        // ticked.
        UnselectTreeItems(m_pTree->FirstChild(nullptr));
        SetState(item, platform::ui::STATE_CHECKED);
        break;
    case platform::ui::STATE_CHECKED:
    case platform::ui::STATE_PARTIAL:
        // Unticking ticks nothing else instead, so pressing OK afterwards gives a null option.
        SetState(item, platform::ui::STATE_UNCHECKED);
        break;
    default:
        // An item in some other state is set to STATE_NONE, so a click does not tick it.
        SetState(item, platform::ui::STATE_NONE);
        break;
    }
    return 0;
}

void ZRChannelSetup::OnOK() {
    // The search starts at the top level, and its result is stored before the dialog ends, ready
    // for GetOption. When nothing is ticked, null replaces an earlier choice.
    m_pOption = GetSelectedOption(nullptr);
    EndDialog(IDOK);
}

ZRChannelOption* ZRChannelSetup::GetSelectedOption(TreeItem parent) {
    const std::vector<TreeItem> children = m_pTree->Children(parent);
    // The image is tested before the data is read: a branch carries a ZRChannelOptionList pointer,
    // which must not be read as an option.
    for (TreeItem child : children)
        if (m_pTree->ItemImage(child) == kLeafImage &&
            m_pTree->ItemState(child) == platform::ui::STATE_CHECKED)
            return m_pTree->ItemDataAs<ZRChannelOption>(child);
    for (TreeItem child : children)
        if (m_pTree->ItemImage(child) == kBranchImage)
            if (ZRChannelOption* option = GetSelectedOption(child))
                return option;
    return nullptr;
}

std::string ZRChannelSetup::GetTreePath(TreeItem item) {
    return ZRSetupTree::PathOf(*m_pTree, item);
}

void ZRChannelSetup::TreeStrings(TreeItem item, std::ostream& out, const std::string& arrayName) {
    ZRSetupTree::WriteStrings(*m_pTree, item, out, arrayName, m_Entry, "\r\n");
}

void ZRChannelSetup::WriteIncludeFile(const char* fileName, const char* firstLine,
                                      const std::string& arrayName) {
    // Text with Windows line ends: the test scripts read it as they always did.
    std::ofstream out = platform::core::OpenOutputFile(fileName, std::ios::binary | std::ios::trunc);
    // A file that cannot be opened is skipped silently; the harness still gets 0.
    if (!out)
        return;
    out << firstLine << "\r\n\r\n";
    out << "GLOBAL " << arrayName << "(150) AS STRING\r\n";
    // The count starts again for each file; otherwise a second request would go on from the last
    // number of the first.
    m_Entry = 0;
    if (m_pTree)
        if (TreeItem first = m_pTree->FirstChild(nullptr))
            TreeStrings(first, out, arrayName);
}

ZRChannelSetup::TreeItem ZRChannelSetup::FindPath(const std::string& path) const {
    return ZRSetupTree::FindPath(*m_pTree, path);
}

long ZRChannelSetup::OnVtMessage(unsigned int type, long) {
    if (!m_pTree)
        return 0;
    switch (type) {
    case kQueryItemRect: {
        // The page serves both ways: its text names the item by path, and the item's rectangle is
        // written back to it. Without a page or a readable text nothing is written.
        ZRTest* page = ZRTest::Instance();
        std::string path;
        if (!page || !page->ReadText(path))
            return 0;
        ZRSetupTree::WriteItemRect(*page, *m_pTree, FindPath(path));
        break;
    }
    case kWriteTarvikStrings:
        WriteIncludeFile("ChannelTarvikStrings.inc", "' This is a generated file. ", "ChannelTarvikStrings");
        break;
    case kWriteMerrixStrings:
        WriteIncludeFile("ChannelMerrixStrings.inc", "' This is a generated file.  ", "ChannelMerrixStrings");
        break;
    default:
        break;
    }
    return 0;
}
