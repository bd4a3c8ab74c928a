// The GTK 3 display: a real window for each of the core's windows.
#pragma once

namespace quavix::winapi {

// Opens the display and makes it current; false if there is none.
bool UseGtkPresenter(int* argc, char*** argv);

}  // namespace quavix::winapi
