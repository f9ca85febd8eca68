#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ZRModelDoc;
class ZRServicesGrid;
class ZRStringAttribute;

// Steps every family's nodes share: property windows, control panels, block nodes of the tree.
namespace nodekit {

// A new, not yet shown document whose first view is a property view in a child frame of the main
// window (the window holds the frame); the document goes with its view.
ZRModelDoc* NewPropsDoc();
// The property view of a new document, which from here on goes with the view. Without such a view
// the document is deleted and the one-shot pane switches, which no view read, are set back.
ZRPropertiesView* TakePropsView(ZRModelDoc* document);
// Brings the node's window with this icon up (restored when minimized) with the focus on its view;
// the window's index, or -1 when the node has no such window.
int ActivatePropsWindow(ZRNodeMgr& node, unsigned short icon);
// Whether the object's device is there and on line.
bool IsOnLine(ZRObject* object);
// Whether a property view opened now for the object gets status and services panes: on line always,
// off line once the program's start-up is complete. When not, the next property view made is built
// without them; a caller that then makes none puts the switches back with ResetPaneSwitches.
bool PreparePanes(ZRObject* object);
// Sets the one-shot pane switches back, for when no view read them.
void ResetPaneSwitches();
// Appends a sub-group of the given members (null members are left out) and returns it.
ZRPropertyGroup& AddSubGroup(ZRPropertyGroup& parent, std::string name,
                             std::initializer_list<ZRAttribute*> members);

// Inserts an item with the text and image under the parent and hangs the node made for it there (the
// item holds it from here on) and sets it up; without a node the item goes again and the answer is null.
ZRNodeMgr* AddBlockNode(ZRWorkspaceView& tree, ZRTreeItem* parent, const char* text, int image,
                        const std::function<std::unique_ptr<ZRNodeMgr>(ZRTreeItem* item)>& make);

// A folder node's reset: each child node deletes its object (its Delete) and is freed when that
// succeeded.
void DeleteChildNodes(ZRNodeMgr& node);

// What a node's "Program Encoder" window shows: a row for each setting, the programming status
// (read only) and a "Start" button that sends its command to the node.
struct EncoderProgrammingWindow {
    std::vector<ZRAttribute*> settings;
    ZRStringAttribute* status = nullptr;
    unsigned startCommand = 0;
    unsigned long helpTopic = 0;
};
// Opens the node's "Program Encoder" window for the block (titled with its drive's name), or brings
// the open one forward. Opening sets the status to "Waiting for Start. . . . . . . . .".
ZRPropertiesView* OpenEncoderProgrammingWindow(ZRNodeMgr& node, ZRObject& block,
                                               const EncoderProgrammingWindow& window);

// What a node's control panel shows: an edit row for each setting and command rows that send
// their ids to the node (only while the drive is on line when asked so).
struct ControlPanelWindow {
    std::string title; // after the drive's name and " - "
    unsigned short icon = 0;
    unsigned long helpTopic = 0; // 0: none of its own
    std::vector<ZRAttribute*> settings;
    std::vector<std::pair<std::string, unsigned>> commands;
    // The commands that stop what the panel started (ZRCommandRow::Kind::Stop).
    std::vector<unsigned> stopCommands;
    // Commands that run while their button is held: letting go stops.
    std::vector<unsigned> holdCommands;
    // The stop commands that disable the drive (DisablesAtOnce).
    std::vector<unsigned> disableCommands;
    bool commandsOnLineOnly = false;
};
// The Stop rows of these commands disable their node's drive: a click kept while the line is busy
// writes the drive's disable at once (ZRDevice::DisableAtOnce), and the click itself, which tells a
// refusal or a lost drive, follows once the line is free.
void DisablesAtOnce(ZRServicesGrid& services, const std::vector<unsigned>& commands);
// Makes the node's control panel for the drive: a property window without status pane, its grid off
// line as the drive is, the node its frame's controller; the node sizes and shows it. Null when
// none could be made; a caller brings an open one up first (ActivatePropsWindow).
ZRPropertiesView* OpenControlPanel(ZRNodeMgr& node, ZRObject& drive, const ControlPanelWindow& panel);

} // namespace nodekit

// The family registry's node maker for a block class and the class of its node.
template <class Block, class Node>
std::unique_ptr<ZRNodeMgr> MakeBlockNode(ZRObject* object, ZRTreeItem* item, ZRWorkspaceView* view) {
    auto* block = dynamic_cast<Block*>(object);
    return block ? std::make_unique<Node>(block, item, view) : nullptr;
}
