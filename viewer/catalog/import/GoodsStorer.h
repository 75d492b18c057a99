#pragma once
// The import's categories and their goods, and the thread that stores the
// goods into them while the price list is being read.

#include "viewer/catalog/clsBaza.h"

#include <QByteArray>
#include <QByteArrayView>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace priceimport {

struct Kategoriya {
    QByteArray Id;
    QByteArray Name;
    std::unique_ptr<clsBaza> Baza;
    // Names holding bytes that scrambling does not bring back (line feeds and
    // other control codes), kept as they were so that the sort sees them.
    std::unordered_map<qint32, QByteArray> plainNames;
};

// Stores the offers into their categories' record stores on a second thread,
// so that scrambling and storing run alongside the reading of the price list.
// The offers travel in batches, in file order, and only this thread touches
// the stores until finish(); the category list itself is complete before the
// first offer (categories come only before the offers).
class GoodsStorer {
public:
    // Without a second thread to be had, the offers are stored as they come.
    explicit GoodsStorer(std::vector<Kategoriya>& kategorii);
    ~GoodsStorer() { finish(); }

    void add(qint32 kategoriya, QByteArrayView price, QByteArrayView currency, QByteArrayView url,
             QByteArrayView name, QByteArrayView description) {
        Batch& b = current_;
        b.kategoriya.push_back(kategoriya);
        b.bytes.append(price.data(), size_t(price.size())).append(1, ' ').append(currency.data(), size_t(currency.size()));
        b.sizes.push_back(quint32(price.size() + 1 + currency.size()));
        for (const QByteArrayView field : {url, name, description}) {
            b.bytes.append(field.data(), size_t(field.size()));
            b.sizes.push_back(quint32(field.size()));
        }
        if (b.bytes.size() >= kBatchBytes) flush();
    }

    // Hands over what is left and waits until everything is stored.
    void finish() {
        flush();
        if (!thread_.joinable()) return;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    static constexpr size_t kBatchBytes = 256 << 10;
    static constexpr size_t kMaxQueued = 16;  // bounds the memory held in flight

    struct Batch {
        std::vector<qint32> kategoriya;
        std::vector<quint32> sizes;  // four per offer
        std::string bytes;
        void clear() {
            kategoriya.clear();
            sizes.clear();
            bytes.clear();
        }
    };

    void flush();
    void run();
    void store(const Batch& b);

    std::vector<Kategoriya>& kategorii_;
    Batch current_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_;
    std::vector<Batch> spare_;
    bool closed_ = false;
    std::thread thread_;
};

}  // namespace priceimport
