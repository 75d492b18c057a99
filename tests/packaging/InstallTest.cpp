// The Debian package as a user gets it: built from this build, unpacked into a
// scratch root, the installed viewer started offscreen with an empty home.
// The test watches the running program from outside, through the browser
// engine's remote debugging port (a facility of Qt WebEngine, switched on by
// an environment variable), so the program needs no hook of its own.

#include "Version.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace {

// Result of one child process: `code` stays -1 when the process did not finish in time or did not
// exit normally, and `output` holds its standard output and error together.
struct Outcome {
    int code = -1;
    QString output;
};

// Runs a program to its end and returns its exit code and merged output. Callers put the output
// into failure messages, so a failing tool explains itself in the test log.
Outcome run(const QString& program, const QStringList& args, const QString& workDir = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    p.start(program, args);
    Outcome r;
    // Ten minutes, enough for CPack to build a package. When the wait runs out, the result keeps
    // code -1 and empty output.
    if (!p.waitForFinished(600000)) return r;
    // A crash counts as -1, so a tool that crashed is never taken for one that returned 0.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// A file that cannot be opened reads as the marker "<missing>". It then differs from an existing
// empty file and shows by name in a failed comparison.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry under a folder with what could tell a write: size, time, mode.
QStringList snapshot(const QString& folder) {
    // Entries are collected recursively, hidden and system entries included. The result is sorted
    // so that two snapshots of the same tree compare equal as lists, whatever order the iterator
    // walks in.
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo i = it.fileInfo();
        // A folder's size is written as 0, so only its name, time and mode are compared.
        // Permissions are written in hexadecimal.
        entries << QStringLiteral("%1 %2 %3 %4")
                       .arg(i.filePath())
                       .arg(i.isDir() ? 0 : i.size())
                       .arg(i.lastModified().toMSecsSinceEpoch())
                       .arg(int(i.permissions()), 0, 16);
    }
    entries.sort();
    return entries;
}

// The section names of a catalogue index: the line after the upper index, then
// every third line.
QStringList sectionNames(const QString& index) {
    auto decode = QStringDecoder("windows-1251");
    const QStringList lines = QString(decode(read(index))).split(QStringLiteral("\r\n"));
    QStringList names;
    for (qsizetype i = 1; i + 2 < lines.size(); i += 3) names << lines[i];
    return names;
}

// Port 0 lets the system choose a free local port. The server closes when the function returns, so
// the port is free again for the viewer to listen on. If listening fails, serverPort() gives 0.
quint16 freePort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Sends one plain HTTP GET to the local port and returns only the body after the first blank line.
// The result is empty when no connection is made within a second or the reply has no end of
// headers.
QByteArray httpGet(quint16 port, const QByteArray& path) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(1000)) return {};
    // "Connection: close" makes the server close after its reply, so the read loop below ends soon
    // after the last byte.
    s.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nConnection: close\r\n\r\n");
    // Reads until three seconds pass without new data or the connection ends; the bytes stay in
    // the socket for readAll.
    while (s.waitForReadyRead(3000)) {
    }
    const QByteArray reply = s.readAll();
    const qsizetype body = reply.indexOf("\r\n\r\n");
    return body < 0 ? QByteArray() : reply.mid(body + 4);
}

