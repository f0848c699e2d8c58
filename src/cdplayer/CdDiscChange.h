#pragma once

#include <QString>

class CdClient;
class CdStatus;
class DiscChanger;
class Dialogs;

// Another disc image for the player, handed over by a second start of the
// program, the desktop's media controls or a drop on the window: the image
// goes in as if the door had been opened and closed on it, and plays from
// track 1. An image that cannot be used leaves the disc that was in, and a
// box says why.
class CdDiscChange
{
public:
    CdDiscChange(DiscChanger& changer, CdClient& client, CdStatus& status, Dialogs& dialogs);

    void changeDisc(const QString& imagePath);

private:
    DiscChanger& m_changer;
    CdClient& m_client;
    CdStatus& m_status;
    Dialogs& m_dialogs;
};
