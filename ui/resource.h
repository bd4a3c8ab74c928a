// The window's command and control ids, class name and title, shared by the
// program and by every test that drives it.
#pragma once

#include "ui/about.h"

// Command and control ids.
#define ID_GENERATE 100  // the "Générer" button
#define ID_ABOUT 103     // the "A Propos..." button
#define ID_QUIT 104      // the "Quitter" button
#define ID_INPUT 110     // the upper box, which holds the Alcatel melody

// The main window's class name and title (also the About box's caption).
#define QUAVIX_CLASS_NAME "SENDO"
#define QUAVIX_TITLE "Quavix Version " QUAVIX_VERSION
