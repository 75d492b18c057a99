#!/usr/bin/env python3
# Usage: make_demo_pricelist.py REPO_ROOT   (rewrites dist/demo/yml.xml; deterministic)
# Demo price list of an invented CD/DVD shop (YML), in the line layout the
# viewer's import reads: one field per line, description text on its own line.
import pathlib, random, sys

root = pathlib.Path(sys.argv[1])
rnd = random.Random(20100815)
HOST = "http://shop.orvex.example"

LABELS = ["Тихая Гавань Рекордс", "Полярная Звезда Рекордс", "Бумажный Змей", "Стерео-Остров",
          "Грань &amp; Ко", "Lanterna Music", "Северный Ветер Мьюзик", "Кварцевый Дом",
          "Red Kettle Records", "Ламповый Звук", "Mill &amp; Harbor Records", "Звукоряд-Мастер"]
STUDIOS = ["Киностудия «Полярный Свет»", "Кинокомпания «Рубеж»", "Lanterna Pictures",
           "Студия «Синий Филин»", "Кинокомпания «Гречишный Остров»", "Studio Northgate",
           "Киностудия «Кирпичный Залив»", "Бюро «Кадр &amp; Звук»"]
PUBLISHERS = ["Видеодом «Лоция»", "Дистрибуция «Меридиан-Видео»", "Издатель «Кинополка»",
              "Видеосоюз «Оттепель»"]

def dur(minutes_lo, minutes_hi):
    s = rnd.randint(minutes_lo * 60, minutes_hi * 60)
    if s >= 3600:
        return f"{s // 3600}:{s // 60 % 60:02d}:{s % 60:02d}"
    return f"{s // 60}:{s % 60:02d}"

def tracks_word(n):
    if n % 10 == 1 and n % 100 != 11:
        return f"{n} трек"
    if n % 10 in (2, 3, 4) and n % 100 not in (12, 13, 14):
        return f"{n} трека"
    return f"{n} треков"

def cd_desc(genre_blurbs, formats=("Audio CD", "Audio CD", "Audio CD", "Audio CD (digipak)", "2CD")):
    fmt = rnd.choice(formats)
    year = rnd.randint(1994, 2010)
    tracks = rnd.randint(9, 16) * (2 if fmt == "2CD" else 1)
    total = dur(38, 62) if fmt != "2CD" else dur(95, 130)
    text = (f"{fmt}, {year} г. Лейбл: {rnd.choice(LABELS)}. {tracks_word(tracks)}, общее время {total}. "
            f"{rnd.choice(genre_blurbs)}")
    if rnd.random() < 0.3:
        text += " " + rnd.choice(["Буклет с текстами песен.", "Ремастеринг.", "Бонус-трек.",
                                  "Лицензионное издание.", "Ограниченный тираж.",
                                  "Две ранее не издававшиеся песни."])
    return text

def dvd_desc(kind_blurb, plot, minutes=(80, 130), discs=1):
    media = rnd.choice(["DVD-5", "DVD-9", "DVD-9"])
    year = rnd.randint(1998, 2010)
    lo, hi = minutes
    m = rnd.randint(lo, hi)
    audio = rnd.choice(["Dolby Digital 5.1 (русский)", "Dolby Digital 5.1 (русский, английский)",
                        "Dolby Digital 2.0 (русский)", "DTS, Dolby Digital 5.1 (русский)"])
    subs = rnd.choice(["субтитры: русские", "субтитры: русские, английские", "без субтитров"])
    head = f"{media}" if discs == 1 else f"{discs} DVD ({media})"
    return (f"{head}, регион 5, PAL, {year} г. {kind_blurb} Производство: {rnd.choice(STUDIOS)}. "
            f"Продолжительность: {m} мин. Звук: {audio}, {subs}. {plot}")

