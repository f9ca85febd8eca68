#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZRObject;
class ZRStorage;

// The choices of one parameter of one object: per option its text, the first firmware version that
// knows it (0 = all) and whether an older drive falls back to a backup choice. Options are known by
// their index in the order added; the variants add the stored value of each option.
class ZROptions {
public:
    // Text of the placeholder added last, for stored values that no option has.
    static constexpr const char* InvalidText = "Unexpected Value";
    // Text of an index outside the list.
    static constexpr const char* BadIndexText = "?Invalid?";

    explicit ZROptions(ZRObject* owner);
    ZROptions(const ZROptions&) = delete;
    ZROptions& operator=(const ZROptions&) = delete;
    virtual ~ZROptions() = default;

    virtual std::string GetAsString(int index) const;
    // Exact, case-sensitive; the index is untouched when no option has the text.
    virtual bool GetIndex(const std::string& text, int& index) const;
    // The texts to offer under the owner's firmware (all of them off line).
    virtual const std::vector<std::string>& GetStrings();
    virtual bool IsSupported(int index) const;
    virtual bool IsValid(int index) const;

    // Appends the "Unexpected Value" placeholder.
    virtual void AddInvalid() = 0;
    // Reads the stored value and finds its option; false when the read or the lookup fails.
    // Storage errors pass through.
    virtual bool ReadValue(ZRStorage* storage, int classId, int instance, int attribute, int& index) = 0;
    // For an option that an older drive lacks: moves the index to its backup choice when it has one.
    virtual bool UseBackup(int& index) = 0;
    // Writes the option's value; false for an invalid index or a refused write.
    virtual bool WriteValue(ZRStorage* storage, int classId, int instance, int attribute, int index) = 0;

    int GetCount() const { return static_cast<int>(m_options.size()); }
    ZRObject* GetObject() const { return m_pObject; }

protected:
    // Most lists hold a handful of choices: one allocation instead of one per doubling.
    static constexpr size_t kFirstCapacity = 8;

    // The numeric lists keep each option's stored value and its backup choice's value with it.
    void AddOption(std::string_view text, uint32_t firstVersion, bool backup, uint32_t value = 0,
                   uint32_t backupValue = 0);
    uint32_t ValueOf(size_t index) const { return m_options[index].value; }
    uint32_t BackupValueOf(size_t index) const { return m_options[index].backupValue; }
    // Every option's text, in order.
    const std::vector<std::string>& AllTexts();
    const std::string& TextOf(size_t index) const { return *m_options[index].text; }
    uint8_t BackupOf(size_t index) const { return m_options[index].backup; }
    // The owner's device is absent or off line: every option is offered.
    bool IsOffLine() const;
    uint32_t GetOwnerVersion() const;

    ZRObject* m_pObject; // not owned

private:
    // The texts are pooled: every drive offers the same choices.
    struct Option {
        const std::string* text;
        uint32_t firstVersion;
        uint32_t value;
        uint32_t backupValue;
        uint8_t backup;
    };
    std::vector<Option> m_options;
    // The lists of texts a window asks for, made when first asked for: most lists never are.
    struct Texts {
        std::vector<std::string> all;
        std::vector<std::string> offered; // on line
    };
    Texts& Cache();
    std::unique_ptr<Texts> m_pTexts;
};
