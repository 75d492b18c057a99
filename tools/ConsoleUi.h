#pragma once
// The viewer's window, as the maintainer tool stands in for it on a terminal:
// pages go nowhere, messages go to stderr unless the command wants silence.

#include "viewer/core/ViewerUi.h"

#include <cstdio>

namespace tool {

class ConsoleUi : public ViewerUi {
public:
    explicit ConsoleUi(bool quiet = false) : quiet_(quiet) {}

    bool failed = false;  // a critical message was shown

    void WriteBrowser(const QString&) override {}
    void ActivePanel(int) override {}
    void DoEvents() override {}
    void Message(const QString& text, Icon icon) override {
        if (icon == Icon::Critical) failed = true;
        if (!quiet_) std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    void ShowRazdel() override {}
    void ShowTovary() override {}
    void ShowFound() override {}
    void EnableFoundShow(bool) override {}

private:
    bool quiet_;
};

}  // namespace tool
