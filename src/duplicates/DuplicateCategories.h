#pragma once

#include <string>
#include <string_view>

// The six kinds of file the duplicate results are shown by, decided by a group's extension
// (lower-cased; only the last extension counts, so x.tar.gz is "gz").
class DuplicateCategories {
public:
    enum Category { Documents = 1, Music = 2, Videos = 3, Archives = 4, Pictures = 5, Others = 6 };

    static Category categoryOf(std::string_view extendName);
    static const char* name(Category category);
};
