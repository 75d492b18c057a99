#pragma once
// Serves the pages the program writes itself ("katalog:" addresses). A written
// catalogue page can be several megabytes, far beyond what setHtml or a data URL
// carries, so every written page is handed to the engine through this handler.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    static const QByteArray& schemeName();
    // True for an address of a page the program wrote.
    static bool isOwnPage(const QUrl& url) { return url.scheme().toLatin1() == schemeName(); }

    // Registers the scheme with the engine; must run before the QApplication exists.
    static void registerScheme();

    // The handler installed on the default profile (created on first use).
    static PageSchemeHandler* instance();

    // Keeps `bytes` (already encoded, windows-1251) as the only document of
    // `owner` and returns the address under which it is served.
    QUrl publish(quint64 owner, const QByteArray& bytes);

    // Forgets everything kept for `owner` (its view is gone).
    void release(quint64 owner);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    explicit PageSchemeHandler(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

    struct Document {
        quint64 serial = 0;
        QByteArray bytes;
    };
    QHash<quint64, Document> documents_;
    quint64 nextSerial_ = 1;
};
