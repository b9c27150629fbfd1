#pragma once

#include "cards/CardKeys.h"

#include <QString>
#include <QStringList>

class TSettings;

// What the card editor shows and keeps for a journal kind and a mode, apart from its
// widgets: which tabs and fields, their captions, which values a template keeps, what a
// new card takes from a template. The editor (TStudentsForm) asks these rules; tests ask
// them without a screen.
//
// Journal kinds: 1 a school class, 2 a college or university group (academic
// certificates), 3 a college group issuing the 2023 diplomas.
class CardEditorRules {
public:
    enum class Mode { Card, Template };

    CardEditorRules(Mode mode, int kind) : m_mode(mode), m_kind(kind) {}

    Mode mode() const { return m_mode; }
    int kind() const { return m_kind; }
    bool isCard() const { return m_mode == Mode::Card; }

    // ---- Tabs and window ----
    // Whether the tab of object name `tabName` ("KursTab", "MarkTab", "FrdoTab", ...) is shown.
    bool showsTab(const QString &tabName) const;
    QString studentTabCaption() const;     // "Студент", for a class "Выпускник"
    QString windowCaption() const;         // "Карточка студента", for a class "Карточка учащегося"
    // The discipline list's credit units and hours (columns 2 and 3); a class has none.
    bool showsDisciplineVolumes() const { return !isClass(); }
    // A class keeps its notes as lines of one memo rather than as a list.
    bool notesAsMemo() const { return isClass(); }
    // "Из шаблона" and "Создать шаблон из карточки" belong to a card.
    bool offersTemplateButtons() const { return isCard(); }

    // ---- Fields ----
    bool showsField(const CardKeys::StudentField &field) const;
    // A template holds no personal fields: they are shown there, not edited.
    bool editsField(const CardKeys::StudentField &field) const;
    // The caption before the field: the 2023 diplomas count the programme in academic
    // hours; a college group has a state examination commission, ГЭК, not ГАК.
    QString fieldCaption(const CardKeys::StudentField &field) const;
    // The fields whose caption depends on the kind.
    static const QStringList &captionsByKind();

    // ---- What a template keeps ----
    // A template holds only what was filled in and may be edited there, so that applying
    // it never puts an empty or made-up value over a card's own; a card writes every
    // field, empty ones too, so saving clears what the user emptied.
    bool keepsField(const CardKeys::StudentField &field, const QString &value) const;
    // An empty list (no rows, or a first row without a name) in a template leaves the
    // card's list alone.
    bool keepsList(int rowCount, const QString &firstName) const;
    // The notes kept as a memo: a template keeps them when there are any lines.
    bool keepsNotes(int lineCount) const { return isCard() || lineCount > 0; }

    // ---- Loading a card ----
    // The parts of a card loaded into the editor. With `autoLoad` (a new card from the
    // journal's template) only those the main settings' flags ("AutoLoadStudent",
    // "AutoKurs", ...) name; otherwise all.
    struct Parts {
        bool student = true, courseWorks = true, practices = true, examinations = true, disciplines = true,
             notes = true;
    };
    static Parts partsToLoad(const TSettings *mainSettings, bool autoLoad);

    // The entry year a card keeps when its field is left empty: the year that says "none".
    static inline const QString noEntryYear = QStringLiteral("1900");

private:
    bool isClass() const { return m_kind == 1; }

    Mode m_mode;
    int m_kind;
};
