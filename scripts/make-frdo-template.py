#!/usr/bin/env python3
"""Writes the parts of the built-in template of the federal register's SPO upload
(data/frdo-template/), which the build packs into frdo-template.xlsx: the sheet «Шаблон»
with the register's 46 headers, list validation and the study-length formula, and the
hidden sheet «Проверки» with the lists behind the workbook's named ranges.
An office may replace the installed frdo-template.xlsx by the register's own download.
Run it after changing a list here: python3 scripts/make-frdo-template.py
"""
from pathlib import Path
from xml.sax.saxutils import escape

OUT = Path(__file__).resolve().parent.parent / "data" / "frdo-template"
ROWS = 1000  # data rows prepared with the formula

# header, need: r required (red), p duplicate only (pink), o other; named list or None
COLUMNS = [
    ("Наименование документа", "r", None),
    ("Вид документа", "r", "спВиды"),
    ("Статус документа", "r", "спСтатусыДокумента"),
    ("Подтверждение утраты", "r", "спПодтверждение"),
    ("Подтверждение обмена", "r", "спПодтверждение"),
    ("Подтверждение уничтожения", "r", "спПодтверждение"),
    ("Уровень образования", "r", "СпУровниОбразования"),
    ("Серия документа", "r", None),
    ("Номер документа", "r", None),
    ("Дата выдачи", "r", None),
    ("Регистрационный номер", "r", None),
    ("Код профессии, специальности", "r", "списокКодов"),
    ("Наименование профессии, специальности", "r", None),
    ("Наименование квалификации", "r", None),
    ("Наименование образовательной программы", "r", None),
    ("Год поступления", "r", None),
    ("Год окончания", "r", None),
    ("Срок обучения, лет", "r", None),
    ("Фамилия получателя", "r", None),
    ("Имя получателя", "r", None),
    ("Отчество получателя", "r", None),
    ("Дата рождения получателя", "r", None),
    ("Пол получателя", "r", "спПол"),
    ("СНИЛС", "r", None),
    ("Гражданство получателя (код страны по ОКСМ)", "r", "ИН"),
    ("Форма обучения", "r", "ФОРМА"),
    ("Форма получения образования на момент прекращения образовательных отношений", "r", "ОТ"),
    ("Источник финансирования обучения", "r", "ФИН"),
    ("Наличие договора о целевом обучении", "r", "дог"),
    ("Номер  договора о целевом обучении", "o", None),
    ("Дата заключения договора о целевом обучении", "o", None),
    ("Наименование организации с которой заключён договор о целевом обучении", "o", None),
    ("ОГРН организации с которой заключён договор о целевом обучении", "o", None),
    ("КПП организации с которой заключён договор о целевом обучении", "o", None),
    ("Наименование организации работодателя", "o", None),
    ("ОГРН организации работодателя", "o", None),
    ("КПП организации работодателя", "o", None),
    ("Субъект федерации в котором расположена организация работодатель", "o", "Рег"),
    ("Наименование документа об образовании (оригинала)", "p", None),
    ("Серия (оригинала)", "p", None),
    ("Номер (оригинала)", "p", None),
    ("Регистрационный N (оригинала)", "p", None),
    ("Дата выдачи (оригинала)", "p", None),
    ("Фамилия получателя (оригинала)", "p", None),
    ("Имя получателя (оригинала)", "p", None),
    ("Отчество получателя (оригинала)", "p", None),
]

REGIONS = """Республика Адыгея (Адыгея)|Республика Алтай|Республика Башкортостан|Республика Бурятия|Республика Дагестан|
Донецкая Народная Республика|Республика Ингушетия|Кабардино-Балкарская Республика|Республика Калмыкия|
Карачаево-Черкесская Республика|Республика Карелия|Республика Коми|Республика Крым|Луганская Народная Республика|
Республика Марий Эл|Республика Мордовия|Республика Саха (Якутия)|Республика Северная Осетия - Алания|
Республика Татарстан (Татарстан)|Республика Тыва|Удмуртская Республика|Республика Хакасия|Чеченская Республика|
Чувашская Республика - Чувашия|Алтайский край|Забайкальский край|Камчатский край|Краснодарский край|
Красноярский край|Пермский край|Приморский край|Ставропольский край|Хабаровский край|Амурская область|
Архангельская область|Астраханская область|Белгородская область|Брянская область|Владимирская область|
Волгоградская область|Вологодская область|Воронежская область|Запорожская область|Ивановская область|
Иркутская область|Калининградская область|Калужская область|Кемеровская область - Кузбасс|Кировская область|
Костромская область|Курганская область|Курская область|Ленинградская область|Липецкая область|
Магаданская область|Московская область|Мурманская область|Нижегородская область|Новгородская область|
Новосибирская область|Омская область|Оренбургская область|Орловская область|Пензенская область|Псковская область|
Ростовская область|Рязанская область|Самарская область|Саратовская область|Сахалинская область|
Свердловская область|Смоленская область|Тамбовская область|Тверская область|Томская область|Тульская область|
Тюменская область|Ульяновская область|Херсонская область|Челябинская область|Ярославская область|Москва|
Санкт-Петербург|Севастополь|Еврейская автономная область|Ненецкий автономный округ|
Ханты-Мансийский автономный округ - Югра|Чукотский автономный округ|Ямало-Ненецкий автономный округ"""

