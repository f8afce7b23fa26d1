// Tests of the memory and string routines every module relies on: the
// empty string that is never freed, the null-safe copies, and the bounded
// token and block copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/memory.h"

using namespace wej;

namespace {

TEST(Memory, FreeupIgnoresNullAndEmpty)
{
    freeup(nullptr);
    freeup(emptystr);
    static char constant[] = "";
    freeup(constant);  // a constant empty string: must not reach free()
    char *p = nullptr;
    newcore(&p, "text");
    freeup(p);
    char *q = nullptr;
    ASSERT_EQ(safecore(&q, "abc"), 1);
    EXPECT_STREQ(q, "abc");
    farfree(q);
}

TEST(Memory, CoreZeroFills)
{
    char *p = static_cast<char *>(core(4096));
    for (int i = 0; i < 4096; i++)
        ASSERT_EQ(p[i], 0) << i;
    std::free(p);
}

TEST(Memory, NullSafeCopies)
{
    EXPECT_EQ(wej::strcpy(nullptr, "x"), nullptr);
    EXPECT_EQ(wej::strncpy(nullptr, "x", 1), nullptr);

    // strcpy copies forward, so a string moves down inside its buffer.
    char buf[16] = "abcdef";
    EXPECT_EQ(wej::strcpy(buf, buf + 2), buf);
    EXPECT_STREQ(buf, "cdef");

    struct Case {
        const char *src;
        size_t n;
        const char *want;
    };
    const Case cases[] = {
        {"hello", 3, "hel"},
        {"hi", 5, "hi"},
        {"", 4, ""},
        {"abc", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.src);
        char out[8];
        std::memset(out, 'Z', sizeof out);
        wej::strncpy(out, c.src, c.n);
        EXPECT_STREQ(out, c.want);
        EXPECT_EQ(out[std::strlen(c.want) + 1], 'Z');  // nothing past the NUL
    }
}

TEST(Memory, BoundedCopies)
{
    char out[16];
    std::memset(out, 'Z', sizeof out);
    char *end = strnzcpy(out, "abcdef", 3);
    EXPECT_EQ(end, out + 3);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(out[4], 'Z');

    struct Case {
        std::string src, want;
    };
    const Case cases[] = {
        {"word rest", "word"},
        {"single", "single"},
        {" lead", ""},
        {std::string(200, 'w'), std::string(127, 'w')},
        {std::string(126, 'w') + " x", std::string(126, 'w')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.src.substr(0, 10));
        char tok[129];
        std::memset(tok, 'Z', sizeof tok);
        grabtoken(tok, c.src.c_str());
        EXPECT_EQ(std::string(tok), c.want);
        EXPECT_EQ(tok[128], 'Z');
    }
    char dst[8];
    EXPECT_EQ(fartonearstrcpy(dst, "copy"), dst);
    EXPECT_STREQ(dst, "copy");
}

}  // namespace
