// RIDOzObjectList<T>: the owning object list of the platform (base of every list of the fiscal
// models). Items are owned: Delete, Clear, SetItem (for the item it replaces) and the destructor
// free them. An index outside 0 .. Count() - 1 raises EListError.
//
// Derived list classes add their typed New() (the base gives one for default-constructible T),
// Add() doing the same as New(), and their own Assign.
#pragma once

#include "platform/exception.h"

#include <memory>
#include <type_traits>
#include <vector>

template <class T>
class RIDOzObjectList {
public:
    RIDOzObjectList() = default;
    virtual ~RIDOzObjectList() = default;
    RIDOzObjectList(const RIDOzObjectList &) = delete;
    RIDOzObjectList &operator=(const RIDOzObjectList &) = delete;
    RIDOzObjectList(RIDOzObjectList &&) noexcept = default;
    RIDOzObjectList &operator=(RIDOzObjectList &&) noexcept = default;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    T *GetItem(int index) const
    {
        check(index);
        return m_items[static_cast<size_t>(index)].get();
    }
    // Puts `item` (taking ownership) in the position and frees the item it replaces.
    void SetItem(int index, T *item)
    {
        check(index);
        m_items[static_cast<size_t>(index)].reset(item);
    }
    T *operator[](int index) const { return GetItem(index); }
    T *Items(int index) const { return GetItem(index); }

    // Appends `item` (taking ownership); returns its position.
    int AddObject(T *item)
    {
        m_items.emplace_back(item);
        return Count() - 1;
    }
    void Insert(int index, T *item)
    {
        if (index < 0 || index > Count())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
        m_items.emplace(m_items.begin() + index, item);
    }

    // Creates an item with its defaults, appends it and returns it.
    template <class U = T, std::enable_if_t<std::is_default_constructible_v<U>, int> = 0>
    T *New()
    {
        T *p = new T();
        m_items.emplace_back(p);
        return p;
    }

    void Delete(int index)
    {
        check(index);
        m_items.erase(m_items.begin() + index);
    }
    // Removes the item without freeing it; the caller owns it.
    T *Extract(int index)
    {
        check(index);
        T *p = m_items[static_cast<size_t>(index)].release();
        m_items.erase(m_items.begin() + index);
        return p;
    }
    int IndexOf(const T *item) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == item)
                return static_cast<int>(i);
        return -1;
    }
    void Clear() { m_items.clear(); }

    // Takes over the items of another list (that list is left empty).
    void TakeItemsFrom(RIDOzObjectList &other)
    {
        if (&other == this)
            return;
        m_items = std::move(other.m_items);
        other.m_items.clear();
    }

    class const_iterator {
    public:
        using inner = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit const_iterator(inner it) : m_it(it) {}
        T *operator*() const { return m_it->get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }
    private:
        inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    void check(int index) const
    {
        if (index < 0 || index >= Count())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    }
    std::vector<std::unique_ptr<T>> m_items;
};
