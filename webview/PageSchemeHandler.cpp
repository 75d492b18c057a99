#include "webview/PageSchemeHandler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

const QByteArray& PageSchemeHandler::schemeName() {
    static const QByteArray name = QByteArrayLiteral("katalog");
    return name;
}

void PageSchemeHandler::registerScheme() {
    if (QWebEngineUrlScheme::schemeByName(schemeName()).name() == schemeName()) return;
    QWebEngineUrlScheme scheme(schemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // No flags: as a "local" scheme its pages could not lead on to the web (the
    // redirect page of a new tab refreshes to the shop's address).
    QWebEngineUrlScheme::registerScheme(scheme);
}

PageSchemeHandler* PageSchemeHandler::instance() {
    static PageSchemeHandler* handler = [] {
        auto* profile = QWebEngineProfile::defaultProfile();
        auto* h = new PageSchemeHandler(profile);
        profile->installUrlSchemeHandler(schemeName(), h);
        return h;
    }();
    return handler;
}

QUrl PageSchemeHandler::publish(quint64 owner, const QByteArray& bytes) {
    Document& doc = documents_[owner];
    doc.serial = nextSerial_++;
    doc.bytes = bytes;
    return QUrl(QString::fromLatin1("%1:page/%2/%3").arg(QString::fromLatin1(schemeName())).arg(owner).arg(doc.serial));
}

void PageSchemeHandler::release(quint64 owner) { documents_.remove(owner); }

void PageSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    // Path "page/<owner>/<serial>". Only the latest document of a view is kept:
    // an older address (history, reload of a replaced page) gets an empty page.
    const QStringList parts = job->requestUrl().path().split(QLatin1Char('/'));
    QByteArray bytes;
    if (parts.size() == 3 && parts[0] == QLatin1String("page")) {
        const auto it = documents_.constFind(parts[1].toULongLong());
        if (it != documents_.constEnd() && it->serial == parts[2].toULongLong()) bytes = it->bytes;
        else bytes = QByteArrayLiteral("<html><body></body></html>");
    } else {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* buffer = new QBuffer(job);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("text/html;charset=windows-1251"), buffer);
}
