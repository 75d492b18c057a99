#pragma once
// Fixed facts of the product, shared by the viewer and the style editor: the
// shop it belongs to, the names of its files and folders, its window titles.
// Each is spelled here once.

#include <QString>

namespace product {

// The shop's web server. Goods addresses in its price list point here, the
// price list itself lies at ShopHost + "/yml.xml".
inline const QString ShopHost = QStringLiteral("http://shop.orvex.example");
inline const QString PriceListUrl = ShopHost + QStringLiteral("/yml.xml");
inline const QString PartnerJoinUrl = ShopHost + QStringLiteral("/partner/join.php?");

// Every shop address the viewer opens ends with this and the partner ID.
inline const QString RefIdPrefix = QStringLiteral("&ref_id=");
inline constexpr qint32 DefaultPartnerID = 2632;

// The viewer's window title, also the title of its messages.
inline const QString ViewerTitle = QStringLiteral("Diskaria");
// The editor's window title when no style file is open, also the title of its messages.
inline const QString EditorTitle = QStringLiteral("Стиль");

// Beside the programs (or in the user's data folder).
inline const QString StyleFolder = QStringLiteral("Стиль");
inline const QString CatalogueFolder = QStringLiteral("Каталог");
inline const QString PartnerIdFile = QStringLiteral("ID.txt");
inline const QString HelpFile = QStringLiteral("Справка.htm");
// Inside the catalogue folder.
inline const QString IndexFile = QStringLiteral("Каталог.ini");
inline const QString OptionsFile = QStringLiteral("Options.ini");
// The style in use when none has been chosen.
inline const QString DefaultStyleName = QStringLiteral("Стандарт.stl");

}  // namespace product
