/*
 * Adds offers to their categories' record stores as batches arrive from the price-list reader, on
 * a second thread when one could be started and on the caller's thread otherwise. flush() puts the
 * filled batch on a bounded queue, run() takes batches off in file order, and store() unpacks each
 * one. Emptied batches come back through spare_ so their memory is reused. mutex_ guards the
 * queue, the spares and closed_, and the one condition variable wakes both sides.
 */
#include "viewer/catalog/import/GoodsStorer.h"

#include "common/Logging.h"

#include <system_error>
#include <cstring>

namespace priceimport {

namespace {

bool hasControlByte(QByteArrayView s) {
    const char* p = s.data();
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Eight bytes at a time: subtracting 32 from every byte sets the high bit
    // of some byte that had it clear exactly when one of them is below 32.
    constexpr quint64 kOnes = 0x0101010101010101ull, kHighBits = 0x8080808080808080ull;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        if ((w - 32 * kOnes) & ~w & kHighBits) return true;
    }
    // The last zero to seven bytes, one at a time.
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) < 32) return true;
    return false;
}

}  // namespace

GoodsStorer::GoodsStorer(std::vector<Kategoriya>& kategorii) : kategorii_(kategorii) {
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        qCWarning(lcKatalog) << "offers stored on the reading thread:" << e.what();
    }
}

void GoodsStorer::flush() {
    if (current_.kategoriya.empty()) return;
    if (!thread_.joinable()) {
        store(current_);
        current_.clear();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits while kMaxQueued batches are queued, so reading cannot run far ahead of storing.
    changed_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    queue_.push_back(std::move(current_));
    current_ = Batch();
    // A batch cleared by run() keeps its capacity, which spares reallocating.
    if (!spare_.empty()) {
        current_ = std::move(spare_.back());
        spare_.pop_back();
    }
    lock.unlock();
    changed_.notify_all();
}

void GoodsStorer::run() {
    for (;;) {
        Batch b;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return closed_ || !queue_.empty(); });
            // Reached only once closed_ is set and every queued batch has been stored.
            if (queue_.empty()) return;
            b = std::move(queue_.front());
            queue_.pop_front();
        }
        // Wakes a flush() that is waiting for room in the queue.
        changed_.notify_all();
        store(b);
        b.clear();
        const std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(b));
    }
}

void GoodsStorer::store(const Batch& b) {
    const char* at = b.bytes.data();
    for (size_t o = 0; o < b.kategoriya.size(); ++o) {
        Kategoriya& k = kategorii_[size_t(b.kategoriya[o])];
        if (!k.Baza) k.Baza = std::make_unique<clsBaza>();
        std::array<QByteArrayView, 4> fields;
        for (size_t f = 0; f < 4; ++f) {
            fields[f] = QByteArrayView(at, qsizetype(b.sizes[4 * o + f]));
            at += fields[f].size();
        }
        k.Baza->Add(fields[0], fields[1], fields[2], fields[3]);
        // Keyed by the record number Add() has just assigned; fields[2] is the name.
        if (hasControlByte(fields[2])) k.plainNames.emplace(k.Baza->KolTovarov, fields[2].toByteArray());
    }
}

}  // namespace priceimport
