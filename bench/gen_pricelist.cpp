// gen_pricelist: writes a synthetic price list of the shop for benchmarks.
//
//   gen_pricelist OFFERS CATEGORIES OUTFILE [SEED]
//
// The file has the shop's own line layout (one category per line, every offer
// field on a line of its own, the description's text on the line after its
// tag), windows-1251 with CR LF, and is well-formed XML. The same arguments
// always give the same file.

#include "textfile/Cp1251.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Deterministic generator: a 64-bit counter is stepped by a fixed constant and each value is
// scrambled by xor-shifts and multiplications, so the same seed always yields the same sequence,
// and with it the same file.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Reduces a 64-bit draw to 0..n-1 by remainder; n must be at least 1, or the remainder divides
    // by zero.
    int below(int n) { return static_cast<int>(next() % std::uint64_t(n)); }
    // True for draws 0..percent-1, so chance(30) holds for 30 of the 100 possible values.
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t state_;
};

// The lists are written as UTF-8 literals with '|' between entries, and a later encode step turns
// them into windows-1251.
QStringList words(const char* text) { return QString::fromUtf8(text).split(QLatin1Char('|')); }

const QStringList kGenres = words(
    "Рок|Поп-музыка|Джаз|Блюз|Классика|Шансон|Электроника|Хип-хоп|Романсы|Бардовская песня|"
    "Детские песни|Фолк|Метал|Панк|Инструментальная музыка|Саундтреки|Комедии|Драмы|Боевики|"
    "Мультфильмы|Документальные фильмы|Фантастика|Детективы|Ужасы|Мелодрамы|Сериалы|Концерты|"
    "Аудиокниги|Обучающие программы|Игры");
const QStringList kQualifiers = words(
    "отечественные|зарубежные|новинки|сборники|коллекционные издания|подарочные издания|"
    "80-е|90-е|2000-е|ремастеринг|live|MP3|DVD|Blu-ray|редкие записи|для детей|хиты|избранное");
// Names and words come in matching pairs of grammatical gender, so that the
// generated names read like real ones.
const QStringList kMaleFirstNames = words("Алексей|Дмитрий|Сергей|Никита|Павел|Григорий|Илья|Константин|Фёдор|Андрей");
const QStringList kFemaleFirstNames = words("Мария|Ольга|Анна|Елена|Ирина|Светлана|Татьяна|Вера|Юлия|Ксения");
const QStringList kMaleSurnames = words("Луговой|Беляев|Миронов|Полозов|Тихонов|Сомов|Рябинин|Ковалёв|Журавлёв|Кедров");
const QStringList kFemaleSurnames =
    words("Озёрная|Крылова|Зимина|Гранатова|Ветрова|Ладогина|Орешкина|Снегирёва|Дубравина|Ясенева");
const QStringList kBandAdjectives = words("Северный|Звёздный|Ночной|Дальний|Серебряный|Красный|Второй|Тёплый|Белый");
const QStringList kBandNouns = words("Ветер|Город|Берег|Экспресс|Маяк|Дождь|Октябрь|Этаж|Остров|Рассвет");
const QStringList kTitleWords = words(
    "Ночь|Дорога|Домой|Лето|Осень|Весна|Любовь|Небо|Огонь|Море|Город|Песни|Мечты|Время|Тишина|"
    "Свет|Тень|Звезда|Полёт|Память|Ветер|Снег|Дождь|Сердце|Путь|Остров|Рассвет|Закат|Голоса|"
    "Сказка|Танцы|Волна|Горизонт|Музыка|Секрет|Зеркало|Граница|Облака|Улицы|Огни");
const QStringList kTitleAdjectives = words(
    "Белая|Долгая|Последняя|Тихая|Летняя|Звёздная|Новая|Старая|Далёкая|Золотая|Синяя|Ночная|"
    "Первая|Вечная|Зимняя|Весенняя|Лунная|Большая|Маленькая|Чужая");
const QStringList kFeminineNouns =
    words("ночь|дорога|осень|весна|любовь|тишина|звезда|память|сказка|волна|музыка|граница|улица|песня|река");
const QStringList kLatin = words(
    "Best of|Greatest Hits|Live|Collection|Unplugged|Remastered|Gold|Platinum|Essential|Deluxe");
