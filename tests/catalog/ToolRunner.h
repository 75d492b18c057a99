#pragma once
// Runs the maintainer tool as a program, as the switch tests need it: with
// extra environment, as another user, its output to a file.

#include "tests/catalog/CatalogFixtures.h"
#include "viewer/catalog/CatalogueCommit.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

struct ToolRun {
    int code = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

struct Options {
    QStringList env;            // NAME=value pairs added to the environment
    bool asNobody = false;      // as root: run as the user nobody
    QString stdoutFile;         // stdout goes to this file
};

inline Options withEnv(const QString& pair) {
    Options o;
    o.env << pair;
    return o;
}

inline void prepare(QProcess& p, const QStringList& args, const Options& o) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : o.env) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    p.setProcessEnvironment(env);
    if (!o.stdoutFile.isEmpty()) p.setStandardOutputFile(o.stdoutFile);
    if (o.asNobody)
        p.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", KATALOG_TOOL} + args);
    else
        p.start(QStringLiteral(KATALOG_TOOL), args);
}

inline ToolRun tool(const QStringList& args, const Options& o = {}) {
    QProcess p;
    prepare(p, args, o);
    ToolRun r;
    if (!p.waitForFinished(60000)) return r;
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.code = r.crashed ? -1 : p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline QMap<QString, QByteArray> catalogueFiles(const QString& folder) {
    auto files = snapshot(folder);
    for (const QString& name : files.keys())
        if (name.startsWith("~import-") || name == catalogue::LockFileName) files.remove(name);
    return files;
}

// A folder holding a copy of the files of another.
inline void restore(const QString& folder, const QMap<QString, QByteArray>& files) {
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (auto it = files.begin(); it != files.end(); ++it) writeAll(folder + it.key(), it.value());
}
