/*
 * Builds each catalogue page as one HTML string from the viewer's state: RazdelPage lists the
 * sections, TovaryPage shows one page of the open section's goods, and FoundPage shows one page of
 * the found list. Each page starts with a style head from PageSkeleton and ends with its own
 * closing tags. Navigation uses pseudo-links whose host is a four-letter command followed by an
 * argument, and ParseLinkCommand splits such an address back into those two parts. PageLine and
 * GoodsEntry are shared by the two goods pages, and RedirectPage wraps a real web address in a
 * page that refreshes to it.
 */
#include "viewer/pages/PageBuilders.h"

#include "viewer/pages/PageSkeleton.h"
#include "textfile/TextFile.h"

#include <algorithm>

namespace pages {

namespace {

// The link bar that opens both goods pages; the found-list and reload pieces are appended after
// it, so each of them starts with its own " | " separator.
const QString kLinkLraz = QStringLiteral(
    "<a class='link' href='http://www.lraz'>Список разделов</a> | "
    "<a class='link' href='http://www.webm'>Заработать на этой программе</a>");
const QString kLinkFoun = QStringLiteral(" | <a class='link' href='http://www.foun'>Список найденного</a>");
const QString kLinkLoad = QStringLiteral(" | <a class='link' href='http://www.load'>Обновить каталог</a>");

// "<center>Страницы:" + the pages, the current one as plain text + "</center>";
// empty when everything fits on one page.
QString PageLine(qint64 entries, qint32 current, const QString& command) {
    if (entries <= GoodsPerPage) return {};
    // Example: 120 entries give 3 pages, and with current 2 the line holds a linked " 1", a plain
    // " 2" and a linked " 3", each link's address ending in the command and the page number.
    const qint32 pages = PageCount(entries);
    // A large section has hundreds of pages: the line is built in place.
    const QString link = QStringLiteral("<a class='link' href='http://www.") + command;
    QString line;
    // The reserve estimates one link, one number and the closing tags per page; a wrong guess only
    // costs a reallocation.
    line.reserve(32 + qsizetype(pages) * (link.size() + 16));
    line += QStringLiteral("<center>Страницы:");
    for (qint32 p = 1; p <= pages; ++p) {
        const QString number = QString::number(p);
        if (p != current) {
            line += link;
            line += number;
            line += QLatin1String("'>");
        }
        line += QLatin1Char(' ');  // Spaced(p): p is never negative
        line += number;
        if (p != current) line += QLatin1String("</a>");
    }
    line += QLatin1String("</center>");
    return line;
}

// The entry is the shown number, a link carrying linkArg around the name, " - ", the description,
// beforePrice and the price in italics; name, description and price go in unescaped.
QString GoodsEntry(qint64 number, const QString& command, qint64 linkArg, const Tovar& t, const QString& beforePrice) {
    return Plain(number) + QStringLiteral(") <a class='link' href='http://www.") + command + Plain(linkArg) +
           QStringLiteral("'>") + t.NameTovar + QStringLiteral("</a> - ") + t.Info + beforePrice +
           QStringLiteral("<i>Цена: ") + t.Cena + QStringLiteral("</i><br>");
}

}  // namespace

// Rounds up: 120 entries give (120 + 49) / 50 = 3 pages, 50 give 1, and zero or negative counts
// give 0.
qint32 PageCount(qint64 entries) { return entries <= 0 ? 0 : qint32((entries + GoodsPerPage - 1) / GoodsPerPage); }

QString RazdelPage(const ViewerState& s) {
    QString page = SectionHead(s);
    page += QStringLiteral("<table width='100%'><td><a class='wbm' href='http://www.webm'>Заработать на этой программе.</a>");
    // KolNajdeno stays at -1 while nothing has been found, so the found-list link appears only
    // after a successful search.
    if (s.KolNajdeno >= 0) page += QStringLiteral(" | <a class='wbm' href='http://www.foun'>Список найденного</a>");
    page += QStringLiteral(" | <a class='wbm' href='http://www.load'>Обновить каталог</a></td></table><center><table>");
    if (s.KolDiskov > 0) {
        page += QStringLiteral("<td class='zag'>Список разделов</td></table><table><td>");
        // KolRazdelov is the last index rather than a count, so the loop is inclusive, and the
        // size bound stops a larger count from reading past Razdely; each link carries the
        // zero-based index while the shown number is one higher.
        for (qint32 i = 0; i <= s.KolRazdelov && i < s.Razdely.size(); ++i) {
            const Razdel& r = s.Razdely[i];
            page += QStringLiteral("<a class='link' href='http://www.razd") + Plain(i) + QStringLiteral("'>") +
                    Plain(qint64(i) + 1) + QStringLiteral(") ") + r.Name + QStringLiteral(" (") + Plain(r.Kol) +
                    QStringLiteral(")</a><br>");
        }
    } else {
        // With no discs counted, a single link to load the catalogue replaces the section list.
        page += QStringLiteral("<td><a class='link' href='http://www.ktlg'>Загрузить каталог</a>");
    }
    page += QStringLiteral("</td></table><table><td class='txt'>Общее количество дисков:") + Spaced(s.KolDiskov) +
            QStringLiteral("</td></table></center></body></html>");
    return page;
}

QString TovaryPage(const ViewerState& s) {
    const bool sectionValid = s.TekRazdel >= 0 && s.TekRazdel < s.Razdely.size();
    // A damaged section file may hold fewer goods than the index counts, and a
    // damaged index may count any number up to 2^31: pages and entries go only
    // as far as the goods loaded, so the page line cannot run to millions of
    // links and no entry reads past the end of Tovary.
    const qint64 n = sectionValid ? std::min<qint64>(s.Razdely[s.TekRazdel].Kol, qint64(s.Tovary.size()) - 1) : 0;
    // An out-of-range TekRazdel gives an empty heading and n of 0, so the page shows only the link
    // bar.
    const QString heading = sectionValid ? s.Razdely[s.TekRazdel].Name : QString();

    QString page = GoodsHead(s) + QStringLiteral("<table width='100%'><td class='txt'>") + kLinkLraz;
    if (s.KolNajdeno >= 0) page += kLinkFoun;
    page += kLinkLoad + QStringLiteral("</td></table><table width='100%'><td class='zag'><center>") + heading +
            QStringLiteral("</center></td></table><table width='100%'><td class='txt'>");
    // The same page line is written both above and below the entries.
    const QString line = PageLine(n, s.TekStranica, QStringLiteral("strn"));
    page += line;
    // Without its file a section has no goods to show; the user is told why.
    if (s.SectionFileMissing) page += QStringLiteral("Файл раздела не найден. Обновите каталог.<br>");
    // Tovary is read from index 1, so page p covers entries 50p - 49 to 50p. With n = 100, page 2
    // shows 51 to 100, while page 3 gives first 101 above last 100 and shows no entries.
    const qint64 first = qint64(GoodsPerPage) * s.TekStranica - (GoodsPerPage - 1);
    const qint64 last = std::min<qint64>(n, qint64(GoodsPerPage) * s.TekStranica);
    for (qint64 i = std::max<qint64>(first, 1); i <= last; ++i)
        page += GoodsEntry(i, QStringLiteral("tova"), i, s.Tovary[i], QStringLiteral(" "));
    page += line + QStringLiteral("</font></td></table></body></html>");
    return page;
}

QString FoundPage(const ViewerState& s) {
    // KolNajdeno is the last index of Najdeno and is -1 when the list is empty, so n is the count.
    const qint64 n = qint64(s.KolNajdeno) + 1;
    const qint32 p = s.TekStranicaF;
    QString page = GoodsHead(s) + QStringLiteral("<table width='100%'><td class='txt'>") + kLinkLraz +
                   QStringLiteral(" | <a class='link' href='http://www.load'>Обновить каталог</a> </td></table>"
                                  "<table width='100%'><td class='zag'><center>Список найденного (") +
                   Plain(n) + QStringLiteral(")</center></td></table><table width='100%'><td class='txt'>");
    page += PageLine(n, p, QStringLiteral("strf"));
    // Najdeno is zero-based: with n = 75, page 2 runs i from 50 to min(99, 74, size - 1) = 74,
    // shown as entries 51 to 75 with the zero-based index as the link argument.
    const qint64 first = (qint64(p) - 1) * GoodsPerPage;
    const qint64 last = std::min<qint64>({qint64(p) * GoodsPerPage - 1, n - 1, qint64(s.Najdeno.size()) - 1});
    for (qint64 i = std::max<qint64>(first, 0); i <= last; ++i)
        page += GoodsEntry(i + 1, QStringLiteral("tovf"), i, s.Najdeno[i], QString());
    page += QStringLiteral("</td></table></body></html>");
    return page;
}

// The text is fixed and ignores the state; its only commands are the naza link back and the regi
// registration link.
QString PartnerPage() {
    return QStringLiteral(
        "<html><style>a:hover{color:green}</style><head><meta http-equiv='Content-Type' content='text/html; "
        "charset=windows-1251'></head><body topmargin=0 leftmargin=0><center><b><a href='http://www.naza'>"
        "Вернуться назад</a></b><br><font size='5'>Партнерская программа</font></center>"
        "<table><td><b>&nbsp;&nbsp;&nbsp;Стать нашим партнером может практически любой.Иметь при этом свой сайт "
        "от вас совершенно не требуется."
        "<br>&nbsp;&nbsp;&nbsp;За каждый проданный через вашу ссылку CD, DVD, вы будете получать комиссионные в "
        "размере 11% от его стоимости. Когда именно покупатель совершит свою покупку, никакой роли не играет. "
        "Если он когда-либо заходил по вашей ссылке, свой дивиденд вы получите всегда."
        "<br>&nbsp;&nbsp;&nbsp;Кроме того, действует двухуровневая реферал-программа, с помошью которой вы можете "
        "увеличить ваши доходы в несколько раз. За первый уровень реферал-программы вы будете получать "
        "комиссионные в размере 10% от суммы дохода ваших рефералов. За заказы, сделанные через ваших рефералов "
        "второго уровня, вы также получите комиссионные &#151; 10% от суммы дохода рефералов второго уровня."
        "<br>&nbsp;&nbsp;&nbsp;Минимальная сумма выплат - 5$."
        "<center><font size='5'><a href='http://www.regi'>Регистрация</a></font></center>"
        "<br><b>&nbsp;&nbsp;&nbsp;Если вы уже являетесь партнером, то нажмите \"F8\", затем замените мой ID на "
        "свой. После этого вы можете распространять программу от своего имени и зарабатывать деньги. Чтобы "
        "проверить, правильно ли указана ваша реферальная ссылка, выберите товар, нажмите правую кнопку мыши и "
        "кликните на \"Просмотр HTML-кода\".</b></td></table></body></html>");
}

LinkCommand ParseLinkCommand(const QString& text) {
    LinkCommand c;
    c.command = text.mid(11, 4);
    c.argument = text.mid(15);
    if (c.argument.endsWith(QLatin1Char('/'))) c.argument.chop(1);
    c.value = textfile::leadingInt32(c.argument);
    return c;
}

QString RedirectPage(const QString& address) {
    // The address goes in as written, so that "&amp;" in a price list's address
    // reaches the shop as "&". Only what could end the single-quoted attribute
    // or open a tag is escaped.
    QString escaped = address;
    // The ampersand is never replaced, so the entities written here are not escaped a second time.
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // The refresh waits two seconds before loading the address, which the page also shows as its
    // text.
    return QStringLiteral("about:<HTML><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1251'>"
                          "<meta http-equiv='refresh' content='2; url=") +
           escaped + QStringLiteral("'><title></title></head><body><font face='Times New Roman' color='#C0C0C0' size='3'>"
                                    "Переадресация на ") +
           escaped + QStringLiteral("</font></body></HTML>");
}

}  // namespace pages
