#pragma once
// A list of goods whose items are decoded the first time they are read:
// Tovary, the goods of the open section (index 0 unused, record r of the
// section file at index r), and Najdeno, the found goods. Opening a section
// of tens of thousands of goods costs little more than reading its file, a
// search keeps the found goods as stored, and a page decodes its fifty.
// Reading and writing behave as on a plain vector of Tovar.

#include "viewer/core/Records.h"

#include <QVector>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

// Goods not decoded yet, decoded one at a time.
class TovarSource {
public:
    virtual ~TovarSource() = default;
    virtual qsizetype size() const = 0;
    // Item i, 0 <= i < size(); an empty item for any other i.
    virtual Tovar decode(qsizetype i) const = 0;
};

class TovaryList {
public:
    TovaryList() = default;
    TovaryList(QVector<Tovar> items) : items_(std::move(items)) {}
    TovaryList(std::initializer_list<Tovar> items) : items_(items) {}
    explicit TovaryList(std::shared_ptr<const TovarSource> source) { appendSource(std::move(source)); }

    qsizetype size() const { return items_.size() + lazy_; }
    bool isEmpty() const { return size() == 0; }

    const Tovar& operator[](qsizetype i) const { return i < items_.size() ? items_[i] : decoded(i); }
    Tovar& operator[](qsizetype i) { return i < items_.size() ? items_[i] : decoded(i); }
    // Item i without keeping it decoded: for going once over many items.
    Tovar value(qsizetype i) const {
        if (i < 0 || i >= size()) return Tovar();
        if (i < items_.size()) return items_[i];
        const auto it = cache_.find(i);
        if (it != cache_.end()) return it->second;
        const Part& p = partOf(i);
        return p.source->decode(i - p.first);
    }

    // Appends every item of the source, still undecoded.
    void appendSource(std::shared_ptr<const TovarSource> source) {
        const qsizetype n = source ? source->size() : 0;
        if (n <= 0) return;
        parts_.push_back(Part{std::move(source), size()});
        lazy_ += n;
    }

    void clear() {
        items_.clear();
        parts_.clear();
        cache_.clear();
        lazy_ = 0;
    }
    void reserve(qsizetype n) {
        if (parts_.empty()) items_.reserve(n);
    }
    void resize(qsizetype n) {
        materialize();
        items_.resize(n);
    }
    void append(Tovar t) {
        materialize();
        items_.append(std::move(t));
    }
    TovaryList& operator<<(Tovar t) {
        append(std::move(t));
        return *this;
    }

    operator QVector<Tovar>() const {
        if (parts_.empty()) return items_;
        QVector<Tovar> all;
        all.reserve(size());
        for (qsizetype i = 0; i < size(); ++i) all.append((*this)[i]);
        return all;
    }

private:
    struct Part {
        std::shared_ptr<const TovarSource> source;
        qsizetype first;  // index of the source's item 0 in the list
    };

    const Part& partOf(qsizetype i) const {
        auto it = std::upper_bound(parts_.begin(), parts_.end(), i,
                                   [](qsizetype index, const Part& p) { return index < p.first; });
        return *(it == parts_.begin() ? it : it - 1);
    }
    // Items already read keep their place, so references stay valid and
    // changes made through them stay.
    Tovar& decoded(qsizetype i) const {
        auto it = cache_.find(i);
        if (it == cache_.end()) {
            Tovar t;
            if (i >= 0 && i < size()) {
                const Part& p = partOf(i);
                t = p.source->decode(i - p.first);
            }
            it = cache_.emplace(i, std::move(t)).first;
        }
        return it->second;
    }
    void materialize() {
        if (parts_.empty()) return;
        items_ = *this;
        parts_.clear();
        cache_.clear();
        lazy_ = 0;
    }

    QVector<Tovar> items_;     // plain items, before the lazy ones
    std::vector<Part> parts_;  // lazy items after them, in order
    qsizetype lazy_ = 0;
    mutable std::unordered_map<qsizetype, Tovar> cache_;
};
