#pragma once

namespace wendrift {

// The desktop's tray, where a program can stay once its window is closed.
class SystemTray {
public:
    virtual ~SystemTray() = default;

    virtual bool isAvailable() const = 0;
};

} // namespace wendrift
