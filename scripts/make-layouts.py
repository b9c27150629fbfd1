#!/usr/bin/env python3
"""Writes the shipped layouts (data/layouts/*.fr3) of the documents Градикс prints.

Positions are given in millimetres and written in layout units (3.7795 per mm).
Every text field is a named object, so the parameters dialog can list and move it.
Run it after changing a layout here: python3 scripts/make-layouts.py
"""
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

LU = 3.7795
FONT = "Times New Roman"
OUT = Path(__file__).resolve().parent.parent / "data" / "layouts"


def num(v):
    s = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


def memo(name, x, y, w, h, text, size=12, bold=False, align="left", valign="top", wrap=True,
         frame=None, hide_zeros=False, gap=0.0, italic=False):
    a = [("name", name), ("left", num(x * LU)), ("top", num(y * LU)), ("width", num(w * LU)),
         ("height", num(h * LU)), ("font", FONT), ("size", num(size))]
    if bold:
        a.append(("bold", "1"))
    if italic:
        a.append(("italic", "1"))
    if align != "left":
        a.append(("hAlign", align))
    if valign != "top":
        a.append(("vAlign", valign))
    if not wrap:
        a.append(("wordWrap", "0"))
    if hide_zeros:
        a.append(("hideZeros", "1"))
    if frame:
        a += [("frame", frame), ("frameWidth", "1")]
    if gap:
        a.append(("gapX", num(gap * LU)))
    attrs = " ".join(f"{k}={quoteattr(v)}" for k, v in a)
    return f"   <memo {attrs}>{escape(text)}</memo>"


def barcode(name, x, y, w, h, text, level="M"):
    """A QR code fitted square into its box, quiet zone included."""
    a = [("type", "qr"), ("name", name), ("left", num(x * LU)), ("top", num(y * LU)), ("width", num(w * LU)),
         ("height", num(h * LU))]
    if level != "M":
        a.append(("level", level))
    attrs = " ".join(f"{k}={quoteattr(v)}" for k, v in a)
    return f"   <barcode {attrs}>{escape(text)}</barcode>"


def band(kind, name, h, items, dataset=None, stretch=False, repeat=True):
    a = f'type="{kind}" name="{name}" top="0" height="{num(h * LU)}"'
    if dataset:
        a += f' dataSet={quoteattr(dataset)}'
    if stretch:
        a += ' stretch="1"'
    if not repeat:
        a += ' repeat="0"'
    return f"  <band {a}>\n" + "\n".join(items) + "\n  </band>"


def page(width, height, landscape, margins, content, columns=1, column_width=0, name="Page1"):
    l, t, r, b = margins
    a = (f'name={quoteattr(name)} paperWidth="{num(width)}" paperHeight="{num(height)}" '
         f'orientation="{"landscape" if landscape else "portrait"}" marginLeft="{num(l)}" marginTop="{num(t)}" '
         f'marginRight="{num(r)}" marginBottom="{num(b)}"')
    if columns > 1:
        a += f' columns="{columns}" columnWidth="{num(column_width)}"'
    body = "\n".join(c if c.startswith("  <") else " " + c for c in content)
    return f' <page {a}>\n{body}\n </page>'


def report(name, pages, variables=()):
    """`variables`: the layout's own (name, expression) pairs."""
    head = "".join(f" <variable name={quoteattr(n)} value={quoteattr(v)}/>\n" for n, v in variables)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<report version="1" name={quoteattr(name)}>\n' + head + "\n".join(pages) + "\n</report>\n")


# --- Диплом: 290 x 205 mm, inner side, two halves of 145 mm ------------------------
def diploma():
    L, R, W = 10, 155, 125          # left and right columns, each centred in its half
    items = [
        memo("mmoInstitution", L, 38, W, 24, "[vuz_full_name]", 12, align="center"),
        memo("mmoInstitutionPlace", L, 63, W, 7, "[местоположение_уз]", 12, align="center"),
        memo("mmoRegNumber", L, 146, W, 7, '[Student."Диплом_рег_номер"]', 12, align="center"),
        memo("mmoIssueDate", L, 170, W, 7, "[Дата_выдачи] года", 12, align="center"),
        memo("mmoDuplicate", L, 185, W, 7, "[Дубликат]", 12, bold=True, align="center"),
        memo("mmoFullName", R, 50, W, 22, '[Student."ФИО"]', 16, bold=True, align="center"),
        memo("mmoSpeciality", R, 88, W, 18, '[Student."Специальность"]', 12, align="center"),
        memo("mmoQualification", R, 125, W, 14, '[Student."Квалификация"]', 14, bold=True, align="center"),
        memo("mmoProtocol", R, 160, W, 7, "Протокол № [Номер_протокола] от [Дата_решения] года", 12,
             align="center"),
    ]
    return report("Диплом ФГОС ВПО", [page(205, 290, True, (0, 0, 0, 0), items)])