// A minimal WebSocket client for the DevTools protocol: text frames, one
// command at a time, replies matched by id.
class DevTools {
public:
    // Performs the WebSocket opening handshake on the DevTools URL. Success means only that the
    // status line is 101; the accept header is not checked. Bytes that arrive after the headers
    // are kept in buffer_ as the start of the first frame.
    bool connect(const QUrl& url) {
        socket_.connectToHost(url.host(), quint16(url.port()));
        if (!socket_.waitForConnected(3000)) return false;
        socket_.write("GET " + url.path().toUtf8() + " HTTP/1.1\r\nHost: " + url.authority().toUtf8() +
                      "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                      "Sec-WebSocket-Version: 13\r\n\r\n");
        // Each read waits at most three seconds; a silent server makes the handshake fail.
        while (!buffer_.contains("\r\n\r\n")) {
            if (!socket_.waitForReadyRead(3000)) return false;
            buffer_ += socket_.readAll();
        }
        const bool upgraded = buffer_.startsWith("HTTP/1.1 101");
        buffer_.remove(0, buffer_.indexOf("\r\n\r\n") + 4);
        return upgraded;
    }

    // Sends one command with the next id, starting at 1, and skips every incoming message whose id
    // differs, such as events. It returns the reply's "result", or an empty object when the
    // connection fails or the reply holds no result.
    QJsonObject call(const QString& method, const QJsonObject& params = {}) {
        const int id = ++lastId_;
        send(QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}}).toJson(QJsonDocument::Compact));
        for (;;) {
            const QByteArray message = receive();
            if (message.isNull()) return {};
            const QJsonObject reply = QJsonDocument::fromJson(message).object();
            if (reply.value("id").toInt() == id) return reply.value("result").toObject();
        }
    }

private:
    // Builds one final text frame (0x81). Client frames carry the mask bit 0x80 and a four-byte
    // mask. Lengths below 126 fit in seven bits; otherwise the marker 126 is followed by a 16-bit
    // big-endian length. A 300-byte payload gives 0xFE, 0x01, 0x2C.
    void send(const QByteArray& payload) {
        QByteArray frame("\x81", 1);
        if (payload.size() < 126) {
            frame += char(0x80 | payload.size());
        } else {
            frame += char(0x80 | 126);
            frame += char(payload.size() >> 8);
            frame += char(payload.size() & 0xff);
        }
        // Each payload byte is XORed with mask[i % 4], from a fresh random key per frame.
        const quint32 key = QRandomGenerator::global()->generate();
        const char mask[4] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
        frame.append(mask, 4);
        for (qsizetype i = 0; i < payload.size(); ++i) frame += char(payload[i] ^ mask[i % 4]);
        socket_.write(frame);
        socket_.flush();
    }

    // Blocks until the buffer holds at least n bytes; it fails when ten seconds pass with no data.
    bool need(qsizetype n) {
        while (buffer_.size() < n) {
            if (!socket_.waitForReadyRead(10000)) return false;
            buffer_ += socket_.readAll();
        }
        return true;
    }

    // Reads one message from unmasked server frames and joins fragments until a frame with FIN
    // set. Lengths 126 and 127 mean a 16-bit or 64-bit big-endian length follows. Second byte 0x7E
    // with next bytes 0x01 0x00 gives length 256 and a header of 4. On timeout it returns a null
    // array, which call() treats as failure.
    QByteArray receive() {
        QByteArray message;
        for (;;) {
            if (!need(2)) return {};
            const bool fin = buffer_[0] & 0x80;
            quint64 length = quint8(buffer_[1]) & 0x7f;
            qsizetype header = 2;
            if (length == 126 || length == 127) {
                const int bytes = length == 126 ? 2 : 8;
                if (!need(2 + bytes)) return {};
                length = 0;
                for (int i = 0; i < bytes; ++i) length = (length << 8) | quint8(buffer_[2 + i]);
                header += bytes;
            }
            if (!need(header + qsizetype(length))) return {};
            message += buffer_.mid(header, qsizetype(length));
            // Only the consumed frame is removed; bytes of a following frame stay for the next
            // loop.
            buffer_.remove(0, header + qsizetype(length));
            if (fin) return message;
        }
    }

    // Connection to one DevTools target, used only by the one DevTools object.
    QTcpSocket socket_;
    // Received bytes not yet parsed into frames, including any left over after the handshake.
    QByteArray buffer_;
    // Id of the last command sent; replies are matched against it.
    int lastId_ = 0;
};

