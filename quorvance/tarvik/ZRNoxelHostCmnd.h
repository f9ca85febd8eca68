#pragma once

#include "quorvance/shell/ZRHostCmndDialog.h"

#include <string>

class NoxelComm;
class ZRHexEdit;

// "Tarvik Host Command": a terminal for the Noxel protocol. The user types two hex digits of node
// number and a raw request, sees the checksum the protocol appends, sends the request once and
// reads the raw answer with its checksum. Sent commands go into a history, newest first.
class ZRNoxelHostCmnd : public ZRHostCmndDialog {
public:
    enum : int {
        IDD = 259,
        IDC_RESPONSE_COLON = 1110,
        IDC_COMMAND_COLON = 1111,
    };

    explicit ZRNoxelHostCmnd(QWidget* parent = nullptr);
    ~ZRNoxelHostCmnd() override;

    // The application's one terminal: made modeless on first use (owned by the main window's
    // lifetime), shown and raised on every use.
    static ZRNoxelHostCmnd* ShowShared() { return ShowSharedOf<ZRNoxelHostCmnd>(); }

    void Send() override;

protected:
    bool OnInitDialog() override;
    void OnControlChanged(int id) override;
    void ShowChecksum() override;

private:
    NoxelComm* m_pComm = nullptr;    // not owned
    ZRHexEdit* m_pHexEdit = nullptr; // owned by the dialog (QObject child)
};