# --- Приложение, лицевая сторона: A3 landscape, pages 4 (left) and 1 (right) ---------
def supplement_front():
    L, LW = 15, 180                 # left page
    R, RW = 225, 180                # right page
    V, VW = 270, 135                # values after the printed captions of the right page
    items = [
        # Right page: the institution, the document, the person, the qualification.
        memo("mmoInstitution", R, 30, RW, 20, "[vuz_full_name]", 12, align="center"),
        memo("mmoInstitutionPlace", R, 51, RW, 6, "[местоположение_уз]", 12, align="center"),
        memo("mmoRegNumber", R, 100, 85, 6, '[Student."Диплом_рег_номер"]', 12, align="center"),
        memo("mmoIssueDate", R + 95, 100, 85, 6, "[Дата_выдачи] года", 12, align="center"),
        memo("mmoDuplicate", R, 108, RW, 6, "[Дубликат]", 12, bold=True, align="center"),
        memo("mmoSurname", V, 125, VW, 6, "[Фамилия_Именительный]", 12, bold=True),
        memo("mmoFirstName", V, 132, VW, 6, "[Имя_Именительный]", 12, bold=True),
        memo("mmoPatronymic", V, 139, VW, 6, "[Отчество_Именительный]", 12, bold=True),
        memo("mmoBirthDate", V, 146, VW, 6, "[Дата_рождения] года", 12),
        memo("mmoPreviousDocument", V, 153, VW, 12,
             '[Student."Документ_пред_обр"], [Пред_обр_год] год', 11),
        memo("mmoEntranceTests", V, 166, VW, 6, "[Вступительные_испытания]", 12),
        memo("mmoStudyLength", V, 180, VW, 6, '[Student."срок_обуч"]', 12),
        memo("mmoProgrammeVolume", V, 187, VW, 6, "[общая_трудоемкость_прогаммы_недель]", 12),
        memo("mmoQualification", R, 205, RW, 12, '[Student."Квалификация"]', 12, bold=True, align="center"),
        memo("mmoSpeciality", R, 225, RW, 14, '[Student."Специальность"]', 12, align="center"),
        memo("mmoSpecialization", R, 241, RW, 6, '[Student."Специализация"]', 12, align="center"),
        # Left page: the lists that go on the front, the final attestation, notes.
        memo("mmoCourseWorks", L, 25, LW, 40, "[kurs_stolb]", 11),
        memo("mmoPractices", L, 70, LW, 30, "[pract_stolb]", 11),
        memo("mmoExaminations", L, 105, LW, 25, "[gos_stolb]", 11),
        memo("mmoFinalWork", L, 135, LW, 18, '[Student."Выпускная_работа"]', 11),
        memo("mmoFinalWorkMark", L, 154, LW, 6, "[ВКР_оценка]", 11),
        memo("mmoStateExam", L, 165, LW, 12, '[Student."ГАК"]', 11),
        memo("mmoStateExamMark", L, 178, LW, 6, "[ГАК_Оценка]", 11),
        memo("mmoNotes", L, 190, LW, 40,
             "[Доп_сведения_1]\n[Доп_сведения_2]\n[Доп_сведения_3]\n[Доп_сведения_4]\n[Доп_сведения_5]", 10),
        memo("mmoDirector", L + 95, 250, 85, 6, "[ФИО_директора]", 11),
        memo("mmoDean", L + 95, 262, 85, 6, "[ФИО_декана]", 11),
        memo("mmoSecretary", L + 95, 274, 85, 6, "[ФИО_секретаря]", 11),
    ]
    return report("Приложение к диплому ФГОС ВПО (лицевая сторона)", [page(297, 420, True, (0, 0, 0, 0), items)])


