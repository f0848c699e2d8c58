#pragma once

class QWidget;

// Makes every top-level window of the program reach assistive technology as
// a window ("frame"), as main windows and dialogs already do (a plain
// QWidget window would otherwise be announced as an anonymous filler), with
// the controls of each window and panel in reading order: top to bottom,
// then left to right (see ReadingOrder.h). Qt would list them in the order
// of their stacking, which raising or lowering a control changes.
void installAccessibleWindows();

// The window's controls reach assistive technology in its tab order instead,
// starting from first, for a window whose tab order is part of its design
// (the order is a circle: Tab from the last control leads to the first).
void readInTabOrder(QWidget* window, QWidget* first);
