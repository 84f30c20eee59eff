#pragma once

#include "platform/removal/FileRemover.h"
#include "platform/removal/PrivilegedHelper.h"

#include <filesystem>
#include <memory>
#include <string>

// The core that both removal services share: the ordinary delete as the user, and
// administrator rights held in a privileged helper that is started (and the user asked)
// at most once while the rights are granted. Each service writes its own log lines.
class RemovalRights {
public:
    struct Messages {
        const char* createFailed;    // the helper could not be started: errno
        const char* copyFailed;      // the prompt was dismissed or refused: launcher status
        const char* requestFailed;   // the helper could not take a request: errno or status
        const char* freeFailed;      // the helper ended badly: exit status
        const char* deletableFailed; // making the item deletable failed, or null to stay quiet
    };

    // The privileged route is the helper the platform services make.
    RemovalRights(const Messages& messages, FileRemover& remover);
    ~RemovalRights() { freeAuthorization(); }
    RemovalRights(const RemovalRights&) = delete;
    RemovalRights& operator=(const RemovalRights&) = delete;

    // The remover both routes end in.
    FileRemover& remover() const { return m_remover; }

    // Makes the item deletable when it is not, then deletes it as the user.
    RemovalResult ordinaryRemove(const std::filesystem::path& path,
                                 const RemovalExpectation& expect);

    // Obtains administrator rights, prompting once; true at once when they are held.
    bool allocAuthorization();
    bool isValidAuth() const { return m_isValidAuth; }
    // Lets the rights go (the helper ends). Always true.
    bool freeAuthorization();

    // Removes the item with the rights held. Fails without rights, for a refused path, or
    // when the helper could not remove it; the reason says which.
    RemovalResult privilegedRemove(const std::filesystem::path& path,
                                   const RemovalExpectation& expect);

    // What removeEitherWay did about rights.
    enum class Escalation { NotNeeded, Denied, Used };

    // The ordinary delete, then, only when that failed for want of permission, the
    // privileged one (rights asked for once while they are held).
    RemovalResult removeEitherWay(const std::filesystem::path& path,
                                  const RemovalExpectation& expect,
                                  Escalation* escalation = nullptr);

private:
    const Messages m_messages;
    FileRemover& m_remover;
    std::unique_ptr<PrivilegedHelper> m_helper;
    bool m_isValidAuth = false;
};
