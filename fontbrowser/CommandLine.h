#pragma once
// The program's command line: glyphx [OPTION] [FILE...]. Read before the QApplication exists, so
// that --help and --version need no display.
#include <QString>
#include <QStringList>

namespace CommandLine {

enum class Action { Run, Help, Version, Refuse };

struct Request {
    Action action = Action::Run;
    QStringList files; // font files to preview, in order (Run only)
    QString refusedOption; // the option not understood (Refuse only)
};

// args without the program's own name.
Request Parse(const QStringList& args);

QString Usage();
// The line naming an option not understood, its control characters shown as '?'.
QString Refusal(const QString& option);
QString VersionText();

} // namespace CommandLine