# --- Приложение, оборотная сторона: A3 landscape, the table on pages 2 and 3 ---------
def supplement_back(name, fgos):
    # The table runs down the left page, then down the right one (two columns 210 mm apart).
    NW, VX, VW, MX, MW = 108, 110, 27, 137, 43
    row = 5.0
    vol_disc = '[Дисциплины."Зачетные_единицы"] з.е.' if fgos else '[Дисциплины."Часов_всего"] час.'
    vol_fac = ('[Факультативные_Дисциплины."Зачетные_единицы"] з.е.' if fgos
               else '[Факультативные_Дисциплины."Часов_всего"] час.')
    vol_pract = ('[Практика."Зачетные_единицы"] з.е.' if fgos
                 else '[Практика."Продолжительность"] [Практика."Ед_измерения"]')

    def rows(prefix, ds, name_text, volume, mark):
        return band("masterData", f"bnd{prefix}", row, [
            memo(f"mmo{prefix}Name", 0, 0, NW, row, name_text, 10, valign="center"),
            memo(f"mmo{prefix}Volume", VX, 0, VW, row, volume, 10, align="center", valign="center",
                 wrap=False, hide_zeros=True),
            memo(f"mmo{prefix}Mark", MX, 0, MW, row, mark, 10, align="center", valign="center", wrap=False,
                 hide_zeros=True),
        ], dataset=ds, stretch=True)

    def header(prefix, caption, volume="", volume_name=None):
        items = [memo(f"mmo{prefix}Caption", 0, 0, NW, row + 1, caption, 10, bold=True, valign="center")]
        if volume:
            items.append(memo(volume_name, VX, 0, VW, row + 1, volume, 10, bold=True, align="center",
                              valign="center", wrap=False, hide_zeros=True))
        return band("header", f"bndHeader{prefix}", row + 1, items)

    gia_volume = '[Госэкзамены."Общая_трудоемкость"] з.е.' if fgos else '[Госэкзамены."Общая_длительность"]'
    pract_total = ('[Практика."Общая_трудоемкость"] з.е.' if fgos
                   else '[Практика."Общая_продолжительность"] [Практика."Ед_измерения_всего"]')
    content = [
        rows("Disciplines", "Дисциплины", '[Дисциплины."Название_дисциплины"]', vol_disc,
             '[Дисциплины."Оценка"]'),
        header("Practics", "Практики", pract_total, "mmoPracticsTotal"),
        rows("Practics", "Практика", '[Практика."Наименование"]', vol_pract, '[Практика."Оценка"]'),
        header("Examinations", "Итоговая государственная аттестация", gia_volume, "mmoExaminationsTotal"),
        rows("Examinations", "Госэкзамены", '[Госэкзамены."Наименование"]', "", '[Госэкзамены."Оценка"]'),
        band("reportSummary", "bndTotals", 2 * row + 2, [
            memo("mmoProgrammeVolumeCaption", 0, 1, NW, row, "Объем образовательной программы", 10, bold=True),
            memo("mmoProgrammeVolume", VX, 1, VW + MW, row, "[общая_трудоемкость_прогаммы_недель]", 10,
                 align="center", wrap=False),
            memo("mmoClassroomHoursCaption", 0, row + 1, NW, row,
                 "в том числе аудиторных часов", 10),
            memo("mmoClassroomHours", VX, row + 1, VW, row, '[Student."Общая_трудоемкость_аудиторных"] час.', 10,
                 align="center", wrap=False, hide_zeros=True),
        ]),
        header("CourseWorks", "Курсовые работы"),
        rows("CourseWorks", "Курсовые", '[Курсовые."Наименование"]', "", '[Курсовые."Оценка"]'),
        header("OptionalDisciplines", "Факультативные дисциплины"),
        rows("OptionalDisciplines", "Факультативные_Дисциплины",
             '[Факультативные_Дисциплины."Название_дисциплины"]', vol_fac, '[Факультативные_Дисциплины."Оценка"]'),
    ]
    # Summary bands print after all data bands whatever their place in the file.
    return report(name, [page(297, 420, True, (15, 25, 225, 15), content, columns=2, column_width=210)])


