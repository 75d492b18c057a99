#pragma once
// The price-list parser: reads the lines of a YML price list by the shop's
// fixed layout (categories one per line, each offer's fields on the seven
// lines after its marker) and hands the offers to the storer.

#include "viewer/catalog/import/GoodsStorer.h"
#include "viewer/catalog/import/LineReader.h"

#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

// The text of a line strictly between its first ">" and its last "</"; empty
// when either is missing or the "</" does not come after the ">".
QByteArrayView TagText(QByteArrayView line);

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
    // Copies the texts of an offer still being read out of the block about
    // to be let go.
    void keepOfferTexts();

    std::vector<Kategoriya>& kategorii_;
    // Keys looked up by view, without making a string of each.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
    };
    std::unordered_map<std::string, qint32, KeyHash, std::equal_to<>> byId_;
    // Where the reading stands outside an offer: before the category list,
    // inside it, or past it among the offers.
    enum class Mode { BeforeCategories, InCategories, InOffers };
    Mode mode_ = Mode::BeforeCategories;
    int offerLinesLeft_ = 0;
    bool wantDescription_ = false;
    bool stored_ = false;
    QByteArrayView values_[6];  // the current offer's texts: in the block, or in kept_
    std::string kept_[6];
    std::optional<GoodsStorer> storer_;  // started with the first offer
};

}  // namespace priceimport
