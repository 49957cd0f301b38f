#pragma once
// Golden pictures: a screen as the game composes it, compared index for index with an indexed
// PNG kept in tests/golden. With ZARNOK_GOLDEN_RENEW set in the environment the pictures that
// differ are written anew instead, each with a side-by-side picture for review (golden, now,
// and the differing pixels in white) in the build's golden-diff directory.
#include <allegro.h>

#include <string>

namespace golden {

// "" when `picture` equals the golden picture `name` (its indices and the game palette in
// it); otherwise what differs, where, and how to look at it. In renewal mode it writes the
// new golden picture and returns "".
std::string compareWithGolden(const char* name, BITMAP* picture);

} // namespace golden