def plot():
    who = rnd.choice(["Бывший капитан дальнего плавания", "Молодая учительница", "Немолодой часовщик",
                      "Начинающий журналист", "Следователь районной прокуратуры", "Смотритель маяка",
                      "Студентка-археолог", "Ночной таксист", "Сельский ветеринар", "Пенсионер-шахматист",
                      "Фотограф свадебного салона", "Радист полярной станции"])
    what = rnd.choice(["получает письмо без обратного адреса", "находит в подвале старую карту",
                       "возвращается в родной город через двадцать лет",
                       "становится свидетелем странного происшествия", "берётся за безнадёжное дело",
                       "случайно узнаёт чужую тайну", "выигрывает в лотерею старый дом у моря",
                       "соглашается подменить друга на один вечер"])
    end = rnd.choice(["— и спокойная жизнь заканчивается.", "— и прошлое напоминает о себе.",
                      "— и всё меняется за одну ночь.", "— и начинается история, которую никто не ждал.",
                      "— и оказывается, что никому нельзя верить."])
    return f"{who} {what} {end}"

def comedy_plot():
    who = rnd.choice(["Два незадачливых соседа", "Скромный бухгалтер", "Шумная семья из пригорода",
                      "Бригада ремонтников", "Учитель физкультуры", "Тёща и зять",
                      "Трое друзей-рыболовов", "Директор провинциального цирка"])
    what = rnd.choice(["отправляются в отпуск на старом автобусе", "готовятся к приезду ревизора",
                       "пытаются сдать квартиру иностранцу", "по ошибке попадают на чужую свадьбу",
                       "выращивают самую большую тыкву района", "ищут пропавшего попугая"])
    end = rnd.choice(["Весёлая история для всей семьи.", "Смешно до слёз.", "Лёгкая комедия положений.",
                      "Путаница, погони и счастливый конец."])
    return f"{who} {what}. {end}"

ROCK_BANDS = ["Iron Lantern", "Velvet Harbor", "Glass Orchard", "Copper Tide", "Hollow Compass",
              "Northwind Parade", "Static Meadow", "Crimson Ferry", "Paper Comets",
              "Rusty Weathervane", "The Quiet Engines", "Blackwater Telegraph", "Stone Carousel",
              "The Lantern Keepers", "Seven Cold Rivers", "Orbit Fever", "Gravel and Glory"]
ROCK_ALBUMS = ["Rust on the Weathervane", "Letters to the Lighthouse Keeper", "Orchard of Copper Bells",
               "Thunder Under Glass", "Maps for Drowned Cities", "Harbor Lights at Noon",
               "The Slow Avalanche", "Sparks over Saltmarsh", "Engines of the Quiet Hour",
               "Crooked Compass", "Wires and Wolves", "Tin Crown Boulevard", "A Ferry to Nowhere",
               "Chalk Moon Sessions", "The Iron Orchard", "Static in the Hayfield",
               "Cold Coffee Revolution", "Borrowed Thunder", "Ghosts of the Boathouse",
               "Velvet Gravel", "Signal Lost at Dawn", "Paper Satellites", "Lanterns in the Fog",
               "Midnight at the Rope Factory", "Second-hand Horizons", "Sawdust and Stars",
               "Rivers Run Uphill", "The Kettle Drum Winter", "Brass Sky Overture",
               "Loud Weather", "Howling at the Tramline", "Salt in the Amplifier", "Tin Roof Thunder", "Gasoline Lullaby", "Chimneys and Choirs",
               "The Weathervane Waltz", "Sirens of Coldwater Bay", "Marching through Molasses", "Clockwork Harvest",
               "Whistle for the Ferryman", "Hymns for Broken Radios", "Copper Wire Cathedral", "Anchors in the Attic",
               "Fire Escape Serenade", "Ballad of the Night Watchman", "Smoke Signals from Harrow Lane",
               "Tangled in the Telegraph", "Thunderstorm in a Teacup", "Lighthouse on Wheels",
               "Greenhouse Riot", "Echoes from the Quarry", "Seven Rusted Keys", "Live at Harbor Hall"]
ROCK_EXTRA = [f"{a} of {b}" for a in ["Lanterns", "Engines", "Orchards", "Ferries", "Weathervanes", "Telegraphs",
                                      "Carousels", "Satellites", "Kettles", "Tramlines", "Boathouses", "Scarecrows"]
              for b in ["Saltmarsh", "Coldwater Bay", "Harrow Lane", "Kettle Street", "Grey Quarry",
                        "the Old Tin Road", "Ferris Point", "Rope Factory Hill"]]
