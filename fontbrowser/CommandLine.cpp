#include "CommandLine.h"

#include "runtime/App.h"

#include <QCoreApplication>

namespace CommandLine {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CommandLine", text);
}

} // namespace

Request Parse(const QStringList& args)
{
    Request request;
    bool options = true;
    for (const QString& arg : args) {
        if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            return { Action::Help, {}, {} };
        } else if (options && (arg == QLatin1String("--version") || arg == QLatin1String("-v"))) {
            return { Action::Version, {}, {} };
        } else if (options && arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            // A lone "-" is a file name, as elsewhere.
            return { Action::Refuse, {}, arg };
        } else {
            request.files.append(arg);
        }
    }
    return request;
}

QString Usage()
{
    return tr("Usage: glyphx [OPTION] [FILE...]\n"
              "Browse and preview the fonts of your screen and printers; each font FILE given is\n"
              "previewed in turn, as File, Test Font does.\n"
              "\n"
              "  -h, --help     show this help and exit\n"
              "  -v, --version  show the program's name and version and exit\n"
              "  --             end the options: every argument after it is a FILE\n");
}

QString Refusal(const QString& option)
{
    // What was typed goes back to a terminal: no escape sequence or line break of its own.
    QString shown = option;
    for (QChar& c : shown)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return tr("glyphx: unknown option %1\n").arg(shown);
}

QString VersionText()
{
    return tr("glyphx (Orvane Glyphary) %1.%2.%3\n")
        .arg(rt::App::Major())
        .arg(rt::App::Minor())
        .arg(rt::App::Revision());
}

} // namespace CommandLine
