/*
 * Writes the topics and a project file listing them into a temporary directory, then runs the
 * generator to build the .qch there, all in the constructor. The directory is removed with the
 * struct, so the fixture must outlive any use of helpFile.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

// A small compiled help file made with Qt's help generator from topics given as text.
struct HelpFixture {
    QTemporaryDir dir;
    QString helpFile;

    explicit HelpFixture(const QMap<QString, QByteArray> &topics)
    {
        QString files;
        for (auto it = topics.cbegin(); it != topics.cend(); ++it) {
            QFile topic(dir.filePath(it.key()));
            if (topic.open(QIODevice::WriteOnly))
                topic.write(it.value());
            files += QStringLiteral("<file>%1</file>").arg(it.key());
        }
        QFile project(dir.filePath("fixture.qhp"));
        if (project.open(QIODevice::WriteOnly))
            project.write(QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QtHelpProject version=\"1.0\">"
                "<namespace>test.fixture</namespace><virtualFolder>help</virtualFolder>"
                "<filterSection><toc/><keywords/><files>%1</files></filterSection></QtHelpProject>")
                              .arg(files).toUtf8());
        // Closing flushes the project to disk before the generator, a separate process, reads it.
        project.close();
        helpFile = dir.filePath("fixture.qch");
        QProcess::execute(GRADIX_QHELPGENERATOR, {project.fileName(), "-s", "-o", helpFile});
    }
};
