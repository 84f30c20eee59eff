/*
 * Checks how the EraserTimes value in the user's defaults file becomes the option string passed to
 * srm. A count of 3 gives "-fEvrz", 7 gives "-fmvrz" and 35 gives "-fvrz". A missing key, zero, a
 * negative number, 1, 5 or a string "35" all fall back to "-fsvrz". With no defaults file at all,
 * the count read is 1.
 */
#include "shredder/EraserScheme.h"

#include "common/PlistValue.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(EraserScheme, OptionStringFromTheUserSettings) {
    struct Case {
        std::optional<PlistValue> stored; // nothing: no EraserTimes key
        std::string option;
    };
    // The string "35" is the right number in the wrong type, so it is treated as unset, not as 35
    // passes.
    for (const Case& c : {Case{std::nullopt, "-fsvrz"}, Case{PlistValue(0), "-fsvrz"},
                          Case{PlistValue(-5), "-fsvrz"}, Case{PlistValue(1), "-fsvrz"},
                          Case{PlistValue(3), "-fEvrz"}, Case{PlistValue(5), "-fsvrz"},
                          Case{PlistValue(7), "-fmvrz"}, Case{PlistValue(35), "-fvrz"},
                          Case{PlistValue(std::string("35")), "-fsvrz"}}) {
        TempTree tree;
        PlistValue settings = PlistValue::dict();
        // A case with no stored value still writes a file, so this tests a present file without
        // the key.
        if (c.stored) {
            settings.set("EraserTimes", *c.stored);
        }
        std::filesystem::create_directories(EraserScheme::userDefaultsFile().parent_path());
        ASSERT_TRUE(settings.writeXml(EraserScheme::userDefaultsFile()));
        EXPECT_EQ(EraserScheme::optionString(EraserScheme::getEraserTimes()), c.option);
    }
    // Unlike the cases above, no file is written here, so this tests a defaults file that is
    // absent.
    TempTree noFile;
    EXPECT_EQ(EraserScheme::getEraserTimes(), 1);
}

} // namespace
