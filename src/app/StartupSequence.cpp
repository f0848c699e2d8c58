#include "app/StartupSequence.h"

#include "cdplayer/MciChannel.h"

bool runStartup(StartupSteps& steps, MciChannel& channel)
{
    steps.AddTrayIcon();
    channel.SendMciCommand("close all", false);
    if (steps.anotherInstanceRunning()) {
        steps.handOverToRunningInstance();
        steps.endProgram(0);
        return false;
    }
    steps.stopTimer1();
    steps.setCdStartState();
    if (!channel.SendMciCommand("open cdaudio alias cd wait shareable", true)) {
        steps.endProgram(ExitNoCdDevice);
        return false;
    }
    channel.SendMciCommand("set cd time format tmsf wait", true);
    steps.startTimer1();
    steps.startTimer2();
    for (int stepCount : {3000, 2000, 1000, 600, 300})
        steps.ExpandEffect(stepCount);
    steps.clearAlarmSetting();
    steps.setCalculatorStartState();
    return true;
}