# --- Диплом СПО, образец 2023 года --------------------------------------------------
# Every size and zone of the 2023 blanks stands here, so fitting an office's measured blank
# is a change of these numbers (and a few millimetres in the parameters dialog).
SPO_TITLE = dict(
    sheet=(290, 205),           # the title's inner side, landscape; halves of 145 mm
    left=(10, 125),             # left half: column start and width (centred in the half)
    right=(155, 125),           # right half
    institution=(45, 24), place=(70, 7), reg_number=(118, 7), issue_date=(138, 7), duplicate=(150, 7),
    qr=(10, 165, 30),           # the white 30 x 30 mm field in the lower-left corner of the left half
    full_name=(50, 22), speciality=(92, 18), qualification=(128, 14), protocol=(160, 7),
)
SPO_SUPPLEMENT = dict(
    sheet=(420, 297),           # A3 landscape, folded into four A4 pages; each side one page of the layout
    front_left=(15, 180),       # page 4: additional information, signatures
    front_right=(225, 180),     # page 1: the graduate and the document
    values=(270, 135),          # values after the printed captions of page 1
    table_margins=(15, 25, 225, 15), table_column=210,   # pages 2 and 3 of the reverse side
    table=(108, 110, 27, 137, 43),   # name width; hours column start, width; mark column start, width
    row=5.0,
)
SPO_DOCUMENT = "Диплом о среднем профессиональном образовании"


def spo_diploma_2023():
    t = SPO_TITLE
    L, W = t["left"]
    R, RW = t["right"]
    qx, qy, qs = t["qr"]

    def at(key):
        return t[key]

    items = [
        memo("mmoInstitution", L, *at("institution")[:1], W, at("institution")[1], "[vuz_full_name]", 12,
             align="center"),
        memo("mmoInstitutionPlace", L, at("place")[0], W, at("place")[1], "[местоположение_уз]", 12, align="center"),
        memo("mmoRegNumber", L, at("reg_number")[0], W, at("reg_number")[1], '[Student."Диплом_рег_номер"]', 12,
             align="center"),
        memo("mmoIssueDate", L, at("issue_date")[0], W, at("issue_date")[1], "[Дата_выдачи] года", 12,
             align="center"),
        memo("mmoDuplicate", L, at("duplicate")[0], W, at("duplicate")[1], "[Дубликат]", 12, bold=True,
             align="center"),
        barcode("QR_код_документа", qx, qy, qs, qs, "[QR_код]"),
        memo("mmoFullName", R, at("full_name")[0], RW, at("full_name")[1], '[Student."ФИО"]', 16, bold=True,
             align="center", valign="center"),
        memo("mmoSpeciality", R, at("speciality")[0], RW, at("speciality")[1], "[Специальность_с_кодом]", 12,
             align="center"),
        memo("mmoQualification", R, at("qualification")[0], RW, at("qualification")[1],
             '[Student."Квалификация"]', 14, bold=True, align="center"),
        memo("mmoProtocol", R, at("protocol")[0], RW, at("protocol")[1],
             "Протокол № [Номер_протокола] от [Дата_решения] года", 12, align="center"),
    ]
    width, height = t["sheet"]
    return report("Диплом о среднем профессиональном образовании (образец 2023 года)",
                  [page(height, width, True, (0, 0, 0, 0), items)],
                  variables=[("Наименование_документа", f"'{SPO_DOCUMENT}'")])


