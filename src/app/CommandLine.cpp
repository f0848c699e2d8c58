#include "app/CommandLine.h"

#include "platform/ProductName.h"

#include <QCommandLineParser>

namespace {

const QString programName = QStringLiteral("quillbay");

// Qt's own start-up options, which the application object takes out of the
// arguments after this parse: accepted here so that, say, "-platform
// wayland" or a session manager's "-session ID" is not bad usage.
void acceptQtOptions(QCommandLineParser& parser)
{
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "display", "style", "stylesheet", "session"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString helpText(const QCommandLineParser& parser)
{
    // Without an application object the parser cannot know the program's
    // name and writes a placeholder in the usage line.
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), programName);
    return text;
}

// The unknown options as the user typed them, dashes and all (Qt's own
// message leaves the dashes out, so "--bogus" would read as "bogus").
QString unknownOptionsText(const QStringList& arguments, const QStringList& names)
{
    QStringList typed;
    for (const QString& name : names) {
        QString shown = QStringLiteral("-") + name;
        for (const QString& argument : arguments.mid(1)) {
            if (argument == QStringLiteral("--"))
                break;
            const QString option = argument.section(QLatin1Char('='), 0, 0);
            if (option.startsWith(QLatin1Char('-')) &&
                QStringView(option).mid(option.startsWith(QStringLiteral("--")) ? 2 : 1) == name) {
                shown = option;
                break;
            }
        }
        typed << QLatin1Char('\'') + shown + QLatin1Char('\'');
    }
    return typed.size() == 1 ? QStringLiteral("Unknown option ") + typed.front() + QLatin1Char('.')
                             : QStringLiteral("Unknown options: ") +
                                   typed.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Quillbay: a CD player, clock, alarm, calculator and note boxes in one "
                       "window,\nwith a file search and a system information window."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    acceptQtOptions(parser);
    parser.addPositionalArgument(
        QStringLiteral("disc"),
        QStringLiteral("The CD device (such as /dev/sr0) or disc image (.cue, .toc or .nrg) to "
                       "play.\nWins over QUILLBAY_CD; without either, the default CD drive."),
        QStringLiteral("[disc]"));

    CommandLine result;
    const auto badUsage = [&](const QString& complaint) {
        result.action = CommandLine::Action::BadUsage;
        result.text =
            programName + QStringLiteral(": ") + complaint + QLatin1Char('\n') + helpText(parser);
        return result;
    };
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return badUsage(unknown.isEmpty() ? parser.errorText()
                                          : unknownOptionsText(arguments, unknown));
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::ShowHelp;
        result.text = helpText(parser);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::ShowVersion;
        result.text = QLatin1String(ProductName) + QStringLiteral(" " QUILLBAY_VERSION "\n");
        return result;
    }
    const QStringList discs = parser.positionalArguments();
    if (discs.size() > 1)
        return badUsage(QStringLiteral("only one CD device or disc image can be played."));
    if (discs.size() == 1) {
        if (discs.front().isEmpty())
            return badUsage(QStringLiteral("the CD device or disc image named is empty."));
        result.disc = discs.front();
    }
    return result;
}
