#include "cdplayer/CdDiscChange.h"

#include "cdplayer/CdClient.h"
#include "cdplayer/CdStatus.h"
#include "platform/Dialogs.h"
#include "platform/DiscChanger.h"
#include "platform/ProductName.h"

#include <QFile>

CdDiscChange::CdDiscChange(DiscChanger& changer, CdClient& client, CdStatus& status,
                           Dialogs& dialogs)
    : m_changer(changer), m_client(client), m_status(status), m_dialogs(dialogs)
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
    if (!m_status.state().intDiscLoaded)
        return;
    m_client.playFrom(1);
    m_status.setPlaying(true);
    m_status.UpdateCdStatus();
}
