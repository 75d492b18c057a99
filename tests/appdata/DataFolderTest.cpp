// Where the programs keep their files: beside themselves when portable, in the
// user's data folder when installed, filled on the first start without ever
// overwriting what the user has.

#include "appdata/DataFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file under a folder with its contents, by relative path.
QMap<QString, QByteArray> tree(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), read(path));
    }
    return files;
}

const QByteArray Style = "18\r\n\r\nblack\r\n";
const QByteArray Help = "<html>help</html>\r\n";
const QByteArray Index = " 1 \r\nВидео\r\n\"VID\"\r\n 3 \r\n";
const QByteArray Section = "scrambled\r\n";

// The shipped files as a package lays them out: root/usr/bin for the
// programs, root/usr/share/katalog-orvex for the rest. The user's home is
// empty.
struct Installed {
    Installed() {
        bin = root.path() + "/usr/bin";
        share = root.path() + "/usr/share/katalog-orvex/";
        QDir().mkpath(bin);
        write(bin + "/katalog-orvex", "program");
        write(share + "Стиль/Стандарт.stl", Style);
        write(share + "Справка.htm", Help);
        write(share + "Каталог/Каталог.ini", Index);
        write(share + "Каталог/VID.dat", Section);
        write(share + "demo/yml.xml", "<yml_catalog/>");
        userData = home.path() + "/.local/share/katalog-orvex";
    }
    appdata::Folders resolve() const { return appdata::Resolve(bin, userData); }

    QTemporaryDir root, home;
    QString bin, share, userData;
};

TEST(DataFolder, PortableFolderIsUsedAsItIs) {
    // The build folder, an unpacked portable folder, and a "bin" folder that
    // has no shipped files beside it (a user's own ~/bin).
    for (const QString sub : {"app", "Katalog_orvex-3.0", "bin"}) {
        QTemporaryDir root, home;
        const QString app = root.path() + "/" + sub;
        write(app + "/Стиль/Стандарт.stl", Style);
        const QString userData = home.path() + "/katalog-orvex";
        const appdata::Folders f = appdata::Resolve(app + "/", userData);
        EXPECT_FALSE(f.perUser) << sub.toStdString();
        EXPECT_EQ(f.files, QDir::toNativeSeparators(app + "/"));
        EXPECT_TRUE(appdata::Prepare(f));
        EXPECT_FALSE(QFileInfo::exists(userData)) << "nothing is written to the user's data folder";
    }
}

TEST(DataFolder, InstalledCopyFillsAnEmptyHomeAndLeavesThePrefixAlone) {
    Installed in;
    const auto before = tree(in.root.path());
    const appdata::Folders f = in.resolve();
    ASSERT_TRUE(f.perUser);
    EXPECT_EQ(f.files, QDir::toNativeSeparators(in.userData + "/"));
    EXPECT_EQ(f.shipped, QDir::toNativeSeparators(in.share));

    ASSERT_TRUE(appdata::Prepare(f));
    const auto copied = tree(in.userData);
    const QMap<QString, QByteArray> expected{{"Стиль/Стандарт.stl", Style},
                                             {"Справка.htm", Help},
                                             {"Каталог/Каталог.ini", Index},
                                             {"Каталог/VID.dat", Section}};
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(tree(in.root.path()), before);

    // The copies are the user's to change even where the package's are not.
    for (const QString& name : expected.keys())
        EXPECT_TRUE(QFileInfo(in.userData + "/" + name).permissions() & QFileDevice::WriteOwner) << name.toStdString();

    // A second start finds everything in place and changes nothing.
    ASSERT_TRUE(appdata::Prepare(in.resolve()));
    EXPECT_EQ(tree(in.userData), copied);
}

TEST(DataFolder, WhatTheUserHasIsNeverOverwritten) {
    Installed in;
    const QString u = in.userData + "/";
    write(u + "ID.txt", "4711\r\n");
    write(u + "Стиль/Стандарт.stl", "changed by the user");
    write(u + "Стиль/Мой.stl", Style);
    write(u + "Каталог/Каталог.ini", " 0 \r\nМузыка\r\n\"MUS\"\r\n 1 \r\n");
    write(u + "Каталог/MUS.dat", "mine");
    write(u + "Каталог/Options.ini", "Мой.stl\r\n");
    write(u + "Справка.htm", "an older help page");
    auto expected = tree(in.userData);
    expected["Справка.htm"] = Help;  // the product's own page follows the installed version

    ASSERT_TRUE(appdata::Prepare(in.resolve()));
    EXPECT_EQ(tree(in.userData), expected);
}