ROCK_BLURBS = ["Гитарный рок с мощной ритм-секцией.", "Классический хард-рок.",
               "Альтернативный рок, мелодичные баллады и драйвовые боевики.",
               "Рок-н-ролл в лучших традициях жанра.", "Прогрессивный рок, развёрнутые композиции.",
               "Инди-рок, записан живьём в студии.", "Блюз-рок с губной гармоникой и слайд-гитарой.",
               "Пост-гранж, тяжёлые гитары и пронзительный вокал."]

RUROCK_BANDS = ["Гранитный Сад", "Полынный Берег", "Стеклянный Маяк", "Медный Ветер",
                "Ржавые Звёзды", "Осенний Телеграф", "Картонный Кит", "Лунный Трамвай"]
RUROCK_ALBUMS = ["Дым над переправой", "Трамвай до Луны", "Письма с Кирпичного залива",
                 "Сорок ветров", "Песни для сторожа", "Город из спичек", "Ледоход на Малой реке",
                 "Гречишный остров", "Ночь на водокачке", "Чайник и гроза", "Бумажные крылья",
                 "Станция Малые Ключи", "Зимний телеграф", "Небо в клетчатом пальто", "Медленный снег",
                 "Радио для кита", "Ключи от маяка", "Ветер с пустыря", "Жестяная осень",
                 "Баллада о водокачке", "Семь сторожей", "Песни из гаража № 5", "Кирпичный блюз",
                 "Оттепель на Сортировочной", "Самолёт из газеты", "Часовщик и ворона", "Зелёная крыша",
                 "Пыль на пластинках", "Провода над переправой", "Северный Лис", "Улица Сорока Ветров",
                 "Последний трамвай на Сортировочную", "Смотритель облаков", "Акустика во дворе"]
RUROCK_BLURBS = ["Русский рок, песни с сильными текстами.", "Гитарная лирика и городская баллада.",
                 "Панк-рок с юмором и злыми куплетами.", "Фолк-рок с баяном и скрипкой.",
                 "Акустический альбом, запись на квартирнике.", "Тяжёлый рок на русском языке."]

POP_ARTISTS = ["Карамельный Кот", "Сахарный Дождь", "Летние Окна", "Город Сорока Зеркал", "Мятный Бриз",
               "Перламутровые Пуговки", "Бумажный Серпантин", "Apricot Sky", "Lemon Radio"]
POP_ALBUMS = ["Танцы на пожарной лестнице", "Мой кислородный коктейль", "Открытка из лета", "Лимонад и молнии",
              "Розовый троллейбус", "Сто признаний", "Не спи, я рядом", "Вишнёвый джем",
              "Лето в конверте", "Мармеладное сердце", "Звони мне в среду", "Фонарики в банке",
              "Sunflower Tramline", "Bubblegum Planet", "Starlight Lemonade", "Hello, Tuesday",
              "Polaroid Summer", "Дискотека на балконе", "Шёпот и конфетти", "Карусель на Луне"] + \
             [f"{a} {n}" for a in ["Мятное", "Клубничное", "Лимонное", "Вишнёвое", "Карамельное", "Апельсиновое", "Ванильное"]
              for n in ["лето", "настроение", "облако", "признание", "небо", "утро"]]
POP_BLURBS = ["Поп-музыка, танцевальные хиты и лирические баллады.", "Лёгкий поп для хорошего настроения.",
              "Песни, звучавшие на всех радиостанциях страны.", "Синти-поп с запоминающимися припевами.",
              "Сборник лучших песен и новые ремиксы."]

JAZZ_ARTISTS = ["Квартет «Сизый Ветер»", "Трио «Полночная Сова»", "Оркестр «Лиловые Фонари»",
                "Blue Pelican Quintet", "The Harbor Street Trio", "Ансамбль «Кофейная Гуща»"]
