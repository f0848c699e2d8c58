#pragma once

// Makes every top-level window of the program reach assistive technology as
// a window ("frame"), as main windows and dialogs already do; a plain
// QWidget window would otherwise be announced as an anonymous filler.
void installAccessibleWindows();
