#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before the GUI application
// object exists, so --help and --version answer without a display and
// without touching any device.
struct CommandLine
{
    enum class Action
    {
        Run,
        ShowHelp,
        ShowVersion,
        BadUsage
    };

    Action action = Action::Run;
    // The CD device or disc image named as the argument; empty if none.
    QString disc;
    // For ShowHelp and ShowVersion the text for standard output; for
    // BadUsage the complaint and the usage for standard error.
    QString text;
};

// Reads the program's arguments, the program's own name first.
CommandLine parseCommandLine(const QStringList& arguments);

// Exit status for a command line the program does not understand.
constexpr int ExitBadUsage = 2;