JAZZ_ALBUMS = ["Прогулка по Сорока Ветрам", "Блюз для смотрителя маяка", "Лиловый час",
               "Свинг на водокачке", "Импровизации в ре-миноре", "Ночной трамвай в ре-бемоль",
               "Late Night at the Pelican", "Smoke and Saxophones", "Harbor Street Sessions",
               "Five Cups of Coffee", "Босса-нова под дождём", "Вечер в клубе «Метроном»",
               "Contrabass Lullabies", "Свинг и блюз на рассвете", "Кофе без сахара, джаз без нот", "Контрабас в пустом зале",
               "Полуночные стандарты", "Лиловые фонари над рекой", "Саксофон на крыше", "Midnight Pelican Walk",
               "Trumpets in the Rain", "Blue Hour at Harbor Street", "Sessions at the Lamp Post", "Вальс для трубы и дождя",
               "Джаз у старого рояля", "Бибоп для бессонницы"]
JAZZ_BLURBS = ["Классический свинг и бибоп.", "Джаз-фанк с электроорганом.", "Запись живого концерта в клубе.",
               "Лирические баллады для фортепиано, контрабаса и барабанов.", "Латиноамериканский джаз, босса-нова.",
               "Фьюжн с электрогитарой и духовой секцией."]

CLASSIC = [("Камерный оркестр «Северная Гавань»", ["Сюита утреннего берега", "Концерт для виолончели «Зимний сад»",
            "Серенада для струнных «Тихие острова»", "Вариации на тему старого вальса"]),
           ("Квартет «Ладожские Струны»", ["Квартет № 2 «Ледоход»", "Ноктюрны белых ночей", "Струнные вечера, том 1",
            "Струнные вечера, том 2"]),
           ("Хор «Лебяжья Заводь»", ["Духовные песнопения северных монастырей", "Колыбельные для хора a cappella",
            "Рождественская всенощная"]),
           ("Симфонический оркестр «Меридиан»", ["Симфония «Три реки»", "Увертюры и антракты",
            "Балетная сюита «Хрустальный ключ»", "Музыка для большого оркестра"]),
           ("Фортепианный дуэт «Акварели»", ["Шесть пьес для фортепиано «Акварели»", "Этюды в четыре руки",
            "Вальсы старого парка", "Прелюдии и фуги для двух роялей", "Детский альбом"])]
CLASSIC_BLURBS = ["Академическая музыка в современной студийной записи.", "Запись в концертном зале, 24 бит.",
                  "Антология камерной музыки.", "Произведения для спокойного вечера.",
                  "Лауреаты международных конкурсов исполнителей."]

ELECTRO_ARTISTS = ["Pulse Harbor", "Nitrogen Gardens", "Subway Aurora", "Кварцевый Прилив", "Модуль-7", "Polar Diode"]
ELECTRO_ALBUMS = ["Frequency Orchard", "Neon Compass", "Cold Circuit", "Полярное сияние 808",
                  "Синтетический рассвет", "Deep Tram", "Oscillator Dreams", "Транзисторный сад",
                  "Night Bus to Kepler", "Low Orbit Lounge", "Magnetic Tram Depot",
                  "Ионный ветер", "Фотонный лес", "Signal from the Greenhouse", "Частота 101,7", "Cold Fusion Garden",
                  "Ultraviolet Harbor", "Полярный сигнал", "Subsonic Lullabies", "Electric Hayfield"]
ELECTRO_BLURBS = ["Электроника, эмбиент и даунтемпо.", "Танцевальная электроника, хаус и техно.",
                  "Минималистичный синтезаторный звук.", "Электронная музыка для долгой дороги.",
                  "Брейкбит и драм-н-бейс."]

CHANSON = [("Артель «Вокзальный Перрон»", ["Чай в подстаканнике", "Поезд на Малые Ключи", "Плацкартные песни", "Вокзальный буфет"]),
           ("Ансамбль «Берёзовый Кордон»", ["Тропинка за околицей", "Письмо с кордона", "Гармонь и звёзды"]),
           ("Группа «Ночной Рейс»", ["Фуры идут на север", "Ночная заправка", "Фары на трассе", "Шоссе до рассвета"]),
           ("Бригада «Старый Причал»", ["Чайки над причалом", "Вальс на баркасе", "Огни Медвежьей пристани"])]
