#pragma once

class QLayout;
class QWidget;

// A keypad keeps the telephone order of its keys (1 2 3 from the left) in
// every language, also where the screens read right to left: its grid goes
// into the returned host, which stays left to right. The grid's outer margins
// stay none, as in the layout it used to be added to.
QWidget *keypadHost(QLayout *grid, QWidget *parent);