const QStringList kFormats = words("CD|2CD|DVD|2DVD|MP3|DVD-5|DVD-9|Blu-ray");
const QStringList kDescStart = words(
    "Лучшие песни разных лет|Новый альбом|Полная коллекция|Концертная запись|Фильм режиссёра|"
    "Переиздание легендарного альбома|Сборник хитов|Дебютная работа|Двухчасовой фильм|"
    "Авторская программа|Юбилейное издание|Студийная запись");
const QStringList kDescMiddle = words(
    "в отличном качестве звука|с бонус-треками|с русскими субтитрами|в формате 5.1|"
    "с буклетом и фотографиями|с ранее не издававшимися записями|в подарочной упаковке|"
    "с интервью и съёмками со съёмочной площадки|в новой редакции|с оригинальной обложкой");
const QStringList kDescEnd = words(
    "Издание для коллекционеров.|Рекомендуется для семейного просмотра.|Продолжительность около 70 минут.|"
    "В комплекте вкладыш с текстами песен.|Звук: Dolby Digital.|Региональный код: 5.|"
    "Запись сделана в 1997 году.|Подходит для любого проигрывателя.|Тираж ограничен.|"
    "Идеальный подарок к празднику.");

// Any index from 0 to size-1 is equally likely; every list here is non-empty, which below()
// requires.
const QString& pick(Rng& r, const QStringList& list) { return list[r.below(int(list.size()))]; }

// The draws are chained: a male name 30% of the time, otherwise a female name 40% of the remaining
// 70% (28% overall), otherwise a band (42%).
QString artist(Rng& r) {
    if (r.chance(30)) return pick(r, kMaleFirstNames) + QLatin1Char(' ') + pick(r, kMaleSurnames);
    if (r.chance(40)) return pick(r, kFemaleFirstNames) + QLatin1Char(' ') + pick(r, kFemaleSurnames);
    // The quotes are written as already-escaped entities because line() puts the text into the XML
    // as it stands.
    return QStringLiteral("Группа &quot;") + pick(r, kBandAdjectives) + QLatin1Char(' ') + pick(r, kBandNouns) +
           QStringLiteral("&quot;");
}

// Each of the four forms is equally likely; in the "X и y" form the second word is lowercased.
QString title(Rng& r) {
    switch (r.below(4)) {
    case 0: return pick(r, kTitleWords);
    case 1: return pick(r, kTitleAdjectives) + QLatin1Char(' ') + pick(r, kFeminineNouns);
    case 2: return pick(r, kTitleWords) + QStringLiteral(" и ") + pick(r, kTitleWords).toLower();
    default: return pick(r, kLatin);
    }
}

QString goodsName(Rng& r) {
    // The year runs from 1960 to 2024. It is drawn before the switch even when the chosen form
    // leaves it out, so every name consumes the same first draw.
    const QString year = QString::number(1960 + r.below(65));
    // Cases 0 and 1 share one form, so "artist - title (year)" comes out 40% of the time and each
    // other form 20%.
    switch (r.below(5)) {
    case 0:
    case 1: return artist(r) + QStringLiteral(" - ") + title(r) + QStringLiteral(" (") + year + QLatin1Char(')');
    case 2: return title(r) + QStringLiteral(". ") + QString::number(1 + r.below(3)) + QStringLiteral(" часть (") +
                   pick(r, kFormats) + QLatin1Char(')');
    case 3: return QStringLiteral("Сборник &quot;") + title(r) + QStringLiteral("&quot; ") + pick(r, kFormats);
    default: return artist(r) + QStringLiteral(". ") + title(r) + QLatin1Char(' ') + pick(r, kFormats);
    }
}

QString description(Rng& r) {
    QString d = pick(r, kDescStart) + QLatin1Char(' ') + pick(r, kDescMiddle) + QStringLiteral(". ");
    if (r.chance(60)) d += pick(r, kDescEnd) + QLatin1Char(' ');
    if (r.chance(30)) d += pick(r, kDescEnd);
    // Trimming drops the trailing space left when the second closing sentence is not added.
    return d.trimmed();
}

}  // namespace

