#pragma once

#include "shell/InfoWindow.h"

// The help window: three questions about the program, with their answers.
class frmhelp : public InfoWindow
{
    Q_OBJECT
public:
    explicit frmhelp(QWidget* owner = nullptr);
};
