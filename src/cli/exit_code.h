#pragma once

namespace wendrift::cli {

// What the tool answers to its caller.
enum ExitCode {
    exitOk = 0,       // everything asked for was done
    exitFailed = 1,   // the transfer failed, was declined or cancelled; the start-up failed
    exitUsage = 2,    // a bad argument, a missing file, an unusable folder
    exitNotFound = 3, // the target device did not show up
};

} // namespace wendrift::cli