def spo_supplement_2023():
    t = SPO_SUPPLEMENT
    L, LW = t["front_left"]
    R, RW = t["front_right"]
    V, VW = t["values"]
    front = [
        # Page 1: the institution, the document, the person, the programme.
        memo("mmoInstitution", R, 30, RW, 20, "[vuz_full_name]", 12, align="center"),
        memo("mmoInstitutionPlace", R, 51, RW, 6, "[местоположение_уз]", 12, align="center"),
        memo("mmoRegNumber", R, 100, 85, 6, '[Student."Диплом_рег_номер"]', 12, align="center"),
        memo("mmoIssueDate", R + 95, 100, 85, 6, "[Дата_выдачи] года", 12, align="center"),
        memo("mmoDuplicate", R, 108, RW, 6, "[Дубликат]", 12, bold=True, align="center"),
        memo("mmoSurname", V, 125, VW, 6, "[Фамилия_Именительный]", 12, bold=True),
        memo("mmoFirstName", V, 132, VW, 6, "[Имя_Именительный]", 12, bold=True),
        memo("mmoPatronymic", V, 139, VW, 6, "[Отчество_Именительный]", 12, bold=True),
        memo("mmoBirthDate", V, 146, VW, 6, "[Дата_рождения] года", 12),
        memo("mmoPreviousDocument", V, 153, VW, 12, '[Student."Документ_пред_обр"], [Пред_обр_год] год', 11),
        memo("mmoStudyLength", V, 180, VW, 6, '[Student."срок_обуч"]', 12),
        memo("mmoSpeciality", R, 205, RW, 14, "[Специальность_с_кодом]", 12, align="center"),
        memo("mmoQualification", R, 225, RW, 12, '[Student."Квалификация"]', 12, bold=True, align="center"),
        # Page 4: additional information and the signatures.
        memo("mmoNotes", L, 40, LW, 150,
             "[Доп_сведения_1]\n[Доп_сведения_2]\n[Доп_сведения_3]\n[Доп_сведения_4]\n[Доп_сведения_5]", 10),
        memo("mmoDirector", L + 95, 250, 85, 6, "[ФИО_директора]", 11),
        memo("mmoSecretary", L + 95, 262, 85, 6, "[ФИО_секретаря]", 11),
    ]

    NW, VX, VW2, MX, MW = t["table"]
    row = t["row"]

    def rows(prefix, ds, name_text, volume, mark):
        return band("masterData", f"bndSpo{prefix}", row, [
            memo(f"mmo{prefix}Name", 0, 0, NW, row, name_text, 10, valign="center"),
            memo(f"mmo{prefix}Volume", VX, 0, VW2, row, volume, 10, align="center", valign="center", wrap=False,
                 hide_zeros=True),
            memo(f"mmo{prefix}Mark", MX, 0, MW, row, mark, 10, align="center", valign="center", wrap=False,
                 hide_zeros=True),
        ], dataset=ds, stretch=True)

    def header(prefix, caption, volume="", including=False):
        """A list's heading, printed once: the rows that run on into the next column go on
        without it. With `including` the line «в том числе:» follows, the list's parts under it."""
        items = [memo(f"mmo{prefix}Caption", 0, 0, NW, row + 1, caption, 10, bold=True, valign="center")]
        if volume:
            items.append(memo(f"mmo{prefix}Total", VX, 0, VW2, row + 1, volume, 10, bold=True, align="center",
                              valign="center", wrap=False, hide_zeros=True))
        height = row + 1
        if including:
            items.append(memo(f"mmo{prefix}Including", 0, row + 1, NW, row, "в том числе:", 10, valign="center"))
            height += row
        return band("header", f"bndSpoHeader{prefix}", height, items, repeat=False)

    # Every volume of the hours column is in academic hours; a practice's in the journal's
    # practice unit with its word (the check before printing wants hours for this document).
    table = [
        rows("Disciplines", "Дисциплины", '[Дисциплины."Название_дисциплины"]', '[Дисциплины."Часов_всего"] час.',
             '[Дисциплины."Оценка"]'),
        header("Practics", "Практика", '[Практика."Общая_продолжительность"] [Практика."Ед_измерения_всего"]',
               including=True),
        rows("Practics", "Практика", '[Практика."Наименование"]',
             '[Практика."Продолжительность"] [Практика."Ед_измерения"]', '[Практика."Оценка"]'),
        header("FinalAttestation", "Государственная итоговая аттестация", '[Экзамены_ГИА."Объем_часов"] час.',
               including=True),
        band("masterData", "bndSpoFinalWork", row, [
            memo("mmoFinalWork", 0, 0, NW, row, 'Выпускная квалификационная работа «[Student."Выпускная_работа"]»',
                 10, valign="center"),
            memo("mmoFinalWorkMark", MX, 0, MW, row, "[ВКР_оценка]", 10, align="center", valign="center",
                 wrap=False),
        ], stretch=True),
        rows("Examinations", "Экзамены_ГИА", '[Экзамены_ГИА."Наименование"]', "", '[Экзамены_ГИА."Оценка"]'),
        header("CourseWorks", "Курсовые работы (проекты)"),
        rows("CourseWorks", "Курсовые", '[Курсовые."Наименование"]', "", '[Курсовые."Оценка"]'),
        band("masterData", "bndSpoTotals", 2 * row + 2, [
            memo("mmoProgrammeHoursCaption", 0, 1, NW, row, "ВСЕГО", 10, bold=True),
            memo("mmoProgrammeHours", VX, 1, VW2, row, '[Student."Общая_трудоемкость"] час.', 10, bold=True,
                 align="center", wrap=False),
            memo("mmoClassroomHoursCaption", 0, row + 1, NW, row, "в том числе аудиторных часов", 10),
            memo("mmoClassroomHours", VX, row + 1, VW2, row, '[Student."Общая_трудоемкость_аудиторных"] час.', 10,
                 align="center", wrap=False),
        ]),
        header("OptionalDisciplines", "Факультативные дисциплины"),
        rows("OptionalDisciplines", "Факультативные_Дисциплины", '[Факультативные_Дисциплины."Название_дисциплины"]',
             '[Факультативные_Дисциплины."Часов_всего"] час.', '[Факультативные_Дисциплины."Оценка"]'),
    ]
    width, height = t["sheet"]
    return report("Приложение к диплому о среднем профессиональном образовании (образец 2023 года)", [
        page(height, width, True, (0, 0, 0, 0), front, name="FrontSide"),
        page(height, width, True, t["table_margins"], table, columns=2, column_width=t["table_column"],
             name="ReverseSide"),
    ], variables=[("Наименование_документа", f"'Приложение к диплому о среднем профессиональном образовании'")])


