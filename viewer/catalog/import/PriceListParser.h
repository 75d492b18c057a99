#pragma once
// The price-list parser: reads the lines of a YML price list by the shop's
// fixed layout (categories one per line, each offer's fields on the seven
// lines after its marker) and hands the offers to the storer.

#include "viewer/catalog/import/GoodsStorer.h"
#include "viewer/catalog/import/LineReader.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace priceimport {

class PriceListParser {
public:
    explicit PriceListParser(std::vector<Kategoriya>& kategorii) : kategorii_(kategorii) {}

    // Reads every line; true when at least one offer was stored.
    bool run(LineReader& reader);

private:
    void take(QByteArrayView line);
    void addCategory(QByteArrayView id, QByteArrayView name);
    void finishOffer();

    std::vector<Kategoriya>& kategorii_;
    std::unordered_map<std::string, qint32> byId_;
    int mode_ = 0;
    int offerLinesLeft_ = 0;
    bool wantDescription_ = false;
    bool stored_ = false;
    std::string values_[6];
    std::optional<GoodsStorer> storer_;  // started with the first offer
};

}  // namespace priceimport
