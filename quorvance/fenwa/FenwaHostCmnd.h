#pragma once

#include "quorvance/shell/ZRHostCmndDialog.h"

#include <string>

// "Fenwa Host Command": a service terminal for the Fenwa command protocol. The user types two hex
// digits of node number and a raw command, sees the checksum the frame will carry, sends the
// command once and reads the raw reply with its checksum character. Nothing in the drive model
// changes. Sent commands go into a history, newest first, kept while the program runs.
class FenwaHostCmnd : public ZRHostCmndDialog {
public:
    enum : int {
        IDD = 318,
        IDC_RESPONSE_STX = 1110,
        IDC_COMMAND_STX = 1111,
        IDC_COMMAND_ETX = 1112,
        IDC_RESPONSE_ETX = 1113,
    };

    explicit FenwaHostCmnd(QWidget* parent = nullptr);
    ~FenwaHostCmnd() override;

    // The application's one terminal: made modeless on first use (owned by the main window's
    // lifetime), shown and raised on every use.
    static FenwaHostCmnd* ShowShared() { return ShowSharedOf<FenwaHostCmnd>(); }

    // The node the command text addresses: its first two characters as far as they are
    // hexadecimal digits; 0 for none.
    static unsigned NodeOf(const std::string& command);
    // The checksum character the frame of the command text carries, empty for an empty text.
    static std::string ChecksumOf(const std::string& command);

    void Send() override;

protected:
    void OnControlChanged(int id) override;
    void ShowChecksum() override;
};
