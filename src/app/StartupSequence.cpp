#include "app/StartupSequence.h"

#include "cdplayer/CdClient.h"

bool runStartup(StartupSteps& steps, CdClient& cd)
{
    steps.AddTrayIcon();
    cd.closeAll();
    if (steps.anotherInstanceRunning()) {
        steps.handOverToRunningInstance();
        steps.endProgram(0);
        return false;
    }
    steps.stopTimer1();
    steps.setCdStartState();
    if (!cd.open()) {
        steps.endProgram(ExitNoCdDevice);
        return false;
    }
    steps.startTimer1();
    steps.startTimer2();
    for (int stepCount : {3000, 2000, 1000, 600, 300})
        steps.ExpandEffect(stepCount);
    steps.clearAlarmSetting();
    steps.setCalculatorStartState();
    return true;
}
