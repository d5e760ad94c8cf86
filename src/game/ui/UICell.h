#pragma once
// The per-item component of a recycled scroll list: the list hands it to its owner with the
// item, and the owner keeps whatever index it likes in it (the list never sets it).

#include "engine/Component.h"

namespace game {

class UICell : public engine::Component {
public:
    int Idx() const { return m_Idx; }
    void SetIdx(int idx);

private:
    int m_Idx = 0;
};

}  // namespace game
