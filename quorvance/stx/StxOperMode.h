#pragma once

#include "kitbase/model/ZRObject.h"

#include <initializer_list>
#include <memory>
#include <vector>

// The operation-modes block of the STX/ETX drives: the container of the mode blocks (analog,
// presets, follower and the family's others). It makes them itself; a stored drive finds them again
// by class. The family states the blocks and the orders in which they are added, copied and attached.
class StxOperMode : public ZRObject {
public:
    ~StxOperMode() override;

    // Adds and initialises the blocks in the family's order.
    void Init() override;
    void AttachOnLineChildren() override;
    void AttachDBChildren() override;
    // Only a block of the same class; a cancel is checked between the family's copy groups.
    void Copy(ZRObject* source, bool withChildren) override;
    // The existing child of that class; never makes one.
    ZRObject* GetChild(int32_t cls) override;

protected:
    StxOperMode(int32_t type, uint32_t version);

    // Made by the family's constructor, in its order; the child list owns them after Init.
    template <class T> T* Make() {
        auto made = std::make_unique<T>();
        T* raw = made.get();
        m_Made.push_back(std::move(made));
        return raw;
    }
    // The order of AddChild, Init and on-line attach; the copy groups, with a cancel check between two.
    void SetOrder(std::initializer_list<ZRObject*> order,
                  std::initializer_list<std::initializer_list<ZRObject*>> copyGroups);

private:
    std::vector<std::unique_ptr<ZRObject>> m_Made;
    std::vector<ZRObject*> m_Order;
    std::vector<std::vector<ZRObject*>> m_CopyGroups;
};
