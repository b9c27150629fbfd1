// make_journal PATH: writes the journal of three graduates the printing tests use, for the
// package test to import into and print from with the packaged gradix-cli.
#include "printing/PrintJournal.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    InstallFolder::setPath(QStringLiteral(GRADIX_BIN_DIR));
    return PrintJournal::create(QString::fromLocal8Bit(argv[1]), 3, 12) ? 0 : 1;
}
