#include "CommandLine.h"

#include "runtime/App.h"

#include <QCoreApplication>

namespace CommandLine {

namespace {

// The standard options of QGuiApplication and QApplication (those of the X11 platform too). Qt
// reads "--name" as "-name", and only these few also as "-name=value".
struct QtOption {
    const char* name;
    bool takesValue;
    bool valueAfterEquals; // "-name=value" is read as well
};

constexpr QtOption QtOptions[] = {
    { "-platform", true, false },
    { "-platformpluginpath", true, false },
    { "-platformtheme", true, false },
    { "-plugin", true, false },
    { "-qwindowgeometry", true, false },
    { "-qwindowicon", true, false },
    { "-qwindowtitle", true, false },
    { "-reverse", false, false },
    { "-session", true, false },
    { "-display", true, false },
    { "-geometry", true, false },
    { "-style", true, true },
    { "-stylesheet", true, true },
    { "-widgetcount", false, false },
    { "-qmljsdebugger", false, true },
    // Older Qt's; today's ignores it, so it is handed on harmlessly rather than refused.
    { "-graphicssystem", true, false },
};

enum class QtForm { None, Alone, WithValue, Attached };

// How arg names one of Qt's options; *option is set unless None.
QtForm ReadQtOption(const QString& arg, const QtOption** option)
{
    // Qt's own rule: a doubled dash is read as one.
    const QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(1) : arg;
    for (const QtOption& o : QtOptions) {
        const QLatin1String known(o.name);
        if (name == known && (o.takesValue || !o.valueAfterEquals)) {
            *option = &o;
            return o.takesValue ? QtForm::WithValue : QtForm::Alone;
        }
        if (o.valueAfterEquals && name.startsWith(known) && name.size() > known.size()
            && name.at(known.size()) == QLatin1Char('=')) {
            *option = &o;
            return QtForm::Attached;
        }
    }
    return QtForm::None;
}

Request Only(Action action)
{
    Request r;
    r.action = action;
    return r;
}

Request Refused(const QString& option, bool missingValue = false)
{
    Request r;
    r.action = Action::Refuse;
    r.refusedOption = option;
    r.missingValue = missingValue;
    return r;
}

} // namespace

Request Parse(const QStringList& args)
{
    Request request;
    bool options = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const QtOption* qt = nullptr;
        if (!options || arg.size() < 2 || !arg.startsWith(QLatin1Char('-'))) {
            // A lone "-" is a file name, as elsewhere.
            request.files.append(arg);
        } else if (arg == QLatin1String("--")) {
            options = false;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            return Only(Action::Help);
        } else if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            return Only(Action::Version);
        } else if (const QtForm form = ReadQtOption(arg, &qt); form == QtForm::None) {
            return Refused(arg);
        } else if (form == QtForm::WithValue) {
            // Qt reads its options in several rounds, each skipping what it does not know: a value
            // that looks like an option could be read as one by another round, so it is refused.
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1Char('-')))
                return Refused(arg, true);
            const QString name = arg.startsWith(QLatin1String("--")) ? arg.mid(1) : arg;
            if (name == QLatin1String("-platform"))
                request.platform = args[i + 1];
            else if (name == QLatin1String("-display"))
                request.display = args[i + 1];
            request.qtArguments.push_back(i);
            request.qtArguments.push_back(++i);
        } else {
            request.qtArguments.push_back(i);
        }
    }
    return request;
}

QString Usage()
{
    return QCoreApplication::translate("CommandLine",
        "Usage: glyphx [OPTION] [FILE...]\n"
        "Browse and preview the fonts of your screen and printers; each font FILE given is\n"
        "previewed in turn, as File, Test Font does.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the program's name and version and exit\n"
        "  --             end the options: every argument after it is a FILE\n"
        "\n"
        "Qt's standard options are taken as well, among them -reverse, -style STYLE,\n"
        "-platform NAME and -display DISPLAY.\n");
}

QString Refusal(const Request& request)
{
    // What was typed goes back to a terminal: no escape sequence or line break of its own.
    QString shown = request.refusedOption;
    for (QChar& c : shown)
        if (!c.isPrint())
            c = QLatin1Char('?');
    if (request.missingValue)
        return QCoreApplication::translate("CommandLine", "glyphx: option %1 needs a value\n").arg(shown);
    return QCoreApplication::translate("CommandLine", "glyphx: unknown option %1\n").arg(shown);
}

QString VersionText()
{
    return QCoreApplication::translate("CommandLine", "glyphx (Orvane Glyphary) %1.%2.%3\n")
        .arg(rt::App::Major())
        .arg(rt::App::Minor())
        .arg(rt::App::Revision());
}

} // namespace CommandLine
