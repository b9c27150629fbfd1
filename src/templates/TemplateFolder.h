#pragma once

#include "core/TSettings.h"

#include <QStringList>

// The speciality templates: files "<name>.dtmpl" in the templates folder, each an INI
// file whose section "student" holds one card list (CardKeys) with the settings files'
// value escape.
//
//     TemplateFolder folder(mainSettings.GetValue("templatepath"));
//     QString error;
//     TSettings templ = folder.read("Экономика", &error);   // missing file: empty list
//     folder.save("Экономика 2", templ, &error);
class TemplateFolder {
public:
    static constexpr char section[] = "student";
    static constexpr char extension[] = ".dtmpl";

    // A relative folder lies in the installation folder.
    explicit TemplateFolder(const QString &folder);

    const QString &folder() const { return folder_; }
    QString filePath(const QString &name) const;
    bool exists(const QString &name) const;

    // Template names in the order the file system gives them. False, with the system's
    // error text, when the folder cannot be read.
    bool names(QStringList &names, QString *error = nullptr) const;
    // The same, none when the folder cannot be read (the wizard's and the properties' lists).
    QStringList names() const;

    // The template's card list. A missing file gives an empty list without an error; a
    // file that cannot be read or is no template gives an empty list and an error text
    // naming the file.
    TSettings read(const QString &name, QString *error = nullptr) const;

    // Replaces the template's section "student" by exactly `card` (other sections of the
    // file stay), through a temporary file. False, with a Russian error text, when the
    // name cannot be a template name or the file cannot be written; nothing is written.
    bool save(const QString &name, const TSettings &card, QString *error = nullptr) const;

    // Deletes the template's file. False, with an error text, when it could not be.
    bool remove(const QString &name, QString *error = nullptr) const;

    // Creates the folder when it does not exist yet. False, with an error text, when it
    // cannot be created.
    bool create(QString *error = nullptr) const;

    // A name is refused when it is empty or would lead out of the folder ("/", "\\",
    // "..", characters a file name cannot hold), ends in a dot or a space, or is the
    // name of a Windows device ("CON", "NUL", "COM1", also with an extension). Empty text
    // when the name is good.
    static QString nameProblem(const QString &name);
    static bool isDeviceName(const QString &name);

    // The journal's template: `templ` of the journal properties in the folder named by
    // `templatepath` of the main settings. An empty name or a missing file gives an
    // empty list.
    static TSettings readJournalTemplate(const TSettings &mainSettings, const TSettings &journalProperties,
                                         QString *error = nullptr);

private:
    QString folder_;
};
