#include "cdplayer/CdDiscChange.h"

#include "cdplayer/CdState.h"
#include "cdplayer/CdStatus.h"
#include "cdplayer/MciChannel.h"
#include "platform/Dialogs.h"
#include "platform/DiscChanger.h"
#include "platform/ProductName.h"

#include <QFile>

CdDiscChange::CdDiscChange(DiscChanger& changer, MciChannel& channel, CdState& state,
                           CdStatus& status, Dialogs& dialogs)
    : m_changer(changer), m_mci(channel), m_cd(state), m_status(status), m_dialogs(dialogs)
{
}

void CdDiscChange::changeDisc(const QString& imagePath)
{
    std::string error;
    if (!m_changer.changeDisc(QFile::encodeName(imagePath).toStdString(), error)) {
        m_dialogs.message(QString::fromLocal8Bit(error) +
                              QStringLiteral("\n\nThe disc that was in the player stays in."),
                          QLatin1String(ProductName));
        return;
    }
    m_status.discReplaced();
    // A disc of one track is never taken as loaded; it is not played either.
    if (!m_cd.intDiscLoaded)
        return;
    m_mci.SendMciCommand("play cd from 1", true);
    m_cd.intPlaying = true;
    m_status.UpdateCdStatus();
}
