#pragma once

#include "platform/ui/Dialog.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

// What the families' host-command terminals share: a modeless service dialog in which the user
// types a raw command, sees the checksum its frame will carry, sends it once with "Send" (or Enter)
// and reads the raw reply; "Close" hides it. Sent commands go into a history, newest first, kept
// while the program runs; a double click copies a line back.
class ZRHostCmndDialog : public platform::ui::Dialog {
public:
    // The controls every terminal has.
    enum : int {
        IDC_SEND = 1019,
        IDC_COMMAND = 1020,
        IDC_COMMAND_CHECKSUM = 1021,
        IDC_RESPONSE = 1022,
        IDC_RESPONSE_CHECKSUM = 1023,
        IDC_CLOSE = 1027,
        IDC_HISTORY = 1109,
    };

    ~ZRHostCmndDialog() override;

    virtual void Send() = 0;
    // Copies the chosen history line into the command field and shows its checksum.
    virtual void CopyHistoryLine();

    // The controls of a command or reply line: "STX", the fields, the checksum field, "*" and "ETX".
    static std::vector<platform::ui::ControlSpec>
    FrameLine(int stx, std::vector<platform::ui::ControlSpec> fields, int checksum, int etx);
    // Send, Close, the legend and the history with its label.
    static std::vector<platform::ui::ControlSpec> SendAndHistory(const char* legend);
    // The groups of controls in order.
    static std::vector<platform::ui::ControlSpec>
    Joined(std::initializer_list<std::vector<platform::ui::ControlSpec>> groups);

protected:
    ZRHostCmndDialog(int id, const char* title, std::vector<platform::ui::ControlSpec> controls,
                     QWidget* parent);

    // The application's one terminal of a kind: made modeless on first use (owned by the main
    // window's lifetime), shown and raised on every use.
    template <class T> static T* ShowSharedOf() {
        // Held by the main window, which deletes it with itself; the pointer then clears.
        static QPointer<T> shared;
        if (!shared)
            shared = new T(MainWindowOrNull());
        Present(*shared);
        return shared;
    }

    // Read-only fields, the history's height and double click; then the base's.
    bool OnInitDialog() override;
    void DoDataExchange(platform::ui::DataExchange& dx) override;
    // Enter sends; the dialog stays.
    void OnOK() override;
    void OnButton(int id) override;

    // Shows the checksum the command field's frame will carry.
    virtual void ShowChecksum() = 0;
    // The fields that show and never take input, besides the checksums and the response.
    virtual std::vector<int> ReadOnlyFields() const { return {}; }
    void AddHistory(const std::string& line);
    // Runs the link's exchange, which leaves the raw reply (STX to ETX) in the response field, and
    // splits the reply: `lead` characters before the message (STX, and node digits where the protocol
    // has them), the checksum character and ETX after it. A reply shorter than that is shown as it
    // came. A failed exchange adds the link's reason after a blank.
    enum class Reply { Split, Short, Failed };
    Reply RunExchange(const std::function<void(std::string& reply)>& exchange, size_t lead);
    // The field keeps its text in upper case, typed or pasted.
    void KeepUpperCase(int id);
    // The chosen history line; empty when none.
    std::string ChosenHistoryLine() const;

    std::string m_Command;
    std::string m_Response;
    std::string m_CommandChecksum;
    std::string m_ResponseChecksum;

private:
    static QWidget* MainWindowOrNull();
    static void Present(ZRHostCmndDialog& dialog);
};
