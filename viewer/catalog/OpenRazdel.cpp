#include "viewer/catalog/OpenRazdel.h"

#include "common/Logging.h"
#include "viewer/catalog/CatalogIndex.h"
#include "textfile/Cp1251.h"
#include "viewer/pages/PageSkeleton.h"
#include "viewer/catalog/SectionFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

QString DekodStroki(const DecodingTable& tablica, QByteArrayView stored) {
    return sectionfile::Decoder(tablica).line(stored);
}

bool LoadSection(const QString& path, QVector<Tovar>& tovary, DecodingTable& tablica) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;  // a read error: not the file's records
    file.close();
    sectionfile::Reader reader(bytes);
    tablica = scrambler::buildTables(reader.kodRnd()).decode;
    const sectionfile::Decoder decoder(tablica);

    const qint64 count = reader.count();
    tovary.clear();
    // Every record takes at least four line ends; a damaged count cannot make
    // us reserve more than the file could hold.
    tovary.reserve(1 + std::clamp<qint64>(count, 0, bytes.size() / 4));
    tovary.append(Tovar{});
    sectionfile::StoredRecord lines;
    for (qint64 r = 1; r <= count; ++r) {
        if (reader.next(lines) < 4) break;  // the file ends inside this record
        Tovar t;
        t.Cena = cp1251::decode(lines[sectionfile::Cena]);
        t.URL = decoder.line(lines[sectionfile::Url]);
        t.NameTovar = decoder.line(lines[sectionfile::Name]);
        t.Info = decoder.line(lines[sectionfile::Info]);
        tovary.append(std::move(t));
    }
    return true;
}

namespace {

// An open section file: where each whole record starts, and the section's
// decoder. Items are read from the file as they are asked for, a page at a
// time; the file stays open, so an import that puts a new file in its place
// does not change the goods on screen.
class SectionGoods final : public TovarSource {
public:
    SectionGoods(std::unique_ptr<QFile> file, std::vector<qsizetype> bounds, const DecodingTable& decode)
        : file_(std::move(file)), bounds_(std::move(bounds)), decoder_(decode) {}

    qsizetype size() const override { return qsizetype(bounds_.size()); }  // bounds_ also holds the end

    Tovar decode(qsizetype i) const override {
        Tovar t;
        if (i < 1 || i >= size()) return t;
        if (i < first_ || i >= last_) readAround(i);
        sectionfile::StoredRecord lines;
        const qsizetype at = bounds_[size_t(i - 1)] - bounds_[size_t(first_ - 1)];
        // A file cut short since it was opened gives what is left of the record.
        if (at < block_.size())
            sectionfile::Reader::recordAt(QByteArrayView(block_).first(std::min(block_.size(), at + length(i))).sliced(at),
                                          0, lines);
        t.Cena = cp1251::decode(lines[sectionfile::Cena]);
        t.URL = decoder_.line(lines[sectionfile::Url]);
        t.NameTovar = decoder_.line(lines[sectionfile::Name]);
        t.Info = decoder_.line(lines[sectionfile::Info]);
        return t;
    }

private:
    static constexpr qsizetype kBlockRecords = 64;
    static constexpr qsizetype kBlockBytes = 256 << 10;

    qsizetype length(qsizetype i) const { return bounds_[size_t(i)] - bounds_[size_t(i - 1)]; }

    // Reads item i and the ones after it, up to a block's worth, in one read.
    void readAround(qsizetype i) const {
        qsizetype last = i + 1;
        while (last < size() && last - i < kBlockRecords && bounds_[size_t(last)] - bounds_[size_t(i - 1)] < kBlockBytes)
            ++last;
        const qsizetype from = bounds_[size_t(i - 1)];
        const qsizetype bytes = bounds_[size_t(last - 1)] - from;
        block_.resize(bytes);
        qsizetype got = 0;
        if (file_->seek(from))
            while (got < bytes) {
                const qint64 r = file_->read(block_.data() + got, bytes - got);
                if (r <= 0) break;
                got += r;
            }
        block_.resize(got);
        first_ = i;
        last_ = last;
    }

    std::unique_ptr<QFile> file_;
    std::vector<qsizetype> bounds_;  // [i - 1]: where item i starts; the last: where the last item ends
    sectionfile::Decoder decoder_;
    mutable QByteArray block_;  // items first_ .. last_ - 1
    mutable qsizetype first_ = 0;
    mutable qsizetype last_ = 0;
};

}  // namespace

bool LoadSection(const QString& path, TovaryList& tovary, DecodingTable& tablica) {
    // The records are found in the file's bytes, which are let go right
    // after: the goods are read again from the open file as they are shown.
    sectionfile::FileBytes file;
    if (!file.open(path)) return false;
    sectionfile::Reader reader(file.bytes());
    tablica = scrambler::buildTables(reader.kodRnd()).decode;
    std::vector<qsizetype> bounds = reader.recordStarts(reader.count());
    bounds.push_back(reader.position());
    tovary = TovaryList(std::make_shared<const SectionGoods>(file.release(), std::move(bounds), tablica));
    return true;
}

qint64 SectionBytes(const ViewerState& state, qint32 razdel) {
    if (razdel < 0 || razdel >= state.Razdely.size()) return 0;
    return QFileInfo(SectionPath(state, razdel)).size();
}

void OpenRazdel(ViewerState& state, ViewerUi& ui) {
    ui.WriteProgress(pages::MessagePage(state, pages::LiteralZagruzka));
    const bool known = state.TekRazdel >= 0 && state.TekRazdel < state.Razdely.size();
    state.SectionFileMissing =
        !known || !LoadSection(SectionPath(state, state.TekRazdel), state.Tovary, state.TablicaRazdela);
    if (state.SectionFileMissing) {
        if (known) qCWarning(lcKatalog) << "section not read:" << SectionPath(state, state.TekRazdel);
        state.Tovary.clear();
    }
    state.TekStranica = 1;
    ui.ShowTovary();
}
