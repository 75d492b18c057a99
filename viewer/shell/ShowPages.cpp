// Showing the catalogue pages in the catalogue tab.

#include "webview/BrowserView.h"
#include "viewer/pages/PageBuilders.h"
#include "viewer/tabs/TabSet.h"
#include "viewer/shell/frmForma.h"

void frmForma::ShowRazdel() {
    state_.ShownPage = PageRazdel;
    state_.TekRazdel = -1;
    MainBrowser.WriteBrowser(pages::RazdelPage(state_));
    // Every showing of the section list retries the advertisement page.
    NavigateStrip0(tabs_->ReklamaURL);
}

void frmForma::ShowTovary() {
    state_.ShownPage = PageTovary;
    MainBrowser.WriteBrowser(pages::TovaryPage(state_));
}

void frmForma::ShowFound() {
    state_.ShownPage = PageFound;
    MainBrowser.WriteBrowser(pages::FoundPage(state_));
    ActivePanel(0);
}

void frmForma::Partner() { MainBrowser.WriteBrowser(pages::PartnerPage()); }

void frmForma::ReShow() {
    switch (state_.ShownPage) {
    case PageTovary: ShowTovary(); break;
    case PageRazdel: ShowRazdel(); break;
    case PageFound: ShowFound(); break;
    default: break;
    }
}
