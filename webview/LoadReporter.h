#pragma once
// For advertisement strips: after a successful load, reports the page's
// address and the addresses of the resources it actually received (failed
// fetches are not), each once, in canonical form.

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

class QWebEnginePage;

class LoadReporter : public QObject {
    Q_OBJECT
public:
    LoadReporter(QWebEnginePage* page, QObject* parent);

    void setActive(bool on);
    bool active() const { return active_; }

    // A load of the page began: what was reported belongs to the old page.
    void pageStarted();
    // The page at `url` has loaded: it and its resources are reported now, and
    // resources that arrive later once more after a while.
    void pageLoaded(const QUrl& url);

Q_SIGNALS:
    void reported(const QString& address);

private:
    void reportResources(quint64 serial);

    QWebEnginePage* page_;
    bool active_ = false;
    quint64 serial_ = 0;
    QSet<QString> reported_;
};