# The usual codes of professions and specialities of SPO; the register's own template
# holds the full list.
CODES = """08.01.07 08.01.08 08.01.24 08.01.25 08.01.26 08.02.01 08.02.08 08.02.09 09.01.01 09.01.03 09.02.01 09.02.06
09.02.07 09.02.08 09.02.09 09.02.10 09.02.11 09.02.12 09.02.13 10.02.04 10.02.05 11.02.15 11.02.16 13.01.10 13.02.01
13.02.02 13.02.03 13.02.07 13.02.11 13.02.13 15.01.05 15.01.32 15.01.35 15.02.08 15.02.09 15.02.10 15.02.12 15.02.14
15.02.15 15.02.16 15.02.19 18.02.12 19.01.04 19.01.17 19.02.10 19.02.11 20.02.02 20.02.04 21.02.05 21.02.19 22.02.06
23.01.03 23.01.06 23.01.08 23.01.17 23.02.01 23.02.03 23.02.04 23.02.07 25.02.01 26.02.05 27.02.07 29.01.29 29.02.10
31.02.01 31.02.02 31.02.03 31.02.05 31.02.06 33.02.01 34.01.01 34.02.01 35.01.13 35.01.27 35.02.01 35.02.05 35.02.07
35.02.08 35.02.12 35.02.16 36.02.01 36.02.03 38.01.02 38.02.01 38.02.02 38.02.03 38.02.04 38.02.05 38.02.06 38.02.07
38.02.08 39.02.01 40.02.01 40.02.02 40.02.03 40.02.04 42.02.01 43.01.09 43.02.10 43.02.13 43.02.14 43.02.15 43.02.16
43.02.17 44.02.01 44.02.02 44.02.03 44.02.04 44.02.05 44.02.06 46.02.01 49.02.01 49.02.02 51.02.01 51.02.02 51.02.03
53.02.01 53.02.02 53.02.03 53.02.05 53.02.06 53.02.07 54.01.20 54.02.01 54.02.02 55.02.02"""

OKSM = "643 000 031 051 112 156 268 276 356 364 398 417 428 440 498 496 688 704 762 792 795 804 860"

