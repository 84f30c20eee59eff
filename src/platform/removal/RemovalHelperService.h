#pragma once

#include "platform/removal/RemovalHelperProtocol.h"
#include "platform/removal/RemovalPathPolicy.h"

// The privileged removal helper's work: each request checked by the policy, then removed
// through the safe tree remover from the very folder the policy opened.
class RemovalHelperService {
public:
    explicit RemovalHelperService(const RemovalPathPolicy& policy) : m_policy(policy) {}

    RemovalHelperProtocol::Reply handle(const RemovalHelperProtocol::Request& request) const;

    // Announces itself on out, then answers each request read from in until in ends.
    // Answers 0 at the end of input, 1 when out failed.
    int serve(int in, int out) const;

private:
    const RemovalPathPolicy& m_policy;
};
