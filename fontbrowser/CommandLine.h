#pragma once
// The program's command line: glyphx [OPTION] [FILE...]. Read before the QApplication exists, so
// that --help and --version need no display. Qt's own standard options (-reverse, -style X,
// -platform X and the others its application classes document) are recognised with their values
// and handed to Qt alone, in order: Qt never sees a file name, so none can be taken as its option.
#include <QString>
#include <QStringList>
#include <vector>

namespace CommandLine {

enum class Action { Run, Help, Version, Refuse };

struct Request {
    Action action = Action::Run;
    QStringList files; // font files to preview, in order (Run only)
    // Indexes into the parsed arguments of Qt's options and their values, in order (Run only):
    // the caller hands Qt those very arguments, byte for byte.
    std::vector<int> qtArguments;
    QString platform; // the value of -platform, if given
    QString display; // the value of -display, if given
    QString refusedOption; // the option not understood, or missing its value (Refuse only)
    bool missingValue = false; // the refused option is Qt's, but its value is missing
};

// args without the program's own name.
Request Parse(const QStringList& args);

QString Usage();
// The line naming an option refused, its control characters shown as '?'.
QString Refusal(const Request& request);
QString VersionText();

} // namespace CommandLine
