/*
 * Serves the helper's side of the conversation. After sending one ready byte, it reads NUL-ended
 * requests and has the policy resolve each one to an open parent folder and a name. It then
 * removes the item through the safe tree remover relative to that descriptor, so the path is not
 * looked up a second time. Every request read gets one reply, including bytes that fail to decode.
 */
#include "platform/removal/RemovalHelperService.h"

#include "platform/base/FdWrite.h"
#include "platform/removal/SafeTreeRemover.h"

#include <cerrno>
#include <unistd.h>

namespace {

using RemovalHelperProtocol::Reply;

// The bytes up to the next NUL; false at the end of input. Reads a byte at a time so that
// nothing of the next request is taken early.
bool readRequest(int fd, std::string& bytes) {
    bytes.clear();
    for (char c;;) {
        // One byte per read, so bytes of the following request stay in the descriptor for the next
        // call.
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        if (c == '\0') {
            return true;
        }
        bytes += c;
    }
}

} // namespace

// Gone is reported as removed with nothing freed, and Changed is reported as a failure rather than
// a refusal. Only a Remove verdict reaches the remover.
Reply RemovalHelperService::handle(const RemovalHelperProtocol::Request& request) const {
    using Verdict = RemovalPathPolicy::Verdict;
    RemovalPathPolicy::Resolution target = m_policy.resolve(request);
    switch (target.verdict) {
    case Verdict::Gone:
        return {RemovalHelperProtocol::kRemoved, 0, {}};
    case Verdict::Refused:
        return {RemovalHelperProtocol::kRefused, 0, target.reason};
    case Verdict::Changed:
        return {RemovalHelperProtocol::kFailed, 0, target.reason};
    case Verdict::Remove:
        break;
    }
    // The expectation holds only the checked identity, so the remover reports a change if the name
    // no longer leads to that same item by the time it acts.
    RemovalExpectation expect;
    expect.item = target.item;
    SafeTreeRemover remover({});
    const RemovalResult result = remover.removeAt(target.parent.get(), target.name.c_str(), expect);
    if (result.removed) {
        return {RemovalHelperProtocol::kRemoved, result.freedBytes, {}};
    }
    // The failure text is prefixed with the requested path. The freed bytes still count whatever
    // part of the tree did go.
    return {RemovalHelperProtocol::kFailed, result.freedBytes, request.path + ": " + result.reason};
}

int RemovalHelperService::serve(int in, int out) const {
    // The ready byte goes first because start() on the application side waits for it before
    // sending anything.
    if (!FdWrite::all(out, std::string(1, RemovalHelperProtocol::kReady))) {
        return 1;
    }
    for (std::string bytes; readRequest(in, bytes);) {
        const auto request = RemovalHelperProtocol::decodeRequest(bytes);
        const Reply reply =
            request ? handle(*request)
                    : Reply{RemovalHelperProtocol::kRefused, 0, "refused: not a request"};
        // A reply that cannot be written ends the loop with 1; end of input ends it with 0.
        if (!FdWrite::all(out, RemovalHelperProtocol::encodeReply(reply))) {
            return 1;
        }
    }
    return 0;
}
