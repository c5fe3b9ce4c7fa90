#pragma once

#include <QList>

#include <map>

// The members of a control array by index. Indexes need not be contiguous (a layout may make
// members 0-7, 13 and 14). The window owns the members; the array only finds them.
template <class T> class ControlArray {
public:
    // nullptr when no member has that index.
    T *operator[](int index) const
    {
        auto it = members_.find(index);
        return it == members_.end() ? nullptr : it->second;
    }
    void set(int index, T *member) { members_[index] = member; }
    int Count() const { return int(members_.size()); }
    // The indexes in increasing order.
    QList<int> indexes() const
    {
        QList<int> list;
        for (const auto &m : members_)
            list.append(m.first);
        return list;
    }
    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

private:
    std::map<int, T *> members_;
};
