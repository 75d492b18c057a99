#pragma once
// Fixed facts of the product: the shop it belongs to and who makes it.

#include <QString>

namespace product {
// The shop's web server. Goods addresses in its price list point here, the
// price list itself lies at ShopHost + "/yml.xml".
inline const QString ShopHost = QStringLiteral("http://shop.orvex.example");
inline const QString PriceListUrl = ShopHost + QStringLiteral("/yml.xml");
inline const QString PartnerJoinUrl = ShopHost + QStringLiteral("/partner/join.php?");
}  // namespace product