# --- Контрольный черновик: plain A4, every datum labelled ----------------------------
def check_draft():
    LW, VX, VW = 62, 62, 118
    lines = [
        ("FullName", "Фамилия, имя, отчество:", '[Student."ФИО"]'),
        ("DativeName", "Дательный падеж:", '[Student."ФИО_Дательный"]'),
        ("Sex", "Пол:", "[Пол]"),
        ("BirthDate", "Дата рождения:", "[Дата_рождения] года"),
        ("BirthPlace", "Место рождения:", "[Место_рождения]"),
        ("PreviousDocument", "Документ о предыдущем образовании:",
         '[Student."Документ_пред_обр"], серия [Серия_документа_пред_образовании] № '
         '[Номер_документа_пред_образовании], [Пред_обр_год] год'),
        ("PreviousDocumentIssuer", "Выдан:", '[Student."Документ_пред_обр_выдан"]'),
        ("EntranceTests", "Вступительные испытания:", "[Вступительные_испытания]"),
        ("Entered", "Поступил(а):", '[Student."поступил_в"], [Student."поступил_год"] год'),
        ("Finished", "Завершил(а):", '[Student."закончил_в"], [Student."закончил_год"] год'),
        ("StudyLength", "Срок обучения:", '[Student."срок_обуч"]'),
        ("Speciality", "Специальность:", '[Student."Специальность"]'),
        ("Specialization", "Специализация:", '[Student."Специализация"]'),
        ("Qualification", "Квалификация:", '[Student."Квалификация"]'),
        ("SpecialTitle", "Специальное звание:", "[специальное_звание]"),
        ("Training", "Подготовки:", "[Подготовки_кого]"),
        ("Document", "Диплом:", '[Student."Диплом_О"] № [Student."Диплом_номер"], рег. номер '
                                '[Student."Диплом_рег_номер"] [Дубликат]'),
        ("IssueDate", "Дата выдачи:", "[Дата_выдачи] года"),
        ("Protocol", "Протокол ГЭК:", "№ [Номер_протокола] от [Дата_решения] года"),
        ("Order", "Приказ об отчислении:",
         '№ [Student."Номер_приказа_отчисл"] от [Student."Дата_приказа_отчисл"]'),
        ("FinalWork", "Выпускная работа:", '[Student."Выпускная_работа"]; оценка: [ВКР_оценка]'),
        ("StateExam", "Междисциплинарный экзамен:", '[Student."ГАК"]; оценка: [ГАК_Оценка]'),
        ("ProgrammeVolume", "Трудоемкость программы:",
         '[общая_трудоемкость_прогаммы_недель], аудиторных часов: [Student."Общая_трудоемкость_аудиторных"]'),
        ("SupplementPages", "Страниц в приложении:",
         "[Приложение_число_страниц] ([Приложение_число_страниц_прописью])"),
        ("Institution", "Учебное заведение:", "[vuz_full_name], [местоположение_уз]"),
    ]
    h = 5.5
    content = [band("reportTitle", "bndTitle", 12, [
        memo("mmoTitle", 0, 0, 180, 8, "Контрольный черновик", 14, bold=True, align="center", wrap=False)])]
    for key, label, value in lines:
        content.append(band("reportTitle", f"bnd{key}", h, [
            memo(f"mmo{key}Caption", 0, 0, LW, h, label, 10, bold=True),
            memo(f"mmo{key}", VX, 0, VW, h, value, 10),
        ], stretch=True))

    cols = [("Name", 0, 96, "left"), ("Credits", 96, 18, "center"), ("Hours", 114, 18, "center"),
            ("Classroom", 132, 18, "center"), ("Mark", 150, 30, "center")]

    def table(prefix, caption, ds, heads, values, footer=None):
        out = [band("header", f"bndDraftHeader{prefix}", 2 * h + 1, [
            memo(f"mmoDraft{prefix}Caption", 0, 1, 180, h, caption, 11, bold=True),
        ] + [memo(f"mmoDraft{prefix}Head{c[0]}", c[1], h + 1, c[2], h, t, 9, bold=True, align=c[3], wrap=False,
                  frame="all", gap=1) for c, t in zip(cols, heads) if t is not None])]
        out.append(band("masterData", f"bndDraft{prefix}", h, [
            memo(f"mmoDraft{prefix}{c[0]}", c[1], 0, c[2], h, t, 9, align=c[3], frame="all", gap=1)
            for c, t in zip(cols, values) if t is not None], dataset=ds, stretch=True))
        if footer:
            out.append(band("footer", f"bndDraftFooter{prefix}", h, [
                memo(f"mmoDraft{prefix}Total", 0, 0, 180, h, footer, 9, italic=True)]))
        return out

    D, F, P = "Дисциплины", "Факультативные_Дисциплины", "Практика"
    content += table("Disciplines", "Дисциплины", D, ["Наименование", "З.е.", "Часов", "Аудит.", "Оценка"],
                     [f'[{D}."Название_дисциплины_номер"]', f'[{D}."Зачетные_единицы"]', f'[{D}."Часов_всего"]',
                      f'[{D}."Часов_аудиторных"]', f'[{D}."Оценка"]'])
    content += table("OptionalDisciplines", "Факультативные дисциплины", F,
                     ["Наименование", "З.е.", "Часов", "Аудит.", "Оценка"],
                     [f'[{F}."Название_дисциплины_номер"]', f'[{F}."Зачетные_единицы"]', f'[{F}."Часов_всего"]',
                      f'[{F}."Часов_аудиторных"]', f'[{F}."Оценка"]'])
    content += table("Practics", "Практики", P, ["Наименование", "З.е.", "Длит.", None, "Оценка"],
                     [f'[{P}."Наименование"]', f'[{P}."Зачетные_единицы"]',
                      f'[{P}."Продолжительность"] [{P}."Ед_измерения"]', None, f'[{P}."Оценка"]'],
                     footer=f'Всего: [{P}."Общая_трудоемкость"] з.е., [{P}."Общая_продолжительность"] '
                            f'[{P}."Ед_измерения_всего"]')
    content += table("Examinations", "Государственные экзамены", "Госэкзамены",
                     ["Наименование", None, None, None, "Оценка"],
                     ['[Госэкзамены."Наименование"]', None, None, None, '[Госэкзамены."Оценка"]'],
                     footer='Итоговая аттестация: [Госэкзамены."Общая_трудоемкость"] з.е., '
                            '[Госэкзамены."Общая_длительность"]')
    content += table("CourseWorks", "Курсовые работы", "Курсовые", ["Наименование", None, None, None, "Оценка"],
                     ['[Курсовые."Наименование"]', None, None, None, '[Курсовые."Оценка"]'])
    content += table("Notes", "Дополнительные сведения", "Примечания", ["Текст", None, None, None, None],
                     ['[Примечания."Наименование"]', None, None, None, None])
    content.append(band("pageFooter", "bndPageFooter", 6, [
        memo("mmoPageFooter", 0, 1, 180, 5, 'Контрольный черновик: [Student."ФИО"], страница [Page#]', 8,
             italic=True, align="right", wrap=False)]))
    return report("Контрольный черновик", [page(210, 297, False, (20, 10, 10, 10), content)])


