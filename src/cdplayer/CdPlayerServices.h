#pragma once

class Clock;
class Dialogs;
class DiscChanger;
class MediaPlayerRemote;
class SleepInhibitor;

// The platform services the CD player pane uses besides its CD client,
// made from the program's Platform in one place (app/ToolServices.cpp).
struct CdPlayerServices
{
    Dialogs& dialogs;
    MediaPlayerRemote& remote;
    SleepInhibitor& sleep;
    const Clock& clock;
    DiscChanger& discs;
};