// The HTML of every page the program shows.
QStringList pagesOf(quint16 port) {
    // Lists the debugging targets through "/json" and opens one WebSocket per target of type
    // "page". The root node id from DOM.getDocument feeds DOM.getOuterHTML. Targets that refuse a
    // connection are skipped. Before the viewer opens the port, the list is empty.
    QStringList pages;
    const QJsonArray targets = QJsonDocument::fromJson(httpGet(port, "/json")).array();
    for (const QJsonValue& t : targets) {
        const QJsonObject target = t.toObject();
        if (target.value("type").toString() != QLatin1String("page")) continue;
        DevTools devtools;
        if (!devtools.connect(QUrl(target.value("webSocketDebuggerUrl").toString()))) continue;
        const int root = devtools.call("DOM.getDocument").value("root").toObject().value("nodeId").toInt();
        pages << devtools.call("DOM.getOuterHTML", QJsonObject{{"nodeId", root}}).value("outerHTML").toString();
    }
    return pages;
}

TEST(InstalledPackage, FirstStartWithAnEmptyHomeShowsTheDemoCatalogueAndWritesNothingUnderThePrefix) {
    const QString cpack = QStandardPaths::findExecutable("cpack");
    const QString dpkgDeb = QStandardPaths::findExecutable("dpkg-deb");
    if (cpack.isEmpty() || dpkgDeb.isEmpty() || QStandardPaths::findExecutable("dpkg-shlibdeps").isEmpty())
        GTEST_SKIP() << "building and unpacking the package needs cpack, dpkg-deb and dpkg-shlibdeps (dpkg-dev)";

    QTemporaryDir scratch;
    const QString packages = scratch.path() + "/packages";
    // Builds the Debian package with CPack from the build tree's configuration into a fresh
    // folder.
    const Outcome built = run(cpack, {"-G", "DEB", "-B", packages, "--config", KATALOG_BINARY_DIR "/CPackConfig.cmake"},
                          KATALOG_BINARY_DIR);
    ASSERT_EQ(built.code, 0) << built.output.toStdString();
    const QStringList debs = QDir(packages).entryList({"*.deb"}, QDir::Files);
    // Exactly one .deb is expected; more or none would leave it unclear which one to test.
    ASSERT_EQ(debs.size(), 1) << built.output.toStdString();
    const QString deb = packages + "/" + debs[0];

    // What the programs need at run time besides the libraries they link.
    const QString depends = run(dpkgDeb, {"-f", deb, "Depends"}).output;
    // Packages the programs use at run time without linking them, besides the Qt libraries, must
    // appear in the Depends field.
    for (const char* package : {"libqt6webenginecore6-bin", "qt6-translations-l10n", "libqt6webenginewidgets6",
                                "libqt6widgets6"})
        EXPECT_TRUE(depends.contains(QLatin1String(package))) << package << " missing in " << depends.toStdString();

    const QString root = scratch.path() + "/root";
    // "dpkg-deb -x" only unpacks the files into the scratch root; no maintainer script runs.
    ASSERT_EQ(run(dpkgDeb, {"-x", deb, root}).code, 0);
    const QString share = root + "/usr/share/katalog-orvex/";
    // Section names come from the shipped catalogue. More than three are required, so that finding
    // all of them on one page identifies the section list.
    const QStringList sections = sectionNames(share + "Каталог/Каталог.ini");
    ASSERT_GT(sections.size(), 3);
    for (const char* path : {"/usr/bin/katalog-orvex", "/usr/bin/veltra", "/usr/share/katalog-orvex/Стиль/Стандарт.stl",
                             "/usr/share/katalog-orvex/Справка.htm", "/usr/share/katalog-orvex/demo/yml.xml",
                             "/usr/share/applications/example.orvex.katalog.desktop",
                             "/usr/share/metainfo/example.orvex.veltra.metainfo.xml",
                             "/usr/share/icons/hicolor/48x48/apps/example.orvex.katalog.png",
                             "/usr/share/icons/hicolor/scalable/apps/example.orvex.veltra.svg"})
        EXPECT_TRUE(QFileInfo::exists(root + QString::fromUtf8(path))) << path;
    // Taken before the viewer starts, to show afterwards that running it changed nothing under the
    // unpacked prefix.
    const QStringList before = snapshot(root);

    const QString home = scratch.path() + "/home";
    QDir().mkpath(home);
    const quint16 port = freePort();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the XDG variables removed, data and configuration locations fall back to paths under
    // HOME, which is where the copies are checked below.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_DIRS"}) env.remove(name);
    env.insert("HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // As in the window tests: no GPU offscreen, and a sandbox a container may not allow.
    env.insert("QTWEBENGINE_CHROMIUM_FLAGS", env.value("QTWEBENGINE_CHROMIUM_FLAGS") + " --no-sandbox --disable-gpu");
    // Makes WebEngine serve DevTools on the chosen loopback port, which pagesOf reads.
    env.insert("QTWEBENGINE_REMOTE_DEBUGGING", QStringLiteral("127.0.0.1:%1").arg(port));
    QProcess viewer;
    viewer.setProcessEnvironment(env);
    viewer.setWorkingDirectory(home);
    viewer.setProcessChannelMode(QProcess::MergedChannels);
    viewer.start(root + "/usr/bin/katalog-orvex", {});
    ASSERT_TRUE(viewer.waitForStarted());

    // The first page: the section list with every section of the demo catalogue.
    QString firstPage;
    QElapsedTimer timer;
    timer.start();
    // Polls for at most 90 seconds, stopping early if the viewer exits, and sleeps 300 ms between
    // rounds.
    while (firstPage.isEmpty() && timer.elapsed() < 90000 && viewer.state() == QProcess::Running) {
        for (const QString& page : pagesOf(port)) {
            // A page counts as the first page only when it contains every section name of the demo
            // catalogue.
            if (std::all_of(sections.begin(), sections.end(), [&](const QString& s) { return page.contains(s); }))
                firstPage = page;
        }
        if (firstPage.isEmpty()) QThread::msleep(300);
    }
    // Stopped politely first, then killed if it is still running after ten seconds.
    viewer.terminate();
    if (!viewer.waitForFinished(10000)) {
        viewer.kill();
        viewer.waitForFinished(5000);
    }
    // The viewer's merged output is printed to explain a page that never appeared.
    EXPECT_FALSE(firstPage.isEmpty()) << "no page lists the sections " << sections.join(", ").toStdString() << "\n"
                                      << viewer.readAll().toStdString();
    EXPECT_TRUE(firstPage.contains(QStringLiteral("Список разделов"))) << firstPage.toStdString();

    // The user's data folder holds the copies; the prefix is as unpacked.
    const QString data = home + "/.local/share/katalog-orvex/";
    // The first start copies the catalogue, the style and the help page into the user's data
    // folder. A missing copy reads as "<missing>" and fails here.
    EXPECT_EQ(read(data + "Каталог/Каталог.ini"), read(share + "Каталог/Каталог.ini"));
    EXPECT_EQ(read(data + "Стиль/Стандарт.stl"), read(share + "Стиль/Стандарт.stl"));
    EXPECT_EQ(read(data + "Справка.htm"), read(share + "Справка.htm"));
    // Nothing under the unpacked root was added, removed, resized, touched or given another mode.
    EXPECT_EQ(snapshot(root), before);
}

TEST(PortableArchive, HoldsTheApplicationFolderAsTheBuildMakesIt) {
    const QString cpack = QStandardPaths::findExecutable("cpack");
    const QString tar = QStandardPaths::findExecutable("tar");
    if (cpack.isEmpty() || tar.isEmpty()) GTEST_SKIP() << "needs cpack and tar";
    QTemporaryDir scratch;
    // The same CPack configuration, with the TGZ generator.
    const Outcome built = run(cpack, {"-G", "TGZ", "-B", scratch.path(), "--config", KATALOG_BINARY_DIR "/CPackConfig.cmake"},
                              KATALOG_BINARY_DIR);
    ASSERT_EQ(built.code, 0) << built.output.toStdString();
    const QStringList archives = QDir(scratch.path()).entryList({"*.tar.gz"}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    const QString folder = scratch.path() + "/unpacked";
    QDir().mkpath(folder);
    ASSERT_EQ(run(tar, {"-xzf", scratch.path() + "/" + archives[0], "-C", folder}).code, 0);

    // One folder: the programs beside the style folder, the demo catalogue and
    // the help page, nothing else (no files of a run of the build).
    const QStringList top = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The archive unpacks into a single top-level folder.
    ASSERT_EQ(top.size(), 1) << top.join(", ").toStdString();
    const QString app = folder + "/" + top[0] + "/";
    // Entries are sorted by name and compared exactly, so any extra file fails.
    EXPECT_EQ(QDir(app).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"Katalog_orvex", "Veltra", "Каталог", "Справка.htm", "Стиль"}));
    EXPECT_TRUE(QFileInfo(app + "Katalog_orvex").isExecutable());
    EXPECT_EQ(QDir(app + "Стиль").entryList(QDir::Files), QStringList({"Стандарт.stl"}));
    const QString demo = KATALOG_BINARY_DIR "/packaging/demo/Каталог/";
    // The catalogue folder holds the same file names as the demo catalogue the build prepares.
    EXPECT_EQ(QDir(app + "Каталог").entryList(QDir::Files), QDir(demo).entryList(QDir::Files));
    EXPECT_EQ(read(app + "Каталог/Каталог.ini"), read(demo + "Каталог.ini"));
}

