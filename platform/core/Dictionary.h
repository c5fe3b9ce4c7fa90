#pragma once

#include "platform/core/Color.h"
#include "platform/core/RuntimeException.h"

#include <QHash>
#include <QList>
#include <QString>

#include <type_traits>
#include <utility>

// How a Dictionary compares its keys: through a normal form of each key; two keys are the same
// key when their normal forms are equal.
struct ExactKeys {
    template <typename K>
    static const K &normal(const K &key) { return key; }
};
struct CaseInsensitiveKeys {
    static QString normal(const QString &key) { return key.toCaseFolded(); }
};

// A map that keeps its keys in the order they were first set. Setting a key that is already there
// replaces its value and keeps its place (and the key as first spelled). Removing a key closes
// the gap. Key(i) and Value(i) index the entries from 0 in that order.
//
// Value(key) of a missing key throws KeyNotFoundException; Key(i)/Value(i) out of range throw
// OutOfBoundsException. Lookup(key, fallback) never throws.
//
// Invariant: index_ maps the normal form of entries_[i].first to i, for every i.
template <typename K, typename V, typename KeyRule = ExactKeys>
class Dictionary {
public:
    int Count() const { return int(entries_.size()); }
    bool HasKey(const K &key) const { return index_.contains(KeyRule::normal(key)); }

    void setValue(const K &key, const V &value)
    {
        auto n = KeyRule::normal(key);
        auto it = index_.constFind(n);
        if (it != index_.constEnd()) {
            entries_[*it].second = value;
            return;
        }
        index_.insert(n, entries_.size());
        entries_.append({key, value});
    }

    const V &Value(const K &key) const
    {
        auto it = index_.constFind(KeyRule::normal(key));
        if (it == index_.constEnd())
            throw KeyNotFoundException();
        return entries_[*it].second;
    }
    V Lookup(const K &key, const V &fallback) const
    {
        auto it = index_.constFind(KeyRule::normal(key));
        return it == index_.constEnd() ? fallback : entries_[*it].second;
    }

    // Removing a missing key throws KeyNotFoundException.
    void Remove(const K &key)
    {
        auto it = index_.constFind(KeyRule::normal(key));
        if (it == index_.constEnd())
            throw KeyNotFoundException();
        const qsizetype at = *it;
        index_.erase(it);
        entries_.removeAt(at);
        for (auto i = index_.begin(); i != index_.end(); ++i)
            if (*i > at)
                --*i;
    }
    void Clear()
    {
        entries_.clear();
        index_.clear();
    }

    const K &Key(int i) const { return entry(i).first; }
    const V &Value(int i) const requires(!std::is_integral_v<K>) { return entry(i).second; }
    // Value by index where the keys are integers themselves.
    const V &ValueAt(int i) const { return entry(i).second; }

    QList<K> Keys() const
    {
        QList<K> keys;
        keys.reserve(entries_.size());
        for (const auto &e : entries_)
            keys.append(e.first);
        return keys;
    }
    QList<V> Values() const
    {
        QList<V> values;
        values.reserve(entries_.size());
        for (const auto &e : entries_)
            values.append(e.second);
        return values;
    }

    friend bool operator==(const Dictionary &a, const Dictionary &b) { return a.entries_ == b.entries_; }

private:
    const std::pair<K, V> &entry(int i) const
    {
        if (i < 0 || i >= entries_.size())
            throw OutOfBoundsException();
        return entries_[i];
    }

    QList<std::pair<K, V>> entries_;
    QHash<std::decay_t<decltype(KeyRule::normal(std::declval<const K &>()))>, qsizetype> index_;
};

// Text keys compared ignoring case.
template <typename V>
using CaseInsensitiveDictionary = Dictionary<QString, V, CaseInsensitiveKeys>;
