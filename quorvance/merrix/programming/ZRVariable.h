#pragma once

#include "kitbase/model/ZRObject.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class ZRCommand;
class ZRFile;
class ZRIndexSelection;
class ZRLongAttribute;
class ZRVarValue;

// A global variable of the drive's programs: an array object of the drive (class 24) with its size,
// its element type, one value per element and a description file ("<instance>.dsc") that keeps a
// text per element.
class ZRVariable : public ZRObject {
public:
    // More elements than a description record can address are refused.
    static constexpr int32_t kMaxElements = 65536;

    ZRVariable();
    ~ZRVariable() override;

    // The size and type, then the elements, then their descriptions.
    void Attach(ZRDevice* device, int32_t instance) override;
    void AttachDBChildren() override;
    void AttachOnLineChildren() override;
    void Copy(ZRObject* source, bool withChildren) override;
    // The array (allocated on line), its elements and its description file.
    void Create(ZRDevice* device) override;
    bool DoGetTransCount(int32_t& count) override;
    void Export(std::ostream& out) override;
    // The description file, whatever the class.
    ZRObject* GetChild(int32_t cls) override;
    // The parent's: the description file lies in the list's directory.
    std::string GetPath() override;
    bool GetTransCount(int32_t& count) override;
    bool Import(std::istream& in) override;
    void Init() override;
    void Refresh() override;
    void SaveAll() override;

    // Null outside 0 to size - 1.
    ZRVarValue* GetElement(int32_t index) const;
    size_t GetElementCount() const { return m_Elements.size(); }
    int32_t GetSize() const;
    ZRLongAttribute* GetSizeAttribute() const { return m_pSize.get(); }
    ZRIndexSelection* GetTypeSelection() const { return m_pTypeSel.get(); }
    ZRCommand* GetAllocateCommand() const { return m_pAlloc.get(); }
    ZRFile* GetDescriptionFile() const { return m_pDescFile; }
    // The type of the selected option: 1 integer, 2 float.
    int32_t GetElementType() const;

    void LoadDescriptions();
    void SaveDescriptions();

    // The allocation request: the type, then the element count.
    static std::vector<uint8_t> AllocateData(int32_t type, int32_t count);

private:
    // size elements of the type, named by index (a single one by name), id 1, value 0.
    void MakeElements(int32_t type, int32_t count, const std::string& single);
    // Runs the allocation on line; on failure says so, drops the elements and reads the size back.
    bool Allocate();
    void NameDescriptionFile();

    std::unique_ptr<ZRLongAttribute> m_pSize;
    std::unique_ptr<ZRIndexSelection> m_pTypeSel;
    std::unique_ptr<ZRCommand> m_pAlloc;
    std::vector<std::unique_ptr<ZRVarValue>> m_Elements;
    ZRFile* m_pDescFile = nullptr;
};
