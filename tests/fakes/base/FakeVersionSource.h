#pragma once

#include "platform/base/SystemVersionSource.h"

#include <map>

// A version facility answering fixed codes per selector; a missing selector fails.
class FakeVersionSource : public SystemVersionSource {
public:
    explicit FakeVersionSource(std::map<std::uint32_t, std::int32_t> answers)
        : m_answers(std::move(answers)) {}
    long gestalt(std::uint32_t selector, std::int32_t* response) const override {
        const auto found = m_answers.find(selector);
        if (found == m_answers.end()) {
            return -5551;
        }
        *response = found->second;
        return 0;
    }

private:
    std::map<std::uint32_t, std::int32_t> m_answers;
};
