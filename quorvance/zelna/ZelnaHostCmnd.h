#pragma once

#include "quorvance/shell/ZRHostCmndDialog.h"

#include <string>

// "Zelna Host Command": a service terminal for the Zelna command protocol. The node has a field of
// its own; the user types the command, sees the checksum its frame will carry, sends it once and
// reads the reply without its framing, with the node it went to and its checksum character. The link
// is looked up at every use, so a link that went away is reported, never used. Nothing in the drive
// model changes.
class ZelnaHostCmnd : public ZRHostCmndDialog {
public:
    enum : int {
        IDD = 340,
        IDC_RESPONSE_NODE = 1024,
        IDC_NODE = 1025,
        IDC_RESPONSE_STX = 1110,
        IDC_COMMAND_STX = 1111,
        IDC_COMMAND_ETX = 1112,
        IDC_RESPONSE_ETX = 1113,
        IDC_SEPARATOR = 1115,
    };

    explicit ZelnaHostCmnd(QWidget* parent = nullptr);
    ~ZelnaHostCmnd() override;

    // The application's one terminal: made modeless on first use (owned by the main window's
    // lifetime), shown and raised on every use.
    static ZelnaHostCmnd* ShowShared() { return ShowSharedOf<ZelnaHostCmnd>(); }

    // The checksum character of the frame STX, the node text's first two characters as typed, the
    // command and ':'.
    static std::string ChecksumOf(const std::string& node, const std::string& command);

    void Send() override;
    // node = the line's first two characters, command = the rest.
    void CopyHistoryLine() override;

protected:
    // The history's two preset lines, the first one loaded.
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    void OnControlChanged(int id) override;
    void ShowChecksum() override;
    std::vector<int> ReadOnlyFields() const override { return {IDC_RESPONSE_NODE}; }

private:
    std::string m_Node;
    std::string m_ResponseNode;
};