CHANSON_BLURBS = ["Городской романс и дворовая песня.", "Шансон, песни о дороге и доме.",
                  "Душевные песни под гитару и аккордеон.", "Лирический шансон."]

FILM_A = ["Тайна", "Тень", "Долгая зима", "Секрет", "Хроника", "Ночь", "Тишина", "Легенда",
          "Пленники", "Последнее лето", "Призраки", "Осень"]
FILM_B = ["маяка Северный Лис", "Кирпичного залива", "улицы Сорока Ветров", "острова Гречишный",
          "станции Малые Ключи", "старой водокачки", "переулка Часовщиков", "посёлка Ледяной Ручей",
          "дома с зелёной крышей", "пустого вокзала", "капитана Ветлугина", "Медвежьей пристани",
          "полярной станции «Игла»", "гостиницы «Альбатрос»", "Лебяжьей Заводи"]
FILM_GENRES = ["Драма.", "Детектив.", "Приключения.", "Триллер.", "Фантастика.", "Мелодрама.",
               "Историческая драма.", "Криминальный фильм."]

COMEDY_TITLES = ["Тёща на колёсах", "Ревизор из Тмутаракани", "Попугай в законе", "Тыква-рекордсмен",
                 "Отпуск в гараже", "Свадьба по ошибке", "Бухгалтер в бегах", "Папа на прокачку",
                 "Квартира с сюрпризом", "Рыбалка без правил", "Цирк уехал не весь",
                 "Сосед по вызову", "Дача строгого режима", "Автобус до моря", "Бабушка и три жулика",
                 "Как мы ремонтировали лифт", "Шеф-повар поневоле", "Физрук в отставке",
                 "Кот в бухгалтерии", "Новогодний переполох в ЖЭКе"]

CARTOONS = ["Ёжик Тиша и пропавшая радуга", "Бобр Бублик и летающая запруда", "Черепаха Кнопка спешит на помощь",
            "Медвежонок Шмель и зимняя сказка", "Приключения кота Пирожка", "Поросёнок Бубенчик на ярмарке",
            "Лисёнок Рыжик и волшебный фонарь", "Храбрый утёнок Кряк", "Сказки старого маяка",
            "Ёжик Тиша и весёлое лето", "Бобр Бублик строит мост", "Котёнок Мурчик ищет друга",
            "Планета Карандашей", "Новогодние истории снеговика Снежка", "Робот Болтик и звёздная пыль",
            "Сказки Гречишного острова"]
CARTOON_BLURBS = ["Сборник мультфильмов для детей от 3 лет.", "Полнометражный мультфильм для всей семьи.",
                  "Добрые истории о дружбе и смелости.", "Рисованная анимация, 12 серий на диске.",
                  "Кукольная анимация, новые серии."]

DOCS = ["Маяки холодных морей Гречишного архипелага", "Путешествие по Гречишным островам",
        "Реки Северного края: от истока до устья", "Тайны подводных пещер Кирпичного залива",
        "Как строили мост через Лебяжью Заводь", "Полярная станция «Игла»: год во льдах",
        "Птицы Лебяжьей Заводи", "Хлеб: история одного каравая", "Часовых дел мастера",
        "Железная дорога на краю карты"]
DOC_BLURBS = ["Документальный фильм.", "Научно-популярный фильм.", "Документальный цикл в двух частях.",
              "Фильм снят в экспедиции."]

SERIALS = [("Участок на Сорока Ветрах", 2), ("Гостиница «Альбатрос»", 2), ("Следователь Ветлугин", 3),
           ("Медвежья пристань", 1)]

SOUNDTRACKS = ["Тайна маяка Северный Лис", "Долгая зима Медвежьей пристани", "Тёща на колёсах",
               "Бобр Бублик и летающая запруда", "Хроника острова Гречишный", "Участок на Сорока Ветрах",
               "Ночь пустого вокзала", "Сказки старого маяка", "Секрет гостиницы «Альбатрос»",
               "Свадьба по ошибке", "Пленник полярной станции «Игла»", "Планета Карандашей"]