def table_columns(cols, head_height, row_height, size, small=()):
    """Framed header captions and row cells of a list, side by side; keys in `small` one point smaller."""
    head, rows, x = [], [], 0
    for key, caption, w, value, align in cols:
        head.append(memo(f"mmoHead{key}", x, 0, w, head_height, caption, size, bold=True, align="center",
                         valign="center", frame="all", gap=1))
        rows.append(memo(f"mmo{key}", x, 0, w, row_height, value, size - 1 if key in small else size, align=align,
                         valign="center", frame="all", gap=1))
        x += w
    return head, rows


# --- Книга регистрации: A4 landscape table over the journal ---------------------------
def register_book():
    cols = [("Number", "№ п/п", 14, "[first_line_number + <Line#> - 1]", "center"),
            ("FullName", "Фамилия, имя, отчество", 60, '[Student_list."ФИО"]', "left"),
            ("Document", "Серия и номер документа", 30, '[Student_list."Диплом_номер"]', "center"),
            ("RegNumber", "Рег. номер", 20, '[Student_list."Диплом_рег_номер"]', "center"),
            ("Speciality", "Специальность", 45, "[Специальность_с_кодом]", "left"),
            ("Qualification", "Квалификация", 35, '[Student_list."Квалификация"]', "left"),
            ("Decision", "Решение ГЭК: дата, № протокола", 30, "[Дата_решения], № [Номер_протокола]", "center"),
            ("IssueDate", "Дата выдачи", 23, "[Дата_выдачи]", "center"),
            ("Signature", "Подпись получателя", 20, "", "center")]
    # Long texts (speciality, qualification) in a smaller size keep the row at its height.
    head, rows = table_columns(cols, 12, 12, 9, small=("Speciality", "Qualification"))
    content = [
        band("reportTitle", "bndTitle", 22, [
            memo("mmoTitle", 0, 0, 277, 7, "Книга регистрации выданных документов", 14, bold=True,
                 align="center", wrap=False),
            memo("mmoInstitution", 0, 8, 277, 12, "[Учебное_заведение]", 11, align="center")]),
        band("header", "bndHeader", 12, head),
        band("masterData", "bndRows", 12, rows, dataset="Student_list", stretch=True),
        band("pageFooter", "bndPageFooter", 6, [
            memo("mmoPageNumber", 0, 1, 277, 5, "Лист [Page#]", 8, align="right", wrap=False)]),
    ]
    return report("Книга регистрации", [page(210, 297, True, (10, 10, 10, 10), content)])


