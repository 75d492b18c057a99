// The search on any section files and search texts, checked against the
// plain way of doing it: decode each record's lines, lower-case them and
// look for the lower-cased text in them. The search's folded byte scan must
// find exactly the same records, in the same order, with the same texts.
//
// Input: the last bytes choose the scope and the search text (often a piece
// of a record, in changed letter case, so that there is something to find);
// the bytes before them are a section file, searched as two sections (it and
// a prefix of it).

#include "viewer/search/CodeText.h"
#include "textfile/Cp1251.h"
#include "fuzz/FuzzSupport.h"
#include "viewer/pages/PageBuilders.h"
#include "viewer/catalog/Scrambler.h"
#include "textfile/TextFile.h"
#include "viewer/core/ViewerState.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr size_t kMaxInput = 64 << 10;

QString plainDecode(QByteArrayView stored, const scrambler::Table& decode) {
    QString out;
    for (const char c : stored) out += cp1251::decodeByte(static_cast<unsigned char>(decode[static_cast<unsigned char>(c)]));
    return out;
}

// A section's records as the search frames them: a file that ends before its
// count gives the records it holds, lines missing from the last read as empty.
QVector<Tovar> plainRecords(const QByteArray& file) {
    textfile::TextReader reader(file);
    const qint64 kodRnd = reader.numberField().value_or(0);
    const qint64 count = reader.numberField().value_or(0);
    const scrambler::Table decode = scrambler::buildTables(static_cast<qint32>(kodRnd)).decode;
    QVector<Tovar> records;
    for (qint64 r = 0; r < count && !reader.atEnd(); ++r) {
        QByteArray lines[4];
        for (QByteArray& line : lines) line = reader.lineBytes().value_or(QByteArray());
        Tovar t;
        t.Cena = cp1251::decode(lines[0]);
        t.URL = plainDecode(lines[1], decode);
        t.NameTovar = plainDecode(lines[2], decode);
        t.Info = plainDecode(lines[3], decode);
        records.append(t);
    }
    return records;
}

void expectSameGoods(const Tovar& a, const Tovar& b) {
    FUZZ_CHECK(a.Cena == b.Cena);
    FUZZ_CHECK(a.URL == b.URL);
    FUZZ_CHECK(a.NameTovar == b.NameTovar);
    FUZZ_CHECK(a.Info == b.Info);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    FuzzedDataProvider input(data, size);
    const qint32 scope = input.ConsumeIntegralInRange(0, 2);
    const int textKind = input.ConsumeIntegralInRange(0, 3);
    const size_t pickRecord = input.ConsumeIntegral<uint16_t>();
    const size_t pickFrom = input.ConsumeIntegral<uint8_t>();
    const size_t pickLength = input.ConsumeIntegralInRange<size_t>(0, 12);
    const bool prefixFirst = input.ConsumeBool();
    const size_t prefixLength = input.ConsumeIntegral<uint16_t>();
    // Taken from the end too, so that the section file keeps its first bytes.
    std::string anyText;
    if (textKind >= 2) {
        anyText.resize(input.ConsumeIntegralInRange<size_t>(0, 16));
        for (char& c : anyText) c = static_cast<char>(input.ConsumeIntegral<uint8_t>());
    }
    const std::vector<char> rest = input.ConsumeRemainingBytes<char>();
    const QByteArray file(rest.data(), qsizetype(rest.size()));
    const QByteArray prefix = file.left(qsizetype(prefixLength % (rest.size() + 1)));

    const QVector<Tovar> whole = plainRecords(file);
    const QVector<Tovar> part = plainRecords(prefix);

    QString text;
    if (textKind <= 1 && !whole.isEmpty()) {
        // A piece of a record's name or description, upper-cased or as it is.
        const Tovar& t = whole[qsizetype(pickRecord % size_t(whole.size()))];
        const QString& field = (pickFrom & 1) ? t.Info : t.NameTovar;
        text = field.mid(qsizetype(pickFrom >> 1) % (field.size() + 1), qsizetype(pickLength));
        if (textKind == 1) text = text.toUpper();
    } else if (textKind == 2) {
        text = QString::fromUtf8(anyText.data(), qsizetype(anyText.size()));  // characters beyond windows-1251 too
    } else {
        text = cp1251::decode(QByteArrayView(anyText.data(), qsizetype(anyText.size())));
    }

    static const fuzz::Scratch scratch(QStringLiteral("search"));
    const QString folder = scratch.fresh();
    FUZZ_CHECK(fuzz::Scratch::write(folder + QStringLiteral("1.dat"), prefixFirst ? prefix : file));
    FUZZ_CHECK(fuzz::Scratch::write(folder + QStringLiteral("2.dat"), prefixFirst ? file : prefix));

    ViewerState state;
    state.PathKatalog = folder;
    for (const char* id : {"1", "2", "3"}) {  // section 3 has no file
        Razdel r;
        r.Id = QString::fromLatin1(id);
        r.Name = r.Id;
        r.Kol = 1;
        r.Iskat = -1;
        state.Razdely.append(r);
    }
    state.KolRazdelov = 2;
    state.KolDiskov = 3;
    state.TekstPoiska = text;
    state.GdeIskat = scope;
    fuzz::QuietUi ui;
    CodeText(state, ui);

    const QString needle = text.toLower();
    QVector<Tovar> expected;
    const QVector<Tovar>* const order[2] = {prefixFirst ? &part : &whole, prefixFirst ? &whole : &part};
    for (const QVector<Tovar>* section : order) {
        for (const Tovar& t : *section) {
            const bool inName = scope != 2 && t.NameTovar.toLower().contains(needle);
            const bool inInfo = scope != 1 && t.Info.toLower().contains(needle);
            if (inName || inInfo) expected.append(t);
        }
    }

    FUZZ_CHECK(state.TekstPoiskaLC == needle);
    FUZZ_CHECK(state.KolNajdeno == expected.size() - 1);
    FUZZ_CHECK(state.Najdeno.size() == expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) expectSameGoods(state.Najdeno[i], expected[i]);
    FUZZ_CHECK(ui.foundShowEnabled == (expected.isEmpty() ? 0 : 1));
    FUZZ_CHECK(ui.foundShown == (expected.isEmpty() ? 0 : 1));
    FUZZ_CHECK(ui.razdelShown == (expected.isEmpty() ? 1 : 0));

    if (!expected.isEmpty()) {
        state.TekStranicaF = 1;
        pages::FoundPage(state);
        state.TekStranicaF = pages::PageCount(expected.size());
        pages::FoundPage(state);
    }
    return 0;
}