// The Debian package of this build, made by CPack into `folder`; empty when it
// could not be built (the failure is recorded).
QString buildDeb(const QString& folder) {
    // On a failed build or not exactly one .deb, ADD_FAILURE records a non-fatal failure with
    // CPack's output. The empty path then stops the caller at its ASSERT.
    const Outcome built = run(QStandardPaths::findExecutable("cpack"),
                              {"-G", "DEB", "-B", folder, "--config", KATALOG_BINARY_DIR "/CPackConfig.cmake"},
                              KATALOG_BINARY_DIR);
    const QStringList debs = QDir(folder).entryList({"*.deb"}, QDir::Files);
    if (built.code != 0 || debs.size() != 1) {
        ADD_FAILURE() << built.output.toStdString();
        return {};
    }
    return folder + "/" + debs[0];
}

// True only when all three tools needed to build and unpack a .deb are on PATH.
bool canBuildDeb() {
    for (const char* tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
    return true;
}

TEST(DebianPackage, NamesEachDependencyOnceAndShipsChangelogCopyrightAndManualPages) {
    if (!canBuildDeb()) GTEST_SKIP() << "needs cpack, dpkg-deb and dpkg-shlibdeps (dpkg-dev)";
    QTemporaryDir scratch;
    const QString deb = buildDeb(scratch.path());
    ASSERT_FALSE(deb.isEmpty());

    QStringList names;
    // Each comma-separated dependency is cut to its first word, so "libqt6widgets6 (>= 6.4)"
    // counts as "libqt6widgets6".
    for (const QString& dependency : run("dpkg-deb", {"-f", deb, "Depends"}).output.trimmed().split(','))
        names << dependency.trimmed().section(' ', 0, 0);
    // The set is as large as the list only when no package name repeats.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("libqt6webenginecore6-bin")) << names.join(", ").toStdString();

    const QString root = scratch.path() + "/root";
    ASSERT_EQ(run("dpkg-deb", {"-x", deb, root}).code, 0);
    const QString doc = root + "/usr/share/doc/katalog-orvex/";
    const QString copyright = QString::fromUtf8(read(doc + "copyright"));
    EXPECT_TRUE(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    EXPECT_TRUE(copyright.contains(QRegularExpression("\\nCopyright: \\d{4} Orvex"))) << copyright.toStdString();

    // Compressed as Debian wants: gzip's best compression (extra flags 2),
    // neither the file's name nor its time in the header, so builds agree.
    struct Compressed {
        const char* path;
        const char* opening;
    };
    for (const Compressed& file :
         {Compressed{"usr/share/doc/katalog-orvex/changelog.gz", "katalog-orvex (" KATALOG_VERSION ") "},
          Compressed{"usr/share/man/man1/katalog-orvex.1.gz", ".TH KATALOG\\-ORVEX 1 "},
          Compressed{"usr/share/man/man1/veltra.1.gz", ".TH VELTRA 1 "},
          Compressed{"usr/share/man/ru/man1/katalog-orvex.1.gz", ".TH KATALOG\\-ORVEX 1 \"Декабрь"},
          Compressed{"usr/share/man/ru/man1/veltra.1.gz", ".TH VELTRA 1 \"Декабрь"}}) {
        const QByteArray gz = read(root + "/" + file.path);
        // More than ten bytes, so that the fixed gzip header read below is present.
        ASSERT_GT(gz.size(), 10) << file.path;
        // Gzip magic bytes followed by method 8, deflate.
        EXPECT_EQ(gz.left(3), QByteArray("\x1f\x8b\x08")) << file.path;
        // Bit 0x08 of the flag byte means an original file name follows the header.
        EXPECT_EQ(gz[3] & 0x08, 0) << file.path << ": a file name in the header";
        // Bytes 4 to 7 hold the modification time; all zero means none is stored.
        EXPECT_EQ(gz.mid(4, 4), QByteArray(4, '\0')) << file.path << ": a time in the header";
        // Extra-flags value 2 marks maximum compression.
        EXPECT_EQ(gz[8], 2) << file.path << ": not gzip -9";
        const QString text = run("gzip", {"-dc", root + "/" + file.path}).output;
        EXPECT_TRUE(text.contains(QString::fromUtf8(file.opening))) << file.path << "\n" << text.toStdString();
        // Manual pages must also name the program and version in their header line.
        if (QString(file.path).contains("man1")) {
            EXPECT_TRUE(text.contains("\"Katalog Orvex " KATALOG_VERSION "\"")) << file.path;
        }
    }
}

TEST(DebianPackage, ProgramsAreHardenedAndCarryNoFolderOfTheBuild) {
    if (!canBuildDeb() || QStandardPaths::findExecutable("readelf").isEmpty())
        GTEST_SKIP() << "needs cpack, dpkg-deb, dpkg-shlibdeps (dpkg-dev) and readelf (binutils)";
    QTemporaryDir scratch;
    const QString deb = buildDeb(scratch.path());
    ASSERT_FALSE(deb.isEmpty());
    const QString root = scratch.path() + "/root";
    ASSERT_EQ(run("dpkg-deb", {"-x", deb, root}).code, 0);
    for (const char* program : {"/usr/bin/katalog-orvex", "/usr/bin/veltra"}) {
        const QString path = root + program;
        // Full RELRO: a read-only segment after relocation, every symbol bound at start-up.
        EXPECT_TRUE(run("readelf", {"-lW", path}).output.contains("GNU_RELRO")) << program;
        EXPECT_TRUE(run("readelf", {"-dW", path}).output.contains(QRegularExpression("\\(FLAGS\\).*\\bBIND_NOW\\b")))
            << program;
        // No .comment section is left in the binaries.
        EXPECT_FALSE(run("readelf", {"-SW", path}).output.contains(" .comment ")) << program;
        const QByteArray bytes = read(path);
        // Neither the source nor the build folder path appears anywhere in the program bytes.
        for (const QByteArray& folder : {QByteArray(KATALOG_SOURCE_DIR), QByteArray(KATALOG_BINARY_DIR)})
            EXPECT_FALSE(bytes.contains(folder)) << program << " holds " << folder.toStdString();
    }
}

TEST(DebianPackage, LintianFindsNoErrorOrWarning) {
    const QString lintian = QStandardPaths::findExecutable("lintian");
    if (lintian.isEmpty()) GTEST_SKIP() << "lintian is not installed";
    if (!canBuildDeb()) GTEST_SKIP() << "needs cpack, dpkg-deb and dpkg-shlibdeps (dpkg-dev)";
    QTemporaryDir scratch;
    const QString deb = buildDeb(scratch.path());
    ASSERT_FALSE(deb.isEmpty());
    // Information tags are allowed; overrides are listed, so that a stale one shows.
    const Outcome checked = run(lintian, {"--fail-on", "error,warning", "--show-overrides", deb});
    EXPECT_EQ(checked.code, 0) << checked.output.toStdString();
    EXPECT_FALSE(checked.output.contains(QRegularExpression("^[EW]: ", QRegularExpression::MultilineOption)))
        << checked.output.toStdString();
}

}  // namespace