LISTS = [
    ("спВиды", ["Диплом о среднем профессиональном образовании",
                "Диплом о среднем профессиональном образовании с отличием",
                "Диплом о начальном профессиональном образовании",
                "Диплом о начальном профессиональном образовании с отличием",
                "Справка об обучении"]),
    ("спСтатусыДокумента", ["Оригинал", "Дубликат"]),
    ("спПодтверждение", ["Да", "Нет"]),
    ("СпУровниОбразования", ["Среднее профессиональное образование",
                             "Среднее профессиональное образование - программа подготовки квалифицированных рабочих, служащих",
                             "Среднее профессиональное образование – программа подготовки специалистов среднего звена",
                             "Начальное профессиональное образование", "Нет"]),
    ("списокКодов", CODES.split()),
    ("спПол", ["Муж", "Жен"]),
    ("ИН", OKSM.split()),
    ("ФОРМА", ["Очная", "Очно-заочная (вечерняя)", "Заочная"]),
    ("ОТ", ["В образовательной организации", "Вне образовательной организации"]),
    ("ФИН", ["Федеральный бюджет", "Региональный бюджет", "Местный бюджет", "Платное обучение"]),
    ("дог", ["Да", "Нет"]),
    ("Рег", [r.strip() for r in REGIONS.replace("\n", "").split("|")]),
]

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def letters(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


def inline(ref, text, style=None):
    s = f' s="{style}"' if style is not None else ""
    return f'<c r="{ref}"{s} t="inlineStr"><is><t>{escape(text)}</t></is></c>'


def write(name, text):
    path = OUT / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main():
    write("[Content_Types].xml", HEAD +
          '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/>'
          '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
          '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
          '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
          '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
          '</Types>\n')
    write("_rels/.rels", HEAD +
          '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
          '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
          '</Relationships>\n')
    write("xl/_rels/workbook.xml.rels", HEAD +
          '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
          '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
          '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>'
          '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
          '</Relationships>\n')
    names = []
    for i, (name, values) in enumerate(LISTS):
        col = letters(i + 1)
        names.append(f'<definedName name="{name}">Проверки!${col}$2:${col}${len(values) + 1}</definedName>')
    write("xl/workbook.xml", HEAD +
          f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><workbookPr/><bookViews><workbookView activeTab="0"/></bookViews>'
          '<sheets><sheet name="Шаблон" sheetId="1" r:id="rId1"/>'
          '<sheet name="Проверки" sheetId="2" state="hidden" r:id="rId2"/></sheets>'
          '<definedNames>' + "\n".join(names) + '</definedNames><calcPr calcId="191029"/></workbook>\n')
    write("xl/styles.xml", HEAD +
          f'<styleSheet xmlns="{MAIN}">'
          '<fonts count="2"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font>'
          '<font><b/><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>'
          '<fills count="4"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>'
          '<fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/><bgColor indexed="64"/></patternFill></fill>'
          '<fill><patternFill patternType="solid"><fgColor rgb="FFFFC0CB"/><bgColor indexed="64"/></patternFill></fill></fills>'
          '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
          '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
          '<cellXfs count="6"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
          '<xf numFmtId="49" fontId="1" fillId="2" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyFill="1" applyAlignment="1"><alignment wrapText="1" vertical="center"/></xf>'
          '<xf numFmtId="49" fontId="1" fillId="3" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyFill="1" applyAlignment="1"><alignment wrapText="1" vertical="center"/></xf>'
          '<xf numFmtId="49" fontId="1" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyAlignment="1"><alignment wrapText="1" vertical="center"/></xf>'
          '<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
          '<xf numFmtId="1" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
          '<cellStyles count="1"><cellStyle name="Обычный" xfId="0" builtinId="0"/></cellStyles></styleSheet>\n')

    style = {"r": 1, "p": 2, "o": 3}
    header = "".join(inline(f"{letters(i + 1)}1", h, style[need]) for i, (h, need, _) in enumerate(COLUMNS))
    r_col = letters(18)
    rows = [f'<row r="1" ht="60" customHeight="1">{header}</row>',
            f'<row r="2"><c r="{r_col}2" s="5"><f t="shared" ref="{r_col}2:{r_col}{ROWS + 1}" si="0">'
            'IF(OR(P2="",Q2=""),"",Q2-P2)</f></c></row>']
    for r in range(3, ROWS + 2):
        rows.append(f'<row r="{r}"><c r="{r_col}{r}" s="5"><f t="shared" si="0"/></c></row>')
    validations = []
    for i, (_, _, lst) in enumerate(COLUMNS):
        if lst:
            col = letters(i + 1)
            validations.append(f'<dataValidation type="list" allowBlank="1" showErrorMessage="1" sqref="{col}2:{col}{ROWS + 1}">'
                               f'<formula1>{lst}</formula1></dataValidation>')
    last = letters(len(COLUMNS))
    write("xl/worksheets/sheet1.xml", HEAD +
          f'<worksheet xmlns="{MAIN}" xmlns:r="{REL}"><dimension ref="A1:{last}{ROWS + 1}"/>'
          '<sheetViews><sheetView tabSelected="1" workbookViewId="0"><pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/></sheetView></sheetViews>'
          '<sheetFormatPr defaultRowHeight="15"/>'
          f'<cols><col min="1" max="{len(COLUMNS)}" width="22.7109375" style="4" customWidth="1"/></cols>'
          '<sheetData>\n' + "\n".join(rows) + '\n</sheetData>'
          f'<dataValidations count="{len(validations)}">' + "".join(validations) + '</dataValidations>'
          '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>\n')

    longest = max(len(v) for _, v in LISTS)
    lrows = ['<row r="1">' + "".join(inline(f"{letters(i + 1)}1", n) for i, (n, _) in enumerate(LISTS)) + '</row>']
    for r in range(longest):
        cells = "".join(inline(f"{letters(i + 1)}{r + 2}", v[r]) for i, (_, v) in enumerate(LISTS) if r < len(v))
        lrows.append(f'<row r="{r + 2}">{cells}</row>')
    write("xl/worksheets/sheet2.xml", HEAD +
          f'<worksheet xmlns="{MAIN}"><dimension ref="A1:{letters(len(LISTS))}{longest + 1}"/>'
          '<sheetData>\n' + "\n".join(lrows) + '\n</sheetData>'
          '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>\n')


if __name__ == "__main__":
    main()