int main(int argc, char** argv) {
    // The seed is optional, so either three or four arguments are accepted.
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: gen_pricelist OFFERS CATEGORIES OUTFILE [SEED]\n");
        return 2;
    }
    // A non-numeric count parses as 0 through atol/atoi, which gives zero offers or fails the
    // category check below.
    const long offers = std::atol(argv[1]);
    const int categories = std::atoi(argv[2]);
    const std::uint64_t seed = argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 1;
    if (offers < 0 || categories < 1) {
        std::fprintf(stderr, "OFFERS must be 0 or more, CATEGORIES 1 or more\n");
        return 2;
    }
    // The file is opened in binary so the CR LF written by line() reaches it unchanged on every
    // platform.
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) {
        std::perror(argv[3]);
        return 1;
    }
    Rng r(seed);
    QByteArray buf;
    // Each call appends one windows-1251 line and writes the buffer out once it passes 1 MiB (1 <<
    // 20 bytes), so memory stays bounded for large offer counts.
    auto line = [&](const QString& text) {
        buf.append(cp1251::encode(text));
        buf.append("\r\n");
        if (buf.size() > (1 << 20)) {
            std::fwrite(buf.constData(), 1, size_t(buf.size()), out);
            buf.clear();
        }
    };
    const QString shop = QStringLiteral("http://shop.orvex.example");

    line(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    // The date is fixed so that equal arguments give byte-identical files.
    line(QStringLiteral("<yml_catalog date=\"2024-05-01 10:00\">"));
    line(QStringLiteral("<shop>"));
    line(QStringLiteral("<name>Орвекс</name>"));
    line(QStringLiteral("<company>Орвекс, торговый дом</company>"));
    line(QStringLiteral("<url>") + shop + QStringLiteral("</url>"));
    line(QStringLiteral("<currencies>"));
    line(QStringLiteral("<currency id=\"RUR\" rate=\"1\"/>"));
    line(QStringLiteral("</currencies>"));
    line(QStringLiteral("<categories>"));
    for (int c = 1; c <= categories; ++c) {
        // Categories 1..30 are the 30 genres themselves. Later ids cycle through the genres, so 31
        // is Рок again, 32 Поп-музыка again, and so on.
        QString name = kGenres[(c - 1) % kGenres.size()];
        if (c > kGenres.size())
            name += QStringLiteral(": ") + kQualifiers[((c - 1) / kGenres.size() - 1) % kQualifiers.size()];
        // After 30 × 19 = 570 the genre and qualifier pairs repeat, so the id is appended to keep
        // names distinct. For example, c=571 is "Рок: отечественные 571".
        if (c > kGenres.size() * (kQualifiers.size() + 1)) name += QLatin1Char(' ') + QString::number(c);
        QString attrs = QStringLiteral("id=\"") + QString::number(c) + QLatin1Char('"');
        // A qualified category names its genre root as parent; for example, 61 has parentId 1.
        if (c > kGenres.size()) attrs += QStringLiteral(" parentId=\"") + QString::number((c - 1) % kGenres.size() + 1) + QLatin1Char('"');
        line(QStringLiteral("<category ") + attrs + QLatin1Char('>') + name + QStringLiteral("</category>"));
    }
    line(QStringLiteral("</categories>"));
    line(QStringLiteral("<offers>"));
    for (long o = 1; o <= offers; ++o) {
        const QString id = QString::number(o);
        // Some categories are much fuller than others, as in a real shop.
        const int category = r.chance(50) ? 1 + r.below(std::max(1, categories / 10)) : 1 + r.below(categories);
        line(QStringLiteral("<offer id=\"") + id + QStringLiteral("\" available=\"") +
             (r.chance(90) ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("\">"));
        line(QStringLiteral("<url>") + shop + QStringLiteral("/product.php?id=") + id + QStringLiteral("</url>"));
        // The price is 150 to 1500 in steps of 10.
        line(QStringLiteral("<price>") + QString::number(150 + 10 * r.below(136)) + QStringLiteral("</price>"));
        line(QStringLiteral("<currencyId>RUR</currencyId>"));
        line(QStringLiteral("<categoryId>") + QString::number(category) + QStringLiteral("</categoryId>"));
        line(QStringLiteral("<name>") + goodsName(r) + QStringLiteral("</name>"));
        line(QStringLiteral("<description>"));
        // The description's text stands on its own line between the tags, as the header requires.
        line(description(r));
        line(QStringLiteral("</description>"));
        line(QStringLiteral("</offer>"));
    }
    line(QStringLiteral("</offers>"));
    line(QStringLiteral("</shop>"));
    line(QStringLiteral("</yml_catalog>"));
    // This writes the part left after the last flush inside line().
    std::fwrite(buf.constData(), 1, size_t(buf.size()), out);
    // Any error reported when closing the file makes the exit code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
