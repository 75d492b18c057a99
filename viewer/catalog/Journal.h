#pragma once
// The journal of a catalogue switch, "Каталог.journal": the renames still to
// do, each a temporary name and the final name it takes, the index last.
//
//   katalog journal 2
//   ~import-<run>-0.tmp      (a temporary of this folder)
//   12.dat                   (the index or a section file of this folder)
//   ...
//   end
//   sha256 <64 hex digits>   (of every byte above this line)
//
// A journal is acted on only when it is provably whole: the checksum matches
// and every name is one the switch may rename (journals of the earlier format
// "katalog journal 1" have no checksum and are taken when they end with
// "end"). A journal that fails those checks was never completed by its
// writer, and is discarded. One that cannot be read now (a read error) is
// neither: it stays for the next try.

#include <QByteArray>
#include <QString>

#include <vector>

namespace catalogue {

struct Rename {
    QString temp;
    QString final;
};

QByteArray JournalBytes(const std::vector<Rename>& renames);

struct JournalRead {
    enum class State { Absent, Whole, Damaged, Unreadable } state = State::Absent;
    std::vector<Rename> renames;
};
JournalRead ReadJournal(const QString& path);

// The names the switch makes and renames.
bool IsOurTemporary(const QString& name);
bool IsCatalogueFileName(const QString& name);

}  // namespace catalogue
