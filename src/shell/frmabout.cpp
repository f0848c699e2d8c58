#include "shell/frmabout.h"

#include "platform/ProductName.h"
#include "ui/Twips.h"

frmabout::frmabout(QWidget* owner)
    : InfoWindow(owner, "frmabout", QStringLiteral("About ") + QLatin1String(ProductName),
                 QStringLiteral(":/icons/about.svg"), twips::rect(1500, 1500, 6720, 3570))
{
    addLabel("Label1",
             QStringLiteral("Quillbay is a small toolbox on one window: a C.D. player, a clock "
                            "with an alarm, a calculator and five note boxes, with a file search "
                            "and system information a click away. It was made by the Quillbay "
                            "team."),
             twips::rect(120, 120, 6495, 3975), Qt::AlignHCenter);
    addExitButton(twips::rect(2400, 3000, 1935, 495));
}
