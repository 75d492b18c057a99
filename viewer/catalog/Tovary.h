#pragma once
// Tovary, the goods of the open section: index 0 unused, record r of the
// section file at index r. A section is loaded without decoding its goods:
// each item is decoded the first time it is read, so that opening a section of
// tens of thousands of goods costs little more than reading its file, and a
// goods page decodes its fifty. Reading and writing behave as on a plain
// vector of Tovar.

#include "Records.h"

#include <QVector>
#include <memory>
#include <unordered_map>

// The goods of a section file, decoded one at a time.
class TovarSource {
public:
    virtual ~TovarSource() = default;
    // Number of items, index 0 included.
    virtual qsizetype size() const = 0;
    // Item i, 1 <= i < size(); an empty item for any other i.
    virtual Tovar decode(qsizetype i) const = 0;
};

class TovaryList {
public:
    TovaryList() = default;
    TovaryList(QVector<Tovar> items) : items_(std::move(items)) {}
    explicit TovaryList(std::shared_ptr<const TovarSource> source) : source_(std::move(source)) {}

    qsizetype size() const { return source_ ? source_->size() : items_.size(); }
    bool isEmpty() const { return size() == 0; }

    const Tovar& operator[](qsizetype i) const { return source_ ? decoded(i) : items_[i]; }
    Tovar& operator[](qsizetype i) { return source_ ? decoded(i) : items_[i]; }

    void clear() {
        source_.reset();
        cache_.clear();
        items_.clear();
    }
    void resize(qsizetype n) {
        materialize();
        items_.resize(n);
    }
    void append(Tovar t) {
        materialize();
        items_.append(std::move(t));
    }

    operator QVector<Tovar>() const {
        if (!source_) return items_;
        QVector<Tovar> all;
        all.reserve(size());
        for (qsizetype i = 0; i < size(); ++i) all.append((*this)[i]);
        return all;
    }

private:
    // Items already read keep their place, so references stay valid and
    // changes made through them stay.
    Tovar& decoded(qsizetype i) const {
        auto it = cache_.find(i);
        if (it == cache_.end()) it = cache_.emplace(i, source_->decode(i)).first;
        return it->second;
    }
    void materialize() {
        if (!source_) return;
        items_ = *this;
        source_.reset();
        cache_.clear();
    }

    std::shared_ptr<const TovarSource> source_;
    mutable std::unordered_map<qsizetype, Tovar> cache_;
    QVector<Tovar> items_;
};
