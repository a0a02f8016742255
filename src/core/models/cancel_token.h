#pragma once

#include <memory>
#include <stdexcept>

namespace wendrift {

// The cancellation flag of one running send or receive; once set it stays set.
class CancelToken {
public:
    bool cancelled() const { return m_cancelled; }
    void cancel() { m_cancelled = true; }

private:
    bool m_cancelled = false;
};

using CancelTokenPtr = std::shared_ptr<CancelToken>;

// Raised inside a running transfer when its token is found set.
class CancelledException : public std::runtime_error {
public:
    CancelledException() : std::runtime_error("Transfer cancelled by user.") {}
};

} // namespace wendrift
