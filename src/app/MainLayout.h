#pragma once

#include "app/MainControls.h"

class QIcon;
class QMainWindow;

// Creates every control of the main window at its designed place, caption,
// font and colours, in its start state, and returns them by name.
MainControls layoutMainWindow(QMainWindow* window, const QIcon& icon);
