#pragma once

#include <QObject>
#include <QString>

// The script context: a new instance serves one run, and its public slots are the script
// interface. This build offers the two commands that reach the application object.
class ovsClass : public QObject {
    Q_OBJECT
public:
    // Runs source in a fresh context behind the progress window titled title ("Running the
    // script..."); compile and run-time errors are reported in a message. Afterwards the front
    // document is marked changed.
    static void executeScript(const QString &source, const QString &title, bool withinEditor);

public slots:
    // A new document, as File > New makes it.
    void newDocument();
    // The application object's Version field, unchanged.
    QString getVersion();
};
