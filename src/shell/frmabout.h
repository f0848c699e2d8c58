#pragma once

#include "shell/InfoWindow.h"

// The about window: a short paragraph on what the program is and who made it.
class frmabout : public InfoWindow
{
    Q_OBJECT
public:
    explicit frmabout(QWidget* owner = nullptr);
};
