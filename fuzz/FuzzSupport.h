#pragma once
// What every fuzz target shares: a scratch folder that is the only place a
// target writes to, a stand-in for the viewer's window, and the check that
// turns a broken promise of the engine into a finding.

#include "viewer/core/ViewerUi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// A failed check aborts, so libFuzzer keeps the input that broke it.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace fuzz {

// The viewer's window reduced to counters: pages go nowhere.
class QuietUi : public ViewerUi {
public:
    int pagesWritten = 0;
    int messages = 0;
    int razdelShown = 0;
    int tovaryShown = 0;
    int foundShown = 0;
    int foundShowEnabled = -1;

    void WriteBrowser(const QString&) override { ++pagesWritten; }
    void ActivePanel(int) override {}
    void DoEvents() override {}
    void Message(const QString&, Icon) override { ++messages; }
    void ShowRazdel() override { ++razdelShown; }
    void ShowTovary() override { ++tovaryShown; }
    void ShowFound() override { ++foundShown; }
    void EnableFoundShow(bool enabled) override { foundShowEnabled = enabled ? 1 : 0; }
};

// One temporary folder per process, removed at exit; each input starts from
// an empty sub-folder of it.
class Scratch {
public:
    explicit Scratch(const QString& name) : path_(root().path() + QLatin1Char('/') + name) {}

    // The sub-folder, emptied; ends with a separator.
    QString fresh() const {
        QDir dir(path_);
        if (dir.exists()) dir.removeRecursively();
        FUZZ_CHECK(QDir().mkpath(path_));
        return path_ + QLatin1Char('/');
    }
    const QString& path() const { return path_; }

    static bool write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

private:
    static QTemporaryDir& root() {
        static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/katalog-fuzz-XXXXXX"));
        FUZZ_CHECK(dir.isValid());
        return dir;
    }

    QString path_;
};

}  // namespace fuzz
