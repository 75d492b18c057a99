#include "CodeText.h"

#include "CatalogIndex.h"
#include "Cp1251.h"
#include "FoldedSearch.h"
#include "PageSkeleton.h"

#include <QFile>
#include <cstring>
#include <limits>

namespace {

using DecodeChars = std::array<char16_t, 256>;

DecodeChars decodeChars(const scrambler::Table& decode) {
    const auto& unicode = cp1251::toUnicodeTable();
    DecodeChars chars{};
    for (int b = 0; b < 256; ++b) chars[b] = unicode[static_cast<unsigned char>(decode[b])];
    return chars;
}

QString decodeWith(const DecodeChars& chars, QByteArrayView stored) {
    QString out(stored.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    const auto* src = reinterpret_cast<const unsigned char*>(stored.data());
    for (qsizetype i = 0; i < stored.size(); ++i) dst[i] = QChar(chars[src[i]]);
    return out;
}

// Reads the whole file with one read into a buffer kept from section to
// section. False when it cannot be opened or read.
bool readWhole(const QString& path, QByteArray& buffer) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    const qint64 size = file.size();
    if (size <= 0) {
        buffer = file.readAll();  // empty, or a file that does not know its size
        return file.error() == QFileDevice::NoError;
    }
    // A larger section gets a fresh buffer: growing the old one would copy
    // bytes about to be overwritten.
    if (buffer.capacity() < size) buffer = QByteArray(size, Qt::Uninitialized);
    buffer.resize(size);
    qint64 got = 0;
    while (got < size) {
        const qint64 r = file.read(buffer.data() + got, size - got);
        if (r < 0) return false;
        if (r == 0) break;  // the file shrank meanwhile: take what it held
        got += r;
    }
    buffer.resize(got);
    return true;
}

struct Line {
    const char* p = nullptr;
    qsizetype n = 0;
    QByteArrayView view() const { return {p, n}; }
};

// The next whole line of [pos, end): up to CR LF or a lone CR, which is consumed.
Line nextLine(const char*& pos, const char* end) {
    const auto* cr = static_cast<const char*>(std::memchr(pos, '\r', static_cast<size_t>(end - pos)));
    const Line line{pos, (cr ? cr : end) - pos};
    pos = cr ? cr + 1 : end;
    if (pos < end && *pos == '\n') ++pos;
    return line;
}

// A number field, read the way every catalogue reader reads one (see
// textfile::TextReader::numberField): blanks skipped, an optional sign and
// digits, then the rest of the field up to and including its comma or line
// break consumed. 0 when the file holds no more fields.
qint64 numberField(const char*& pos, const char* end) {
    while (pos < end && (*pos == ' ' || *pos == '\t')) ++pos;
    if (pos == end) return 0;
    bool negative = false;
    if (*pos == '-' || *pos == '+') negative = *pos++ == '-';
    qint64 value = 0;
    for (; pos < end && *pos >= '0' && *pos <= '9'; ++pos)
        if (value < std::numeric_limits<qint64>::max() / 10) value = value * 10 + (*pos - '0');
    while (pos < end) {
        const char c = *pos++;
        if (c == ',') break;
        if (c == '\r') {
            if (pos < end && *pos == '\n') ++pos;
            break;
        }
    }
    return negative ? -value : value;
}

void scanSection(ViewerState& state, int i, const search::Needle& needle, QByteArray& buffer) {
    if (!needle.possible) return;
    if (!readWhole(SectionPath(state, i), buffer)) return;

    const char* pos = buffer.constData();
    const char* const end = pos + buffer.size();
    const qint64 kodRnd = numberField(pos, end);
    const qint64 count = numberField(pos, end);
    const scrambler::Table decode = scrambler::buildTables(static_cast<qint32>(kodRnd)).decode;
    const search::FoldedMatcher matcher(needle, decode);
    const DecodeChars chars = decodeChars(decode);

    // A file that ends before its count yields the records it holds; lines
    // missing from its last record read as empty.
    for (qint64 r = 0; r < count && pos < end; ++r) {
        Line lines[4];
        for (Line& line : lines)
            if (pos < end) line = nextLine(pos, end);
        const Line& name = lines[2];
        const Line& info = lines[3];
        bool found;
        switch (state.GdeIskat) {
        case 1: found = matcher.contains(name.p, name.n); break;
        case 2: found = matcher.contains(info.p, info.n); break;
        default: found = matcher.contains(name.p, name.n) || matcher.contains(info.p, info.n); break;
        }
        if (found)
            AddNajdeno(state, {cp1251::decode(lines[0].view()), decodeWith(chars, lines[1].view()),
                               decodeWith(chars, name.view()), decodeWith(chars, info.view())});
    }
}

}  // namespace

QString Dekod(QByteArrayView stored, const scrambler::Table& TablicaDekoda) {
    return decodeWith(decodeChars(TablicaDekoda), stored);
}

void AddNajdeno(ViewerState& state, std::array<QString, 4> StrokiZapisi) {
    ++state.KolNajdeno;
    // Entries above the old upper index are left-overs of an earlier search.
    if (state.Najdeno.size() > state.KolNajdeno) state.Najdeno.resize(state.KolNajdeno);
    Tovar t;
    t.Cena = std::move(StrokiZapisi[0]);
    t.URL = std::move(StrokiZapisi[1]);
    t.NameTovar = std::move(StrokiZapisi[2]);
    t.Info = std::move(StrokiZapisi[3]);
    state.Najdeno.append(std::move(t));
}

void FoundDisk(ViewerState& state, int i) {
    if (i < 0 || i >= state.Razdely.size()) return;
    QByteArray buffer;
    scanSection(state, i, search::MakeNeedle(state.TekstPoiskaLC), buffer);
}

void CodeText(ViewerState& state, ViewerUi& ui) {
    ui.WriteBrowser(pages::MessagePage(state, pages::LiteralPoisk));
    ui.ActivePanel(0);
    ui.DoEvents();

    state.KolNajdeno = -1;
    state.Najdeno.clear();
    state.TekstPoiskaLC = state.TekstPoiska.toLower();
    const search::Needle needle = search::MakeNeedle(state.TekstPoiskaLC);
    QByteArray buffer;
    const qsizetype last = std::min<qsizetype>(state.KolRazdelov, state.Razdely.size() - 1);
    for (qsizetype i = 0; i <= last; ++i)
        if (state.Razdely[i].Iskat != 0) scanSection(state, static_cast<int>(i), needle, buffer);
    ui.DoEvents();

    if (state.KolNajdeno == -1) {
        ui.Message(QStringLiteral("Совпадений не найдено."), ViewerUi::Icon::Information);
        ui.ShowRazdel();
    } else {
        state.TekStranicaF = 1;
        ui.ShowFound();
    }
    ui.EnableFoundShow(state.KolNajdeno >= 0);
}
