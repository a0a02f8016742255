#pragma once

namespace wendrift {

// Whether this start will draw on a Wayland compositor that offers no input seat (a headless
// or kiosk compositor). Decided from QT_QPA_PLATFORM and WAYLAND_DISPLAY as Qt decides, and
// by asking the compositor for its globals; false wherever Wayland is not used or cannot be
// reached. Meant for the start, before the application object exists.
bool waylandWithoutSeat();

} // namespace wendrift
