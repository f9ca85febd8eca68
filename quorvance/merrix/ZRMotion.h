#pragma once

#include "kitbase/model/ZRObject.h"

#include <memory>
#include <string>

class ZRCamMerrix;
class ZRCamTable;
class ZRGearMerrix;
class ZRJogMerrix;
class ZRMoveMerrix;

// The drive's motion objects under one folder: jog, move, cam, gear and the cam table. It has no
// values of its own.
class ZRMotion : public ZRObject {
public:
    ZRMotion();
    ~ZRMotion() override;

    void AttachDBChildren() override;
    // The children at instance 1; the cam's directory is made in the drive when it is missing.
    void AttachOnLineChildren() override;
    // A motion folder copies child by child; a source of a child's kind goes to that child.
    void Copy(ZRObject* source, bool withChildren) override;
    // The child of that type; never makes one.
    ZRObject* GetChild(int32_t cls) override;
    // The drive's path: the folder is no directory, and the cam directory is the drive's own, so two
    // drives of a project never share one.
    std::string GetPath() override;
    void Init() override;

    ZRJogMerrix* GetJog() const { return m_pJog; }
    ZRMoveMerrix* GetMove() const { return m_pMove; }
    ZRCamMerrix* GetCam() const { return m_pCam; }
    ZRGearMerrix* GetGear() const { return m_pGear; }
    ZRCamTable* GetCamTable() const { return m_pCamTable; }

private:
    void NameChildren();

    // Made first: the constructor fills it. The children list owns them once Init added them.
    std::unique_ptr<ZRObject> m_Made[5];
    ZRJogMerrix* m_pJog;
    ZRMoveMerrix* m_pMove;
    ZRCamMerrix* m_pCam;
    ZRGearMerrix* m_pGear;
    ZRCamTable* m_pCamTable;
};
