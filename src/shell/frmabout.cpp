#include "shell/frmabout.h"

#include <QRect>

frmabout::frmabout(QWidget* owner)
    : InfoWindow(owner, "frmabout", QStringLiteral("About Quillbay"),
                 QStringLiteral(":/icons/about.svg"), QRect(1500, 1500, 6720, 3570))
{
    addLabel("Label1",
             QStringLiteral("Quillbay is a small toolbox on one window: a C.D. player, a clock "
                            "with an alarm, a calculator and five note boxes, with a file search "
                            "and system information a click away. It was made by the Quillbay "
                            "team."),
             QRect(120, 120, 6495, 3975), Qt::AlignHCenter);
    addExitButton(QRect(2400, 3000, 1935, 495));
}
