#pragma once

#include "kitbase/model/ZRAttribute.h"

#include <cstdint>
#include <string>

// One element of a drive program's global variable: a 32-bit integer or float, read and written
// one by one with the variable's element services on line and as a row of the project database
// off line; with a description that the variable keeps in its description file.
class ZRVarValue : public ZRAttribute {
public:
    ZRVarValue(ZRDevice*& device, int32_t type, int32_t index);
    ~ZRVarValue() override;

    bool Exists() override;
    std::string GetAsString() override;
    std::string GetFormattedString(int format) override;
    std::string GetInternalAsString() override;
    bool Refresh(bool force) override;
    bool Save() override;
    bool SetAsString(const std::string& text) override;
    bool SetInternalAsFormattedString(const std::string& text, int format) override;
    bool SetInternalAsString(const std::string& text) override;

    double GetValue() const { return m_Value; }
    // Writes the value first; false (value kept) when that fails.
    bool SetValue(double value);
    // Reads the text by the format (binary, hexadecimal or decimal for an integer element).
    bool SetFormattedString(const std::string& text, int format);
    int32_t GetType() const { return m_Type; }
    bool IsFloat() const;
    int32_t GetIndex() const { return m_Index; }
    const std::string& GetDescription() const { return m_Description; }
    void SetDescription(const std::string& text);
    bool IsDescriptionChanged() const { return m_DescChanged; }
    void ClearDescriptionChanged() { m_DescChanged = false; }

    // The request data of an element read (value absent) or write.
    std::vector<uint8_t> RequestData(const double* value) const;
    // The project database's attribute of an element.
    int32_t StoredAttribute() const;

private:
    // The storage exchange; a ZRError goes on to the caller.
    bool Read(double& value);
    bool Write(double value);
    void ShowError(const std::string& message) const;

    double m_Value = 0;
    int32_t m_Type;
    int32_t m_Index;
    std::string m_Description;
    bool m_DescChanged = false;
};