CONCERTS = [("Гранитный Сад", "Живой концерт в ДК «Метелица»"), ("Iron Lantern", "Live at Harbor Hall"),
            ("Карамельный Кот", "Большой летний концерт"), ("Квартет «Сизый Ветер»", "Вечер в клубе «Метроном»"),
            ("Лунный Трамвай", "20 лет на рельсах. Юбилейный концерт"), ("Velvet Harbor", "Live in the Greenhouse"),
            ("Pulse Harbor", "Open Air 2009"), ("Артель «Вокзальный Перрон»", "Концерт в Зелёном театре"),
            ("Медный Ветер", "Акустика. Концерт в планетарии"), ("Copper Tide", "Unplugged at the Boathouse"),
            ("Сахарный Дождь", "Новогоднее шоу"), ("Оркестр «Лиловые Фонари»", "Джаз у фонтана")]

# (parent id, id, name, count, builder)
def music(artists, albums, blurbs, count, fmts=None, extra=()):
    # every album title once per section, artists taking turns
    extra = [t for t in extra if t not in albums]
    assert len(set(albums)) == len(albums) and len(albums) + len(extra) >= count, (artists[0], len(albums))
    if count <= len(albums):
        titles = rnd.sample(albums, count)
    else:
        titles = list(albums) + rnd.sample(extra, count - len(albums))
        rnd.shuffle(titles)
    out = [(f"{artists[k % len(artists)]} - {t}", cd_desc(blurbs, *([fmts] if fmts else [])))
           for k, t in enumerate(titles)]
    return out, (200, 450)

def classic(count):
    out = []
    for a, works in CLASSIC:
        for w in works:
            out.append((f"{a} - {w}", cd_desc(CLASSIC_BLURBS)))
    assert len(out) == count, len(out)
    return out, (250, 520)

def chanson(count):
    out = [(f"{a} - {w}", cd_desc(CHANSON_BLURBS, ("Audio CD", "MP3-диск"))) for a, ws in CHANSON for w in ws]
    assert len(out) == count, len(out)
    return out, (150, 320)

def films(count):
    pairs = [(a, b) for a in FILM_A for b in FILM_B]
    rnd.shuffle(pairs)
    out = []
    for a, b in pairs[:count]:
        title = f"{a} {b}"
        out.append((f"{title} (DVD)", dvd_desc(rnd.choice(FILM_GENRES), plot())))
    return out, (199, 550)

def comedies(count):
    return [(f"{t} (DVD)", dvd_desc("Комедия.", comedy_plot(), (75, 110))) for t in COMEDY_TITLES[:count]], (199, 450)

def cartoons(count):
    return [(f"{t} (DVD)", dvd_desc(rnd.choice(CARTOON_BLURBS), "Без насилия, подходит для семейного просмотра.",
                                    (45, 95))) for t in CARTOONS[:count]], (180, 390)

def docs(count):
    return [(f"{t} (DVD)", dvd_desc(rnd.choice(DOC_BLURBS), "Фильм выходил в эфир на региональном телевидении.",
                                    (50, 110))) for t in DOCS[:count]], (220, 480)

def serials(count):
    out = []
    for t, seasons in SERIALS:
        for s in range(1, seasons + 1):
            ep = rnd.choice([8, 10, 12, 16])
            discs = ep // 4
            out.append((f"{t}, сезон {s} ({discs} DVD)",
                         dvd_desc(f"Телесериал, {ep} серий.", plot(), (ep * 40, ep * 48), discs)))
    assert len(out) == count, len(out)
    return out, (690, 1490)

def soundtracks(count):
    out = []
    for t in SOUNDTRACKS[:count]:
        d = cd_desc(["Оригинальная музыка из фильма.", "Музыка и песни из фильма, а также не вошедшие в фильм темы.",
                     "Оркестровая партитура фильма."], ("Audio CD", "Audio CD (digipak)"))
        out.append((f"Музыка из фильма «{t}»", d))
    return out, (220, 400)

