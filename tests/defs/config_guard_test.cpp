/*
 * Gives config_declaredType small settings texts and checks which type name it finds, or that it
 * returns null because the words stand in strings, in comments or inside longer names.
 */
#include "defs/config_guard.h"

#include <gtest/gtest.h>

TEST(ConfigGuardTest, FindsTypeNamesOnlyOutsideStringsAndComments)
{
    struct ROW
    {
        const char *text;
        const char *type;
    };
    const ROW rows[] = {
        {"coins\n{\n    dynamic = true\n}\n", nullptr},
        {"music{file = \"int dice \\\" color\"}", nullptr},
        {"// float here\n/* string\n bool */ game{debug = false}", nullptr},
        {"game{integer = 1 interval = 2 dice_ = 3}", nullptr},
        {"coins{dice e=1d4}", "dice"},
        {"coins{int[] e=", "int"},
        {"music{file = \"a\\\\\" string s = \"\"}", "string"},
        {"/* open comment\n int x", nullptr},
        {"a = 'b' char", "char"},
        {"\"unterminated int", nullptr},
    };
    for (const ROW &row : rows) {
        SCOPED_TRACE(row.text);
        // In the row with "a\\" the backslash is itself escaped, so the quote after it closes the
        // string and the word behind it counts. An open string or comment runs to the end.
        const char *found = config_declaredType(row.text);
        if (row.type)
            EXPECT_STREQ(found, row.type);
        else
            EXPECT_EQ(found, nullptr);
    }
}
