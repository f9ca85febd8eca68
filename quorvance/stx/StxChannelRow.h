#pragma once

#include "quorvance/shell/ZRNoxelChannelRow.h"

// A signal parameter of an STX drive (an analog output's signal, a capture channel, a scope channel):
// the signal's name on a button that opens the channel chooser. Unlike the base row, OK with no
// signal ticked keeps the signal the parameter holds (written again) instead of choosing signal 0,
// which is a real signal here ("Velocity Feedback").
class StxChannelRow : public ZRNoxelChannelRow {
public:
    void OnClickedButton(unsigned long column) override;

protected:
    // The list is not owned.
    StxChannelRow(ZRAttribute* attribute, ZRChannelOptionList* list, std::unique_ptr<ZRRowHeader> header);

private:
    ZRChannelOptionList* m_pList; // not owned
    ZRChannelOption* m_pOption = nullptr;
};
