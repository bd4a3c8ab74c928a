// The window core's internals: what the layer's own files share, and what
// the tests reach to start the program afresh. Presenters need only
// presenter.h.
#pragma once

#include <cstddef>

#include "winapi/presenter.h"

namespace quavix::winapi {

// The resource table, generated at build time from the resource script.
extern const ResourceEntry kResources[];
extern const std::size_t kResourceCount;

// The class procedures of the standard controls.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The presenter in use, every hook set: the presenter's own, or the core's
// default where it left one empty.
const Presenter& CurrentPresenter();

// Forgets every window, class, queued message and quit request, so that a
// test can start the program again in the same process.
void ResetWindowCore();
// The message queue's part of ResetWindowCore.
void ResetMessageQueue();

}  // namespace quavix::winapi
