#pragma once

#include "kitbase/ui/ZRNodeMgr.h"

#include <cstdint>
#include <span>
#include <string>

class ZRChannelOptionList;
class ZRUlongAttribute;

namespace platform::ui {
struct MenuItem;
}

// What the block nodes of the STX families share: a pop-up of the family's node menu filled in by
// the first node of its kind, a window title bound to the name of the drive that holds the block,
// icon and help topics, an optional "Save Parameters" command row that saves the drive's
// parameters, a hidden property window and Properties as the default action.
class StxBlockNodeMgr : public ZRNodeMgr {
public:
    // saveCommand 0: the node has no command rows.
    StxBlockNodeMgr(ZRObject* block, ZRTreeItem* item, ZRWorkspaceView* view, int32_t driveType,
                    unsigned saveCommand);

    // Save Parameters; other ids do nothing.
    void DoCommand(unsigned int id) override;

    // The object of the drive type up the block's parents, or null.
    static ZRObject* DriveObjectOf(ZRObject* block, int32_t driveType);

protected:
    struct Shape {
        unsigned menuId;
        int position;
        const char* titleFormat;
        unsigned short icon;
        unsigned long helpTopic;
        unsigned long propsHelpTopic;
    };
    // The pop-up is registered at its position unless one is there already.
    void SetUp(const Shape& shape, const platform::ui::MenuItem& popup);
    // The parameter save of the block's drive, through its device: nothing off line.
    virtual void SaveDriveParameters();
    // The analog outputs' report: per output its signal, read again, by the name the list gives it,
    // and its scale.
    void ReportAnalogOutputs(std::string& text, ZRChannelOptionList* options,
                             std::span<ZRUlongAttribute* const> outputSignals,
                             std::span<ZRUlongAttribute* const> outputScales);

    const platform::ui::CommandTable* Commands() const override;
    void BuildCommandRows(std::list<std::unique_ptr<ZRGridRow>>& rows) override;
    ZRModelDoc* BuildPropsDoc() override;
    void DefaultAction() override;

private:
    int32_t m_DriveType;
    unsigned m_SaveCommand;
};
