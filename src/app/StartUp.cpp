#include "app/StartUp.h"

#include "app/StartupRules.h"
#include "app/TMainForm.h"
#include "app/TSplashPicForm.h"
#include "core/InstallFolder.h"
#include "help/HelpFiles.h"
#include "journal/JournalFile.h"
#include "journal/JournalRecovery.h"
#include "session/JournalSession.h"

#include <QApplication>
#include <QScreen>

namespace StartUp {

void run(TMainForm &form, const Options &options)
{
    const QString journal = StartupRules::commandLineJournal(options.arguments, options.startDirectory);

    form.setHelpFile(InstallFolder::resolve(HelpFiles::HelpFileName));
    form._FormCreate();
    StartupRules::restoreGeometry([&form](const QString &key) { return form.mainSettings().GetValue(key); },
                                  form);

    if (options.showSplashPicture) {
        TSplashPicForm splash;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            splash.move(screen->availableGeometry().center() - splash.rect().center());
        splash.show();
        QApplication::processEvents();
        // The card editor is the slowest window to build.
        form.createCardEditor();
        QApplication::processEvents();
        splash.hide();
    }

    form.createCardEditor();
    // Changes a crash kept from being saved come first; a recovered journal stays open
    // in place of the one named on the command line.
    JournalFile *file = form.session().journalFile();
    const bool recovered = file && JournalRecovery::offer(*file, form.prompter());
    if (!journal.isEmpty() && !recovered)
        form.session().open(journal);
    form.OfferStartChoice();
}

} // namespace StartUp
