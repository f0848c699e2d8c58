#pragma once

class CdClient;

// What the main window's load handling does at each step of the start-up;
// the main window carries these out, tests record them.
class StartupSteps
{
public:
    virtual ~StartupSteps() = default;

    virtual void AddTrayIcon() = 0;
    virtual bool anotherInstanceRunning() = 0;
    // Asks the instance that runs to come to the front and play the disc
    // image this start was given, before this one ends.
    virtual void handOverToRunningInstance() = 0;
    virtual void stopTimer1() = 0;
    virtual void setCdStartState() = 0;
    virtual void startTimer1() = 0;
    virtual void startTimer2() = 0;
    virtual void ExpandEffect(int steps) = 0;
    virtual void clearAlarmSetting() = 0;
    virtual void setCalculatorStartState() = 0;
    // Removes the tray icon and leaves the program at once.
    virtual void endProgram(int exitCode) = 0;
};

// The program's start-up, in its fixed order. Returns false when the
// program has ended during it (another instance runs, or the CD audio
// device could not be opened).
bool runStartup(StartupSteps& steps, CdClient& cd);

// Exit status when the CD audio device cannot be opened.
constexpr int ExitNoCdDevice = 1;
