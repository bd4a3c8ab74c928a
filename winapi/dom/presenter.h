// The browser's page as the display: every window of the core becomes DOM
// elements inside the page's desktop element, and the message loop waits
// for the page's events (clicks, typing, the close box) with Asyncify.
#pragma once

namespace quavix::winapi {

// Makes the page's display current. The page hands its desktop element to
// the module as `desktop`; its size is the screen's.
void UseDomPresenter();

// Tells the page that WinMain returned `exitCode` (the page's
// `onProgramEnded(exitCode)`, if it gave one).
void TellPageProgramEnded(int exitCode);

}  // namespace quavix::winapi