TEST(DataFolder, EmptiedStyleFolderStaysEmptyAndCutShortCatalogueCopyIsRedone) {
    Installed in;
    const QString u = in.userData + "/";
    QDir().mkpath(u + "Стиль");
    // A first start that ended while copying the catalogue.
    write(u + "Каталог.new/Каталог.ini", Index);

    ASSERT_TRUE(appdata::Prepare(in.resolve()));
    EXPECT_TRUE(QDir(u + "Стиль").isEmpty()) << "the user removed the styles";
    EXPECT_EQ(read(u + "Каталог/VID.dat"), Section);
    EXPECT_FALSE(QFileInfo::exists(u + "Каталог.new"));
}

TEST(DataFolder, ReadOnlyPortableFolderMovesToTheUserDataFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root from writing";
    QTemporaryDir root, home;
    const QString app = root.path() + "/Katalog_orvex/";
    write(app + "ID.txt", "777\r\n");
    write(app + "Стиль/Стандарт.stl", Style);
    write(app + "Справка.htm", Help);
    write(app + "Каталог/Каталог.ini", Index);
    QFile(app).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString userData = home.path() + "/katalog-orvex";

    const appdata::Folders f = appdata::Resolve(app, userData);
    EXPECT_TRUE(f.perUser);
    ASSERT_TRUE(appdata::Prepare(f));
    // The partner ID of whoever passed the copy on comes along.
    EXPECT_EQ(read(userData + "/ID.txt"), "777\r\n");
    EXPECT_EQ(read(userData + "/Каталог/Каталог.ini"), Index);
    QFile(app).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Sets an environment variable for one test and puts back what was there.
class EnvVar {
public:
    EnvVar(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), saved_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvVar() {
        if (had_) qputenv(name_, saved_); else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

TEST(DataFolder, InstalledCopyOpensPriceListsFromTheDownloadFolder) {
    Installed in;
    QTemporaryDir config;
    const QString downloads = in.home.path() + "/Загрузки";
    QDir().mkpath(downloads);
    write(config.path() + "/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + downloads.toUtf8() + "\"\n");
    EnvVar xdg("XDG_CONFIG_HOME", config.path().toUtf8());

    const appdata::Place installed = appdata::Settle(in.bin, in.userData);
    EXPECT_EQ(installed.files, in.userData + "/");
    EXPECT_EQ(installed.openFolder, downloads + "/");
    EXPECT_TRUE(installed.notCreated.isEmpty());

    // A portable copy keeps starting in its own folder.
    QTemporaryDir root;
    const QString app = root.path() + "/Katalog_orvex/";
    write(app + "Стиль/Стандарт.stl", Style);
    const appdata::Place portable = appdata::Settle(app, in.userData);
    EXPECT_EQ(portable.files, app);
    EXPECT_EQ(portable.openFolder, app);
}

TEST(DataFolder, DataFolderThatCannotBeCreatedLeavesTheShippedFilesInUse) {
    // A file where the data folder's parent should be stops even root.
    Installed in;
    write(in.home.path() + "/.local", "not a folder");
    const appdata::Place place = appdata::Settle(in.bin, in.userData);
    EXPECT_EQ(place.notCreated, in.userData);
    EXPECT_EQ(place.files, in.share);
    EXPECT_EQ(read(place.files + "Стиль/Стандарт.stl"), Style);
    EXPECT_EQ(read(place.files + "Каталог/Каталог.ini"), Index);
    EXPECT_EQ(read(place.files + "Справка.htm"), Help);
    EXPECT_EQ(appdata::NotCreatedMessage(place.notCreated),
              "Папку ''" + in.userData + "'' создать не возможно.");
}

TEST(DataFolder, BothProgramsUseTheProductFolderOfTheUsersDataLocation) {
    QTemporaryDir xdg;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    EXPECT_EQ(appdata::UserDataFolder(), xdg.path() + "/katalog-orvex");
    if (saved.isEmpty()) qunsetenv("XDG_DATA_HOME"); else qputenv("XDG_DATA_HOME", saved);
}

}  // namespace
