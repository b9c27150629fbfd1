#include "app/Pictures.h"
#include "app/StartUp.h"
#include "app/StartupRules.h"
#include "app/TMainForm.h"
#include "core/ProgramIdentity.h"
#include "core/RussianLanguage.h"
#include "core/WidgetPrompter.h"
#include "core/Windows1251.h"
#include "server/ServerLogin.h"

#include "GradixVersion.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    RussianLanguage::install(app);
    // Taken before anything can change the current directory.
    const QString startDirectory = QDir::currentPath();
    // Per-user settings (printer offsets and the like) go under the maker's key.
    ProgramIdentity::apply(QStringLiteral(GRADIX_VERSION), StartupRules::ApplicationTitle);
    // The desktop entry "gradix.desktop": its icon and name in the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral("gradix"));
    Pictures::useDesktopIconTheme();
    QApplication::setWindowIcon(Pictures::applicationIcon());
    WidgetPrompter prompter;
    if (!Windows1251::checkAvailable(prompter))
        return 1;

    // A server's password libpq finds nowhere is asked; the answer stays in memory.
    ServerLogin::setPasswordAsker([](const QString &question) -> std::optional<QString> {
        bool ok = false;
        const QString answer = QInputDialog::getText(QApplication::activeWindow(), QStringLiteral("Пароль"), question,
                                                     QLineEdit::Password, {}, &ok);
        return ok ? std::optional<QString>(answer) : std::nullopt;
    });
    TMainForm form;
    StartUp::run(form, {QApplication::arguments(), startDirectory, true});
    form.show();
    return app.exec();
}
