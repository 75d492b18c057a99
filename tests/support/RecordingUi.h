#pragma once
// A stand-in for the viewer's window: records everything the engine shows.

#include "viewer/core/ViewerUi.h"

#include <QString>
#include <QStringList>

class RecordingUi : public ViewerUi {
public:
    QStringList pages;      // every page written, in order
    QStringList events;     // "write", "active 0", "events", "message: ...", "razdel", ...
    QStringList messages;   // message texts
    QList<Icon> icons;
    int foundShowEnabled = -1;  // -1 never set, else 0 / 1

    void WriteBrowser(const QString& html) override {
        pages << html;
        events << QStringLiteral("write");
    }
    void ActivePanel(int index) override { events << QStringLiteral("active %1").arg(index); }
    void DoEvents() override { events << QStringLiteral("events"); }
    void Message(const QString& text, Icon icon) override {
        messages << text;
        icons << icon;
        events << QStringLiteral("message: ") + text;
    }
    void ShowRazdel() override { events << QStringLiteral("razdel"); }
    void ShowTovary() override { events << QStringLiteral("tovary"); }
    void ShowFound() override { events << QStringLiteral("found"); }
    void EnableFoundShow(bool enabled) override {
        foundShowEnabled = enabled ? 1 : 0;
        events << QStringLiteral("foundshow %1").arg(enabled ? 1 : 0);
    }
};
