/*
 * Builds the head shared by every catalogue page by concatenating the state's style strings into
 * CSS rules. Each head leaves its last rule open, and the leading "}" of TAIL closes it before the
 * head and body tags follow.
 */
#include "viewer/pages/PageSkeleton.h"

namespace pages {

const QString TAIL = QStringLiteral(
    "}</style><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1251'></head>"
    "<body topmargin=0  leftmargin=5 rightmargin=5 bgcolor='white'>");

// The progress bodies close the body and html tags themselves, so MessagePage only has to prepend
// its head.
const QString LiteralZagruzka = QStringLiteral(
    "<table width='100%'><td class='zag'><br><center>Загрузка...</center></td></table></body></html>");
const QString LiteralPoisk = QStringLiteral(
    "<table width='100%'><td class='zag'><br><center>Поиск...</center></td></table></body></html>");
const QString LiteralObrabotka = QStringLiteral(
    "<table width='100%'><td class='zag'><br><center>Обработка базы данных...</center></td></table></body></html>");

QString GoodsHead(const ViewerState& s) {
    return QStringLiteral("<html><style>.txt{") + s.StyleText[1] +
           QStringLiteral("}.link{TEXT-DECORATION:  none;") + s.StyleLink + QStringLiteral("}.zag{") +
           s.StyleText[0] + QStringLiteral("} a:hover{color:") + s.StyleHover + TAIL;
}

// SectionHead reads StyleText indexes 1 to 3 and GoodsHead reads indexes 0 and 1, so the array
// needs at least four strings.
QString SectionHead(const ViewerState& s) {
    return QStringLiteral("<html><style>.link{TEXT-DECORATION:  none;") + s.StyleText[3] + s.StyleLink +
           QStringLiteral("}.wbm{TEXT-DECORATION:  none;") + s.StyleText[1] + s.StyleLink +
           QStringLiteral("}.zag{") + s.StyleText[2] + QStringLiteral("}.txt{") + s.StyleText[1] +
           QStringLiteral("} a:hover{color:") + s.StyleHover + TAIL;
}

QString MessagePage(const ViewerState& s, const QString& literal) {
    return QStringLiteral("<html><style>.zag{") + s.StyleText[0] + TAIL + literal;
}

QString Spaced(qint64 number) {
    // Zero counts as non-negative: 0 gives " 0", 12 gives " 12", and -5 gives "-5".
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString Plain(qint64 number) { return QString::number(number); }

}  // namespace pages
