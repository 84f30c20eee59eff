#pragma once

#include "platform/removal/RemovalHelperProtocol.h"

#include <optional>

// A removal helper running with administrator rights: started once (the user is asked for
// the password then), it removes one path per request until it is stopped. Its owner
// serialises calls; start() blocks while the prompt is shown.
class PrivilegedHelper {
public:
    enum class Start { Ready, NotStarted, Denied };

    virtual ~PrivilegedHelper() = default;

    // Starts the helper and waits until it is ready or has ended. code: the errno of a start
    // that failed, or the exit status of a denied start (126 prompt dismissed, 127 not
    // authorised or no polkit).
    virtual Start start(int& code) = 0;
    virtual bool isRunning() const = 0;

    // Sends one request; nothing when the helper is gone (code: errno or its exit status).
    virtual std::optional<RemovalHelperProtocol::Reply>
    remove(const RemovalHelperProtocol::Request& request, int& code) = 0;

    // Ends the helper and answers its exit status; 0 when none was running.
    virtual int stop() = 0;
};