# --- Список выпускников: A4 portrait table of the group ------------------------------
def graduate_list():
    cols = [("Number", "№", 10, "[Line#]", "center"),
            ("FullName", "Фамилия, имя, отчество", 70, '[Student_list."ФИО"]', "left"),
            ("BirthDate", "Дата рождения", 25, '[Student_list."Дата_рождения"]', "center"),
            ("Document", "Серия и номер диплома", 35, '[Student_list."Диплом_номер"]', "center"),
            ("RegNumber", "Рег. номер", 25, '[Student_list."Диплом_рег_номер"]', "center"),
            ("IssueDate", "Дата выдачи", 25, '[Student_list."Дата_выдачи"]', "center")]
    head, rows = table_columns(cols, 10, 7, 10)
    content = [
        band("reportTitle", "bndTitle", 22, [
            memo("mmoTitle", 0, 0, 190, 7, "Список выпускников", 14, bold=True, align="center", wrap=False),
            memo("mmoInstitution", 0, 8, 190, 12, "[Учебное_заведение], [Год_окончания] год", 11,
                 align="center")]),
        band("header", "bndHeader", 10, head),
        band("masterData", "bndRows", 7, rows, dataset="Student_list", stretch=True),
        band("pageFooter", "bndPageFooter", 6, [
            memo("mmoPageNumber", 0, 1, 190, 5, "Лист [Page#]", 8, align="right", wrap=False)]),
    ]
    return report("Список выпускников", [page(210, 297, False, (10, 10, 10, 10), content)])


LAYOUTS = {
    "diploma": diploma,
    "supplement-front": supplement_front,
    "supplement-back": lambda: supplement_back("Приложение к диплому ВПО (оборотная сторона)", False),
    "supplement-back-fgos": lambda: supplement_back("Приложение к диплому ФГОС ВПО (оборотная сторона)", True),
    "check-draft": check_draft,
    "register-book": register_book,
    "graduate-list": graduate_list,
    "spo-diploma-2023": spo_diploma_2023,
    "spo-supplement-2023": spo_supplement_2023,
}

if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for name, build in LAYOUTS.items():
        (OUT / f"{name}.fr3").write_text(build(), encoding="utf-8")
        print(OUT / f"{name}.fr3")
