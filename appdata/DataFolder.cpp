#include "appdata/DataFolder.h"

#include "common/Logging.h"
#include "common/Product.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace appdata {

namespace {

const QString& StyleFolder = product::StyleFolder;
const QString& CatalogueFolder = product::CatalogueFolder;
const QString& HelpPage = product::HelpFile;
const QString& PartnerFile = product::PartnerIdFile;

// Internally folders use '/' and end with it.
QString slashed(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    return f;
}

QString native(const QString& folder) { return QDir::toNativeSeparators(slashed(folder)); }

// Copies a file and makes the copy the user's to change: the shipped files of
// a package (or of a read-only medium) may be read-only.
bool copyFile(const QString& from, const QString& to) {
    if (!QFile::copy(from, to)) return false;
    QFile copy(to);
    return copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Copies the files of a folder (no subfolders) into a new folder "to", built
// under a temporary name first so that a copy cut short never stands as "to".
bool copyFolder(const QString& from, const QString& to) {
    const QString building = to.chopped(1) + QStringLiteral(".new/");
    QDir(building).removeRecursively();
    if (!QDir().mkpath(building)) return false;
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden)) {
        if (!copyFile(source.filePath(name), building + name)) {
            QDir(building).removeRecursively();
            return false;
        }
    }
    return QDir().rename(building.chopped(1), to.chopped(1));
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool replaceIfDifferent(const QString& from, const QString& to) {
    const QByteArray shipped = contents(from);
    if (shipped.isEmpty() || (QFileInfo::exists(to) && contents(to) == shipped)) return true;
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(shipped);
    return out.commit();
}

}  // namespace

QString InstalledShareFolder(const QString& programFolder) {
    const QString program = QDir::cleanPath(QDir::fromNativeSeparators(programFolder));
    if (QFileInfo(program).fileName() != QLatin1String("bin")) return {};
    const QString share = QDir::cleanPath(program + QStringLiteral("/../share/") + QLatin1String(ProductFolderName));
    if (!QFileInfo(share + QLatin1Char('/') + StyleFolder).isDir()) return {};
    return native(share);
}

Folders Resolve(const QString& programFolder, const QString& userDataFolder) {
    Folders f;
    const QString share = InstalledShareFolder(programFolder);
    if (!share.isEmpty()) {
        f.shipped = share;
        f.installed = true;
    } else if (QFileInfo(QDir::fromNativeSeparators(programFolder)).isWritable()) {
        f.files = native(programFolder);
        return f;
    } else {
        f.shipped = native(programFolder);
    }
    f.files = native(userDataFolder);
    f.perUser = true;
    return f;
}

bool Prepare(const Folders& folders) {
    if (!folders.perUser) return true;
    const QString files = slashed(folders.files);
    const QString shipped = slashed(folders.shipped);
    if (!QDir().mkpath(files)) return false;
    // What cannot be copied is missed later, with its own message where the
    // program needs it; here it is only noted.
    auto noted = [](bool done, const QString& what) {
        if (!done) qCWarning(lcKatalog) << "shipped file not copied to the data folder:" << what;
    };
    if (!QFileInfo::exists(files + StyleFolder) && QFileInfo(shipped + StyleFolder).isDir())
        noted(copyFolder(shipped + StyleFolder + QLatin1Char('/'), files + StyleFolder + QLatin1Char('/')),
              files + StyleFolder);
    if (!QFileInfo::exists(files + CatalogueFolder) && QFileInfo(shipped + CatalogueFolder).isDir())
        noted(copyFolder(shipped + CatalogueFolder + QLatin1Char('/'), files + CatalogueFolder + QLatin1Char('/')),
              files + CatalogueFolder);
    // A partner ID that came with the copy (a portable folder on a read-only
    // medium) stays the user's until they change it.
    if (!QFileInfo::exists(files + PartnerFile) && QFileInfo::exists(shipped + PartnerFile))
        noted(copyFile(shipped + PartnerFile, files + PartnerFile), files + PartnerFile);
    if (QFileInfo::exists(shipped + HelpPage))
        noted(replaceIfDifferent(shipped + HelpPage, files + HelpPage), files + HelpPage);
    return true;
}

QString UserDataFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QLatin1Char('/') + QLatin1String(ProductFolderName);
}

Place Settle(const QString& programFolder, const QString& userDataFolder) {
    const Folders folders = Resolve(programFolder, userDataFolder);
    Place place;
    place.files = folders.files;
    if (!Prepare(folders)) {
        place.files = folders.shipped;
        place.notCreated = QDir::toNativeSeparators(QDir::cleanPath(QDir::fromNativeSeparators(userDataFolder)));
    }
    place.openFolder = place.files;
    if (folders.installed) {
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        place.openFolder = native(QFileInfo(downloads).isDir() ? downloads : QDir::homePath());
    }
    return place;
}

QString NotCreatedMessage(const QString& folder) {
    return QStringLiteral("Папку ''") + folder + QStringLiteral("'' создать не возможно.");
}

}  // namespace appdata
