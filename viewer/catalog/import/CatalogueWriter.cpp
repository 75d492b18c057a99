#include "viewer/catalog/import/CatalogueWriter.h"

#include "common/Parallel.h"
#include "viewer/catalog/CatalogIndex.h"
#include "viewer/catalog/CatalogueCommit.h"
#include "textfile/Cp1251.h"
#include "viewer/catalog/import/ImportMessages.h"
#include "viewer/catalog/Scrambler.h"
#include "viewer/catalog/SectionFile.h"
#include "viewer/catalog/Sorter.h"

#include <QFileInfo>
#include <QStringList>

#include <atomic>
#include <thread>

namespace priceimport {

namespace {

constexpr int kListedFiles = 10;

// "... и ещё 12 файлов."
QString moreFiles(qsizetype n) {
    const qsizetype mod100 = n % 100, mod10 = n % 10;
    const char* word = (mod100 >= 11 && mod100 <= 14) ? "файлов" : mod10 == 1 ? "файл" : (mod10 >= 2 && mod10 <= 4) ? "файла" : "файлов";
    return QStringLiteral("... и ещё %1 ").arg(n) + QString::fromUtf8(word) + QLatin1Char('.');
}

// One message for every file that could not be written: the first ten, then
// how many more.
void reportUnwritten(ViewerUi& ui, const QStringList& paths) {
    if (paths.isEmpty()) return;
    QStringList lines;
    for (qsizetype i = 0; i < paths.size() && i < kListedFiles; ++i) lines << fileMessage(paths[i], kCannotSave);
    if (paths.size() > kListedFiles) lines << moreFiles(paths.size() - kListedFiles);
    ui.Message(lines.join(QLatin1Char('\n')), ViewerUi::Icon::Critical);
}

// A key is used as a file name inside the catalogue folder: one that would
// name a file elsewhere or hold control codes cannot be written.
bool usableAsFileName(QByteArrayView id) {
    for (const char c : id)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
    return !id.isEmpty();
}

struct Section {
    qint32 kategoriya = 0;
    QString fileName;  // Id + ".dat"
    QString path;      // the section file's final name, as messages show it
    bool usable = true;   // its name can take its place in the folder
    bool written = false;  // staged
};

// Stages one section's file under a temporary name: key number, count, then
// the records ordered by name, each with one buffered write.
bool writeSection(const Kategoriya& k, Sorter& sorter, QByteArray& buffer, catalogue::Update& update,
                  const QString& fileName) {
    const clsBaza& baza = *k.Baza;
    const qint32 n = baza.KolTovarov;
    const scrambler::Table decode = scrambler::buildTables(baza.KodRnd).decode;

    sorter.clear();
    QByteArray name;
    qsizetype bytes = 0;  // the record lines, without their line ends
    for (qint32 j = 1; j <= n; ++j) {
        for (int f = 2; f <= 5; ++f) bytes += baza.List(j, f)->size();
        const auto plain = k.plainNames.find(j);
        if (plain != k.plainNames.end()) {
            sorter.addCp1251(plain->second, j);
            continue;
        }
        const QByteArrayView stored = *baza.List(j, 4);
        name.resize(stored.size());
        scrambler::decodeInto(name.data(), stored, decode);
        sorter.addCp1251(name, j);
    }

    sectionfile::Writer out(baza.KodRnd, n, bytes, std::move(buffer));
    for (const qint64 j : sorter.sortedNumbers()) {
        const auto r = static_cast<qint32>(j);
        out.append(*baza.List(r, 2), *baza.List(r, 3), *baza.List(r, 4), *baza.List(r, 5));
    }
    buffer = out.take();
    return update.stage(fileName, buffer);
}

// Stages the section files, on as many threads as there are cores (each
// section is independent), and marks which ones were written.
void writeSections(const std::vector<Kategoriya>& kategorii, std::vector<Section>& sections,
                   catalogue::Update& update, const QLocale& locale) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        Sorter sorter(locale);
        QByteArray buffer;  // one file's bytes at a time, its memory reused
        for (size_t s; (s = next.fetch_add(1)) < sections.size();) {
            Section& section = sections[s];
            if (!section.usable) continue;
            section.written =
                writeSection(kategorii[size_t(section.kategoriya)], sorter, buffer, update, section.fileName);
        }
    };
    RunOnCores(sections.size(), work);
}

