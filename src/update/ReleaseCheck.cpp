/*
 * Turns a downloaded release description into an outcome. The bytes are parsed as a property list,
 * and its release number is compared with the installed one. For a newer release, the display
 * version and the numbered feature lines are collected. The probe address is derived here, so the
 * download code can first ask the feed's own site whether it answers, and describe renders any
 * outcome as text.
 */
#include "update/ReleaseCheck.h"

#include "common/SettingsFile.h"

#include <charconv>

namespace {

// A release number given as an integer or as a string holding one.
std::optional<std::int64_t> releaseNumber(const PlistValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->isInteger()) {
        return value->toInteger();
    }
    if (const std::string* text = value->string()) {
        std::int64_t number = 0;
        // The whole text must be digits with an optional leading minus: "43" gives 43, while
        // "43a", " 43", "+43", empty text or a number past the int64 range give nothing.
        const auto [end, error] =
            std::from_chars(text->data(), text->data() + text->size(), number);
        if (error == std::errc() && end == text->data() + text->size()) {
            return number;
        }
    }
    return std::nullopt;
}

} // namespace

std::int64_t ReleaseCheck::installedRelease() {
    return SettingsFile::integerValue("VersionCheck");
}

std::string ReleaseCheck::probeAddress(std::string_view feedAddress) {
    const std::size_t scheme = feedAddress.find("://");
    if (scheme == std::string_view::npos) {
        return std::string(feedAddress);
    }
    const std::size_t path = feedAddress.find('/', scheme + 3);
    return std::string(feedAddress.substr(0, path)) + "/";
}

ReleaseOutcome ReleaseCheck::compare(std::int64_t installed,
                                     const std::optional<std::string>& bytes) {
    if (!bytes) {
        return {ReleaseOutcome::Kind::Unreadable, {}, {}};
    }
    const std::optional<PlistValue> description = PlistValue::parse(*bytes);
    if (!description) {
        return {ReleaseOutcome::Kind::Unreadable, {}, {}};
    }
    return compare(installed, *description);
}

ReleaseOutcome ReleaseCheck::compare(std::int64_t installed, const PlistValue& description) {
    const std::optional<std::int64_t> remote = releaseNumber(description.find("VersionCheck"));
    // Anything but a dictionary with a readable "VersionCheck" is Unreadable, never UpToDate.
    if (!description.isDict() || !remote) {
        return {ReleaseOutcome::Kind::Unreadable, {}, {}};
    }
    // Equal numbers count as up to date: installed 43 against remote 43 gives UpToDate, and
    // installed 42 gives NewRelease.
    if (installed >= *remote) {
        return {ReleaseOutcome::Kind::UpToDate, {}, {}};
    }
    ReleaseOutcome outcome{ReleaseOutcome::Kind::NewRelease, {}, {}};
    if (const PlistValue* version = description.find("Version")) {
        outcome.version = version->toString();
    }
    // Feature lines run from "1" without gaps; anything else in the description is ignored.
    for (int i = 1;; ++i) {
        const PlistValue* line = description.find(std::to_string(i));
        if (line == nullptr || !line->isString()) {
            break;
        }
        outcome.features.push_back(*line->string());
    }
    return outcome;
}

std::string ReleaseCheck::describe(const ReleaseOutcome& outcome) {
    switch (outcome.kind) {
    case ReleaseOutcome::Kind::NoNetwork:
        return "no network";
    case ReleaseOutcome::Kind::Unreadable:
        return "the release description could not be read";
    case ReleaseOutcome::Kind::UpToDate:
        return "up to date";
    case ReleaseOutcome::Kind::NewRelease:
        break;
    }
    // For version "2.1" with two features, this gives "New features of version
    // 2.1:\n1:first\n2:second".
    std::string text = "New features of version " + outcome.version + ":";
    for (std::size_t i = 0; i < outcome.features.size(); ++i) {
        text += "\n" + std::to_string(i + 1) + ":" + outcome.features[i];
    }
    return text;
}