def concerts(count):
    out = []
    for a, t in CONCERTS[:count]:
        out.append((f"{a} - {t} (DVD)", dvd_desc("Концертная запись.", f"Запись выступления, {rnd.randint(14, 26)} песен, "
                    "бонус: интервью с музыкантами и съёмки за кулисами.", (70, 140))))
    return out, (290, 650)

CATS = [
    (None, "1", "Музыка", None),
    (None, "2", "Видео", None),
    ("1", "11", "Рок", lambda: music(ROCK_BANDS, ROCK_ALBUMS, ROCK_BLURBS, 102, extra=ROCK_EXTRA)),
    ("1", "12", "Поп-музыка", lambda: music(POP_ARTISTS, POP_ALBUMS, POP_BLURBS, 54)),
    ("1", "13", "Джаз", lambda: music(JAZZ_ARTISTS, JAZZ_ALBUMS, JAZZ_BLURBS, 26)),
    ("1", "14", "Классическая музыка", lambda: classic(20)),
    ("1", "15", "Электроника", lambda: music(ELECTRO_ARTISTS, ELECTRO_ALBUMS, ELECTRO_BLURBS, 18)),
    ("1", "16", "Русский рок", lambda: music(RUROCK_BANDS, RUROCK_ALBUMS, RUROCK_BLURBS, 32)),
    ("1", "17", "Шансон", lambda: chanson(14)),
    ("1", "18", "Саундтреки", lambda: soundtracks(12)),
    ("2", "21", "Фильмы", lambda: films(52)),
    ("2", "22", "Комедии", lambda: comedies(20)),
    ("2", "23", "Мультфильмы", lambda: cartoons(16)),
    ("2", "24", "Документальные фильмы", lambda: docs(10)),
    ("2", "25", "Сериалы", lambda: serials(8)),
    ("2", "26", "Концерты", lambda: concerts(12)),
]

offers = []
for parent, cid, name, build in CATS:
    if build is None:
        continue
    items, (lo, hi) = build()
    names = [n for n, _ in items]
    assert len(set(names)) == len(names), name
    for n, d in items:
        price = rnd.randrange(lo, hi + 1, 10) - rnd.choice([0, 0, 1])
        offers.append((cid, n, d, price))
rnd.shuffle(offers)

L = ['<?xml version="1.0" encoding="windows-1251"?>',
     '<!DOCTYPE yml_catalog SYSTEM "shops.dtd">',
     '<yml_catalog date="2010-08-14 09:30">',
     '<shop>',
     '<name>Орвекс</name>',
     '<company>ООО «Орвекс Медиа»</company>',
     f'<url>{HOST}/</url>',
     '<currencies>',
     '<currency id="RUR" rate="1"/>',
     '</currencies>',
     '<categories>']
for parent, cid, name, _ in CATS:
    if parent is None:
        L.append(f'<category id="{cid}">{name}</category>')
    else:
        L.append(f'<category id="{cid}" parentId="{parent}">{name}</category>')
L.append('</categories>')
L.append('<offers>')
gid = 1000
for cid, n, d, price in offers:
    gid += rnd.randint(1, 9)
    assert "<" not in n + d and ">" not in n + d and '"' not in n + d
    assert "&" not in (n + d).replace("&amp;", "")
    L += [f'<offer id="{gid}" available="true">',
          f'<url>{HOST}/goods.php?id={gid}</url>',
          f'<price>{price}</price>',
          '<currencyId>RUR</currencyId>',
          f'<categoryId>{cid}</categoryId>',
          f'<name>{n}</name>',
          '<description>',
          d,
          '</description>',
          '</offer>']
L += ['</offers>', '</shop>', '</yml_catalog>']

out = root / "dist" / "demo" / "yml.xml"
out.parent.mkdir(parents=True, exist_ok=True)
out.write_bytes(b"".join(l.encode("cp1251") + b"\r\n" for l in L))

from collections import Counter
c = Counter(cid for cid, *_ in offers)
for parent, cid, name, _ in CATS:
    if c[cid]:
        print(f"{name}: {c[cid]}")
print("total", len(offers))
