#include "viewer/catalog/import/AnalizBD.h"

#include "viewer/catalog/CatalogIndex.h"
#include "viewer/catalog/CatalogueCommit.h"
#include "viewer/catalog/import/CatalogueWriter.h"
#include "viewer/catalog/import/ImportMessages.h"
#include "viewer/catalog/import/LineReader.h"
#include "viewer/pages/PageSkeleton.h"
#include "viewer/catalog/import/PriceListParser.h"

#include <vector>

using namespace priceimport;

bool AnalizBD(ViewerState& state, ViewerUi& ui, const QString& path) {
    ui.WriteProgress(pages::MessagePage(state, pages::LiteralObrabotka));
    ui.ActivePanel(0);
    ui.DoEvents();

    auto fail = [&](const QString& message) {
        ui.Message(message, ViewerUi::Icon::Critical);
        ui.ShowRazdel();
        return false;
    };
    std::vector<Kategoriya> kategorii;
    bool stored = false;
    qint64 replaced = 0;  // damaged UTF-8 sequences read as "?"
    {
        LineReader reader;
        switch (reader.open(path)) {
        case LineReader::Opened::NotFound:
            return fail(fileMessage(path, kNotFound));
        case LineReader::Opened::Failed:
            return fail(fileMessage(path, kCannotOpen));
        case LineReader::Opened::Ok:
            break;
        }
        stored = PriceListParser(kategorii).run(reader);
        // Only a whole price list replaces the catalogue: one that could not be
        // read to its end, or that ends before its closing tag (a download cut
        // short), would replace it with a part.
        if (reader.failed()) return fail(fileMessage(path, kReadError));
        if (stored && !reader.complete()) return fail(fileMessage(path, kIncomplete));
        replaced = reader.replaced();
    }
    if (!stored) return fail(kNoGoods);

    QString pendingFault;
    Written written = writeCatalogue(state.PathKatalog, kategorii, ui, pendingFault);
    kategorii.clear();

    state.KolRazdelov = -1;
    state.KolDiskov = 0;
    bool readable = true;
    if (written == Written::Pending) {
        // Past the commit point: one more try now, which a passing fault
        // lets through; otherwise the next opening completes the switch.
        const catalogue::Recovery again = catalogue::Recover(state.PathKatalog);
        if (again.whole && !again.fault) {
            written = Written::Replaced;
        } else {
            ui.Message(pendingFault + QLatin1Char('\n') + catalogue::CompletedLaterMessage, ViewerUi::Icon::Critical);
            readable = again.whole;  // a half-switched folder is not shown
        }
    }
    if (readable) ReadIndex(state);
    if (written == Written::Replaced && replaced > 0)
        ui.Message(replacedMessage(path, replaced), ViewerUi::Icon::Information);
    ui.ShowRazdel();
    return written == Written::Replaced;
}
