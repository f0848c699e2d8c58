#include "shell/frmhelp.h"

#include "ui/Twips.h"

frmhelp::frmhelp(QWidget* owner)
    : InfoWindow(owner, "frmhelp", QStringLiteral("Help???"), QStringLiteral(":/icons/help.svg"),
                 twips::rect(750, 795, 8055, 5790))
{
    // The texts are shown as written, typing slips included.
    addLabel("Label1",
             QStringLiteral("Q: What are the 5 blank spaces? A: The 5 blank spaces are for "
                            "anything you want them to be,things to do list,things to remember, "
                            "etc."),
             twips::rect(120, 120, 7815, 1095), Qt::AlignLeft);
    addLabel("Label2",
             QStringLiteral("Q:How do i use the C.D. player? A: Click the \"ejc\" button to eject "
                            "the cd-rom. Place a music C.D. into the cd-rom. Click the \"ejc\" "
                            "button again. The buttons will light up. Click them to use the C.D. "
                            "player."),
             twips::rect(120, 1320, 7815, 1455), Qt::AlignLeft);
    addLabel("Label3",
             QStringLiteral("Q: How do i use the search program? A: double click on the folder "
                            "you want to look for a file on (usally c:\\) then type in what you "
                            "want to look for and click the \"search\" button."),
             twips::rect(120, 2880, 7815, 2295), Qt::AlignLeft);
    addExitButton(twips::rect(2760, 5280, 2295, 375));
}
