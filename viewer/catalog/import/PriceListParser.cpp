/*
 * Walks a price list line by line as a state machine: first before the category list, then inside
 * it collecting categories and their keys, then among the offers. In the offers, a marker line
 * opens an offer whose tag values come from the next seven lines. Values are views into the
 * reader's current block, so keepOfferTexts copies those of an unfinished offer before the block
 * is replaced. finishOffer hands an offer to the storer only when its category id names a known
 * category, and the storer is created at the first such offer.
 */
#include "viewer/catalog/import/PriceListParser.h"

#include "viewer/catalog/import/AnalizBD.h"
#include "viewer/catalog/import/Literals.h"
#include "textfile/TextFile.h"

#include <iterator>
#include <string_view>

namespace priceimport {

bool PriceListParser::run(LineReader& reader) {
    QByteArrayView block;
    while (reader.nextBlock(block)) {
        qsizetype pos = 0;
        while (pos < block.size()) take(textfile::takeLine(block, pos));
        keepOfferTexts();  // the block's bytes go with the next one
    }
    if (offerLinesLeft_ > 0 || wantDescription_) finishOffer();  // the file ended inside an offer
    if (storer_) storer_->finish();
    return stored_;
}

void PriceListParser::take(QByteArrayView line) {
    // A pending description takes this whole line as its text, and this line does not count
    // against the seven.
    if (wantDescription_) {
        values_[TagDescription] = line;
        wantDescription_ = false;
        if (offerLinesLeft_ == 0) finishOffer();
        return;
    }
    if (offerLinesLeft_ > 0) {
        --offerLinesLeft_;
        const Tag tag = firstTag(line);
        if (tag == TagDescription) {
            wantDescription_ = true;  // the text is the next line, not one of the seven
        } else if (tag != TagNone) {
            // A later line with the same tag overwrites the earlier value.
            values_[tag] = TagText(line);
        }
        if (offerLinesLeft_ == 0 && !wantDescription_) finishOffer();
        return;
    }
    switch (mode_) {
    case Mode::BeforeCategories:
        if (contains(line, kCategories)) mode_ = Mode::InCategories;
        break;
    case Mode::InCategories: {
        // A line holding "id=" is taken as a category even if it also holds the closing tag, since
        // that tag is checked only when "id=" is absent.
        const qsizetype p = find(line, kIdEquals);
        if (p >= 0) {
            // The character right after "id=" is skipped; the key runs to
            // the first double quote after it.
            const qsizetype from = p + 5;
            // Example: in <category id="12">Tools</category> the key is "12" and the name is
            // "Tools". The quote search starts one byte past the key's start, so the key holds at
            // least one byte, and the bound check keeps indexOf from starting past the line.
            const qsizetype q = from < line.size() ? line.indexOf('"', from) : -1;
            if (q >= 0) addCategory(line.sliced(p + 4, q - (p + 4)), TagText(line));
        } else if (contains(line, kCategoriesEnd)) {
            mode_ = Mode::InOffers;
        }
        break;
    }
    case Mode::InOffers:
        if (contains(line, kOfferMarker)) {
            // Each offer starts with all six values empty.
            for (auto& v : values_) v = QByteArrayView();
            offerLinesLeft_ = 7;
        }
        break;
    }
}

void PriceListParser::addCategory(QByteArrayView id, QByteArrayView name) {
    // The category's index is its position in kategorii_, and byId_ maps its key to that index.
    const qint32 index = static_cast<qint32>(kategorii_.size());
    kategorii_.push_back(Kategoriya{id.toByteArray(), name.toByteArray(), nullptr, {}});
    byId_.try_emplace(std::string(id.data(), size_t(id.size())), index);  // the first of equal keys wins
}

void PriceListParser::keepOfferTexts() {
    if (offerLinesLeft_ == 0 && !wantDescription_) return;
    for (size_t t = 0; t < std::size(values_); ++t) {
        // A value already copied points into its own kept_ string and is left as it is.
        if (values_[t].data() == kept_[t].data()) continue;  // kept already
        kept_[t].assign(values_[t].data(), size_t(values_[t].size()));
        values_[t] = QByteArrayView(kept_[t].data(), qsizetype(kept_[t].size()));
    }
}

void PriceListParser::finishOffer() {
    offerLinesLeft_ = 0;
    wantDescription_ = false;
    const QByteArrayView id = values_[TagCategoryId];
    const auto it = byId_.find(std::string_view(id.data(), size_t(id.size())));
    // An offer whose category id is missing or matches no key is dropped without being stored.
    if (it == byId_.end()) return;
    if (!storer_) storer_.emplace(kategorii_);
    storer_->add(it->second, values_[TagPrice], values_[TagCurrencyId], values_[TagUrl], values_[TagName],
                 values_[TagDescription]);
    stored_ = true;
}

}  // namespace priceimport

QByteArrayView TagText(QByteArrayView line) {
    const qsizetype a = line.indexOf('>');
    if (a < 0) return {};
    qsizetype b = line.size() - 2;
    while (b > a && !(line[b] == '<' && line[b + 1] == '/')) --b;
    if (b <= a) return {};
    return line.sliced(a + 1, b - a - 1);
}
