#pragma once

#include "ScriptedDialogRunner.h"

#include "app/MainListView.h"
#include "app/StartUp.h"
#include "app/TMainForm.h"
#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "core/TSettings.h"
#include "journal/TGradixZQuery.h"

#include <SQLiteCpp/Database.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// One run of the program in a scratch installation folder holding the empty journal,
// with a scratch per-user store, a scripted prompter and scripted dialogs.
struct Program {
    QTemporaryDir install;
    QTemporaryDir store;
    QTemporaryDir files;   // journals of the test
    QTemporaryDir temp;    // the temporary folder of this run: working copies, and leftovers of others stay out
    QByteArray oldTemp = qgetenv("TMPDIR");
    ScriptedPrompter prompter;
    ScriptedDialogRunner dialogs;
    std::unique_ptr<TMainForm> form;

    Program()
    {
        InstallFolder::setPath(install.path());
        qputenv("TMPDIR", temp.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        QFile::copy(GRADIX_BIN_DIR "/template.db3", install.filePath("template.db3"));
        QFile::copy(GRADIX_BIN_DIR "/sql.ini", install.filePath("sql.ini"));
        createForm();
    }
    ~Program()
    {
        form.reset();
        InstallFolder::setPath({});
        qputenv("TMPDIR", oldTemp);
    }

    void createForm()
    {
        form = std::make_unique<TMainForm>();
        form->setPrompter(&prompter);
        form->setDialogRunner(&dialogs);
    }

    QString iniPath() const { return install.filePath("gradix.ini"); }

    void writeIni(const QString &text) const
    {
        QFile file(iniPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toLatin1());
    }

    TSettings readIni() const
    {
        TSettings settings;
        settings.LoadSection(iniPath(), "main");
        return settings;
    }

    void start(const QStringList &arguments = {"gradix"}, const QString &startDirectory = {})
    {
        StartUp::run(*form, {arguments, startDirectory.isEmpty() ? install.path() : startDirectory, false});
    }

    void trigger(const char *command) { form->action(command)->trigger(); }

    // The main list's row of a graduate by full name; -1 when the list has none.
    int rowOf(const QString &fio) const
    {
        for (int r = 0; r < form->mainList()->rowCount(); ++r)
            if (form->mainList()->cellText(r, 1) == fio)
                return r;
        return -1;
    }

    struct Graduate {
        QString fio;
        QString birthDate;   // as stored, "yyyy-mm-dd"
        QString number;
        QString regNumber;
        QVariant issueDate;  // null for none
    };

    // A journal of kind `kind` made from the empty journal, with these graduates in
    // this database order and the given `sort` property.
    QString makeJournal(const QString &name, const QList<Graduate> &graduates, const QString &sort = {},
                        int kind = 2)
    {
        const QString path = files.filePath(name);
        QFile::remove(path);
        QFile::copy(GRADIX_BIN_DIR "/template.db3", path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE);
        TGradixZQuery q(db);
        q.exec("delete from properties");
        q.exec("insert into properties (template_name, uz_name, listtype) values ('', '', ?)", {kind});
        if (!sort.isEmpty()) {
            q.tryExec("alter table properties add column sort char(20)");
            q.exec("update properties set sort=?", {sort});
        }
        for (const Graduate &g : graduates)
            q.exec("insert into students (FIO, dat_FIO, birth_date, diplom_sn, diplom_regnum, diplom_work, gak,"
                   " dok_pred, dok_pred_num, school, uz_postupil, uz_zakonchil, kvalify, specialnost, specialize,"
                   " prikaz_num, vid_date) values (?, '', ?, ?, ?, '', '', '', '', '', '', '', '', '', '', '', ?)",
                   {g.fio, g.birthDate, g.number, g.regNumber, g.issueDate});
        return path;
    }

    QStringList listColumn(int column) const
    {
        QStringList cells;
        for (int r = 0; r < form->mainList()->rowCount(); ++r)
            cells << form->mainList()->cellText(r, column);
        return cells;
    }
};
