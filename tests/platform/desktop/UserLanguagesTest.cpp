/*
 * Checks that UserLanguages::first reads LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, and returns
 * the bare language code of the first usable one. The cases show LANGUAGE's first colon-separated
 * item winning, and C, POSIX and C.UTF-8 being passed over. Country, encoding and @modifier are
 * stripped, and the result is empty when nothing usable remains.
 */
#include "platform/desktop/UserLanguages.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

TEST(UserLanguages, FirstCodeFromTheLocaleVariablesInOrder) {
    struct Case {
        const char *language, *all, *messages, *lang, *expected;
    };
    const Case cases[] = {
        {"", "", "", "de_DE.UTF-8", "de"},
        {"fr:en", "", "", "de_DE.UTF-8", "fr"},
        {"", "pt_BR.UTF-8", "it_IT", "de_DE", "pt"},
        {"", "", "sv_SE@euro", "de_DE", "sv"},
        {"", "C", "", "es_ES.UTF-8", "es"},
        {":", "POSIX", "C.UTF-8", "", ""},
        {"", "", "", "", ""},
    };
    // All four variables are set in every case, even to empty, so no value from the previous case
    // remains.
    TempTree tree;
    for (const auto& c : cases) {
        tree.setEnv("LANGUAGE", c.language);
        tree.setEnv("LC_ALL", c.all);
        tree.setEnv("LC_MESSAGES", c.messages);
        tree.setEnv("LANG", c.lang);
        EXPECT_EQ(UserLanguages::first(), c.expected)
            << c.language << "|" << c.all << "|" << c.messages << "|" << c.lang;
    }
}
