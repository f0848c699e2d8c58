/*
 * Feeds argument lists to parseCommandLine and checks what comes back: the action to take, the
 * disc named and the text to show. The lists hold only what follows the program's name, since the
 * parse helper puts that in front. Tables carry most cases, and a failing row prints its arguments
 * or the text it got.
 */
#include "app/CommandLine.h"

#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

// The list is taken by value, so the prepend changes a copy. The path fills the place of argv[0]:
// an empty list reaches the parser as one element and must still give Run with no disc.
CommandLine parse(QStringList arguments)
{
    arguments.prepend(QStringLiteral("/usr/bin/quillbay"));
    return parseCommandLine(arguments);
}

struct Case
{
    QStringList arguments;
    Action action;
    QString disc;
};

TEST(CommandLine, ActionsAndTheDiscNamed)
{
    const QString cue = QStringLiteral("/music/album.cue");
    // Rows with two options fix which one wins: an unknown option beats --help, and --help beats
    // --version. A disc is expected back only with Run, so two discs give BadUsage and an empty
    // disc, not the first one.
    const std::vector<Case> cases = {
        {{}, Action::Run, {}},
        {{cue}, Action::Run, cue},
        {{QStringLiteral("/dev/sr1")}, Action::Run, QStringLiteral("/dev/sr1")},
        {{QStringLiteral("--"), QStringLiteral("-odd name.cue")},
         Action::Run,
         QStringLiteral("-odd name.cue")},
        // Qt's own options stay for the application object to take.
        {{QStringLiteral("-platform"), QStringLiteral("wayland"), cue}, Action::Run, cue},
        {{QStringLiteral("-session"), QStringLiteral("1234"), QStringLiteral("-reverse")},
         Action::Run,
         {}},
        {{QStringLiteral("--help")}, Action::ShowHelp, {}},
        {{QStringLiteral("-h")}, Action::ShowHelp, {}},
        {{cue, QStringLiteral("-help")}, Action::ShowHelp, {}},
        {{QStringLiteral("--version")}, Action::ShowVersion, {}},
        {{QStringLiteral("-v"), cue}, Action::ShowVersion, {}},
        {{QStringLiteral("--help"), QStringLiteral("--version")}, Action::ShowHelp, {}},
        {{QStringLiteral("--bogus")}, Action::BadUsage, {}},
        {{QStringLiteral("-x"), cue}, Action::BadUsage, {}},
        {{QStringLiteral("--help"), QStringLiteral("--bogus")}, Action::BadUsage, {}},
        {{QStringLiteral("-platform")}, Action::BadUsage, {}},
        {{cue, QStringLiteral("/music/other.cue")}, Action::BadUsage, {}},
        {{QString()}, Action::BadUsage, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        const std::string shown = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.action, c.action) << shown;
        EXPECT_EQ(line.disc, c.disc) << shown;
    }
}

TEST(CommandLine, HelpNamesTheProgramItsOptionsAndTheDisc)
{
    const QString help = parse({QStringLiteral("--help")}).text;
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: quillbay [options] [disc]\n")))
        << help.toStdString();
    for (const char* part : {"--help", "--version", "QUILLBAY_CD", ".cue"})
        EXPECT_TRUE(help.contains(QLatin1String(part))) << part;
    EXPECT_FALSE(help.contains(QStringLiteral("-platform"))) << "Qt's options stay Qt's";
}

TEST(CommandLine, BadUsageQuotesTheOptionAsTypedThenSaysHowToUseIt)
{
    // Each complaint is matched as the start of the text, line end included, so the usage has to
    // follow it. A value is cut from the quoted name, --bogus=3 giving '--bogus', and two unknown
    // options share one line in the order typed.
    const struct
    {
        QStringList arguments;
        const char* complaint;
    } cases[] = {
        {{QStringLiteral("--bogus")}, "quillbay: Unknown option '--bogus'.\n"},
        {{QStringLiteral("-x"), QStringLiteral("a.cue")}, "quillbay: Unknown option '-x'.\n"},
        {{QStringLiteral("--bogus=3")}, "quillbay: Unknown option '--bogus'.\n"},
        {{QStringLiteral("-x"), QStringLiteral("--why")},
         "quillbay: Unknown options: '-x', '--why'.\n"},
    };
    for (const auto& c : cases) {
        const QString text = parse(c.arguments).text;
        EXPECT_TRUE(text.startsWith(QLatin1String(c.complaint))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Usage: quillbay"))) << text.toStdString();
    }
}

} // namespace
