#pragma once

#include "platform/base/FileIdentity.h"
#include "platform/base/UniqueFd.h"
#include "platform/removal/RemovalHelperProtocol.h"

#include <string>
#include <string_view>
#include <vector>

// What the privileged removal helper agrees to remove. It runs as root and trusts nothing in
// a request: the path is resolved once, component by component from the system root and
// without following a link, and the verdict is taken on the folders and the item actually
// reached (device and inode), never on how the path is spelt. Refused: "/" and every entry
// directly in it; anything at or below /etc, /usr, /boot, /dev, /proc, /sys, /run, /snap,
// /bin, /sbin, /lib*, /var/lib (but what lies below /var/lib/systemd/coredump); other users'
// homes and what they hold; the requesting user's home itself; any folder holding one of
// these; and any mount point.
class RemovalPathPolicy {
public:
    struct Homes {
        std::string requester;
        std::vector<std::string> others;
    };

    enum class Verdict { Remove, Gone, Refused, Changed };

    struct Resolution {
        Verdict verdict = Verdict::Refused;
        std::string reason;  // for Refused and Changed
        UniqueFd parent;     // for Remove: the folder holding the item
        std::string name;    // for Remove: the item's name in it
        FileIdentity item{}; // for Remove: the item that was checked
    };

    // rootFd: the system root ("/", or a fixture folder in tests); homes are absolute paths
    // below it. The descriptor is duplicated.
    RemovalPathPolicy(int rootFd, const Homes& homes);

    Resolution resolve(const RemovalHelperProtocol::Request& request) const;

private:
    // Device and inode, without the mount: a folder reached through a bind mount is still
    // that folder.
    struct Key {
        dev_t device;
        ino_t inode;
        bool operator==(const Key&) const = default;
    };
    enum class Mark { InsideRefused, InsideAllowed, OwnHome, OtherHome };
    struct Marker {
        Key key;
        Mark mark;
    };

    void addMarker(std::string_view path, Mark mark);
    void addAncestors(int fd);
    const Marker* markerOf(const Key& key) const;
    bool holdsMarker(const Key& key) const;
    std::string refusalOfItem(const Key& item, const Key& parent) const;
    std::string refusalOfAncestors(const std::vector<Key>& ancestors) const;

    UniqueFd m_root;
    Key m_rootKey{};
    std::vector<Marker> m_markers;
    std::vector<Key> m_holders; // folders that hold a marker
};
