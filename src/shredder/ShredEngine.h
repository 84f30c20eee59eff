#pragma once

#include "platform/removal/FileRemover.h"
#include "shredder/EraserProcess.h"
#include "shredder/ShredEngineDelegate.h"
#include "shredder/ShredItem.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

// The shredding engine: erases an ordered list of items one after another, as the listing
// found them (ShredExpansion). A file with content goes to the srm tool, one child per
// file, started and awaited one at a time, with the identities the listing recorded; an
// empty file, another kind of entry and an emptied folder are deleted through the safe
// remover. An item is "Success" only when srm or the remover says it is gone; otherwise it
// is "Fail" with the reason. The caller lists each folder's contents before the folder
// itself. One engine serves one run; the run blocks, so it belongs on a worker thread,
// never the GUI thread.
class ShredEngine {
public:
    explicit ShredEngine(FileRemover& remover);

    ShredEngineDelegate* delegate() const { return m_delegate; }
    void setDelegate(ShredEngineDelegate* delegate) { m_delegate = delegate; }

    // Passes to use instead of the user's EraserTimes setting.
    void setEraserTimes(std::int64_t times) { m_eraserTimes = times; }
    // The pass count: the chosen one, else EraserTimes, at least 1.
    std::int64_t getEraserTimes() const;

    // Runs the list to its end or until stop is requested: a running child then gets
    // SIGTERM and the run ends with the items processed so far, the interrupted one included.
    void benginToTraskWithArr(const std::vector<ShredItem>& items,
                              const std::stop_token& stop = {});

    // The processed items in order, each with its result (and, when it failed, the reason).
    const std::vector<ShredItem>& results() const { return m_deleteErrorArr; }

private:
    void runTaskWithPath(ShredItem item);
    void removeWithoutChild(ShredItem& item);
    void eraseWithChild(ShredItem& item);
    void fail(ShredItem& item, std::string reason);

    FileRemover& m_remover;
    EraserProcess m_pEraser;
    std::vector<ShredItem> m_deleteErrorArr;
    std::atomic<bool> m_isCancel{false};
    std::size_t m_idx = 0;
    ShredEngineDelegate* m_delegate = nullptr;
    std::optional<std::int64_t> m_eraserTimes;
};