QByteArray indexBytes(const std::vector<Kategoriya>& kategorii, const std::vector<Section>& sections,
                      const QLocale& locale) {
    Sorter sorter(locale);
    for (const Section& s : sections)
        if (s.written) sorter.addCp1251(kategorii[size_t(s.kategoriya)].Name, s.kategoriya);
    QByteArray out;
    AppendIndexHeader(out, static_cast<qint32>(sorter.size()) - 1);
    for (const qint64 c : sorter.sortedNumbers()) {
        const Kategoriya& k = kategorii[size_t(c)];
        AppendIndexEntry(out, k.Name, k.Id, k.Baza->KolTovarov);
    }
    return out;
}

}  // namespace

Written writeCatalogue(const QString& folder, const std::vector<Kategoriya>& kategorii, ViewerUi& ui,
                       QString& pendingFault) {
    if (!QFileInfo(folder).isDir()) {
        ui.Message(fileMessage(folder, kCannotSave), ViewerUi::Icon::Critical);
        return Written::Kept;
    }
    catalogue::Update update(folder);
    switch (update.lockFolder()) {
    case catalogue::Update::Start::Ok:
        break;
    case catalogue::Update::Start::Busy:
        ui.Message(kBusy, ViewerUi::Icon::Critical);
        return Written::Kept;
    case catalogue::Update::Start::Refused:
        ui.Message(catalogue::FaultMessage(*update.fault(), filemsg::Quote::DoubleQuote), ViewerUi::Icon::Critical);
        return Written::Kept;
    }

    // A file whose place could not even be checked (an I/O error) is no
    // file the user protected: the import stops there, changing nothing.
    QStringList unchecked;
    std::vector<Section> sections;
    for (size_t c = 0; c < kategorii.size(); ++c) {
        const Kategoriya& k = kategorii[c];
        if (!k.Baza || k.Baza->KolTovarov <= 0) continue;
        Section s{static_cast<qint32>(c), cp1251::decode(k.Id) + QStringLiteral(".dat"), {}, true, false};
        s.path = folder + s.fileName;
        const auto replace = usableAsFileName(k.Id) ? catalogue::CanReplace(folder, s.fileName) : catalogue::Replace::No;
        if (replace == catalogue::Replace::Unknown) unchecked << s.path;
        s.usable = replace == catalogue::Replace::Yes;
        sections.push_back(std::move(s));
    }
    const QString indexPath = IndexPath(folder);
    const catalogue::Replace index = catalogue::CanReplace(folder, IndexFileName);
    if (index == catalogue::Replace::Unknown) unchecked << indexPath;
    if (!unchecked.isEmpty()) {
        reportUnwritten(ui, unchecked);
        return Written::Kept;
    }
    if (index == catalogue::Replace::No) {
        QStringList unwritten;
        for (const Section& s : sections)
            if (!s.usable) unwritten << s.path;
        reportUnwritten(ui, unwritten << indexPath);
        return Written::Kept;
    }

    const QLocale locale = SorterLocale();
    writeSections(kategorii, sections, update, locale);

    QStringList unwritten;
    bool failed = false;  // a file that could have been written was not
    bool anyWritten = false;
    for (const Section& s : sections) {
        if (s.written) {
            anyWritten = true;
            continue;
        }
        unwritten << s.path;
        if (s.usable) failed = true;
    }
    // With not one section file written the new catalogue would be empty:
    // the previous one is worth more.
    if (failed || !anyWritten) {
        reportUnwritten(ui, unwritten);
        return Written::Kept;
    }
    if (!update.stage(IndexFileName, indexBytes(kategorii, sections, locale))) {
        reportUnwritten(ui, unwritten << indexPath);
        return Written::Kept;
    }
    switch (update.commit()) {
    case catalogue::Update::Commit::Done:
        reportUnwritten(ui, unwritten);
        return Written::Replaced;
    case catalogue::Update::Commit::Failed:
        reportUnwritten(ui, unwritten << update.fault()->path);
        return Written::Kept;
    case catalogue::Update::Commit::Pending:
        break;
    }
    reportUnwritten(ui, unwritten);
    pendingFault = catalogue::FaultMessage(*update.fault(), filemsg::Quote::DoubleQuote);
    return Written::Pending;
}

}  // namespace priceimport
