#pragma once
// Six numbered columns of one family (Unlock1 … Unlock6, Count1 … Count6 …) as (id, value)
// pairs with id 1 … 6: looked up by id (linear search) or by position. An unknown id or an
// index out of range is a programming error and throws with the family's message.

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace game {

template <typename T>
class QKNumberedFamily {
public:
    explicit QKNumberedFamily(const char* familyName) : m_Name(familyName) {}

    void Set(const std::array<T, 6>& values) {
        m_Pairs.clear();
        for (int i = 0; i < 6; ++i) m_Pairs.emplace_back(i + 1, values[static_cast<std::size_t>(i)]);
    }
    int Count() const { return static_cast<int>(m_Pairs.size()); }
    const T& Get(int id) const {
        for (const auto& [pairId, value] : m_Pairs) {
            if (pairId == id) return value;
        }
        throw std::out_of_range("Get" + m_Name + " with invalid id '" + std::to_string(id) + "'.");
    }
    const T& GetAt(int index) const {
        if (index < 0 || index >= Count()) {
            throw std::out_of_range("Get" + m_Name + "At with invalid index '" + std::to_string(index) + "'.");
        }
        return m_Pairs[static_cast<std::size_t>(index)].second;
    }

private:
    std::string m_Name;
    std::vector<std::pair<int, T>> m_Pairs;
};

}  // namespace game
