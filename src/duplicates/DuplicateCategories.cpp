/*
 * Maps a file extension to the category the results are shown under, by a lower-cased lookup in a
 * fixed table, and gives each category its display name.
 */
#include "duplicates/DuplicateCategories.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

namespace {

// One row of the table: a category and the extensions that select it.
struct Kind {
    DuplicateCategories::Category category;
    std::initializer_list<std::string_view> extensions;
};

// Tried in this order; a group not taken by any is an Other.
const Kind kKinds[] = {
    {DuplicateCategories::Documents,
     {"doc", "docx", "xls", "xlsx", "mpp", "ppt", "pptx", "txt",  "rtf", "pdf",   "odt",
      "ott", "ods",  "odg", "odf",  "odb", "odp", "htm",  "html", "xml", "pages", "key"}},
    {DuplicateCategories::Music,
     {"wav", "aiff", "au", "mp3", "midi", "wma", "acc", "ape", "ra", "aac"}},
    {DuplicateCategories::Videos,
     {"avi", "rmvb", "rm", "3gp", "3g2", "flv", "mpeg", "mpg", "qt", "qtm", "qtx", "mov", "mpe",
      "mp4", "m4v", "mkv", "wmv", "ogg"}},
    {DuplicateCategories::Archives, {"zip", "rar", "tar", "tar.gz", "tar.bz2"}},
    {DuplicateCategories::Pictures,
     {"bmp", "jpg", "png", "ico", "gif", "tiff", "jpeg", "tga", "exif", "fpx", "svg", "psd", "cdr",
      "pcd", "dxf", "ufo", "eps"}},
};

} // namespace

DuplicateCategories::Category DuplicateCategories::categoryOf(std::string_view extendName) {
    // Lowered through unsigned char so that bytes above 127 never reach tolower as negative
    // values; for example "JPG" becomes "jpg" and matches Pictures.
    std::string lower(extendName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The first row holding the extension wins; no extension appears in two rows, so the order of
    // the rows does not change the answer.
    for (const auto& kind : kKinds) {
        if (std::find(kind.extensions.begin(), kind.extensions.end(), lower) !=
            kind.extensions.end()) {
            return kind.category;
        }
    }
    // An empty extension, or any extension not listed, is Others.
    return Others;
}

const char* DuplicateCategories::name(Category category) {
    switch (category) {
    case Documents:
        return "Documents";
    case Music:
        return "Music";
    case Videos:
        return "Videos";
    case Archives:
        return "Archives";
    case Pictures:
        return "Pictures";
    // Others, and any value outside the enum, fall through to the final return.
    case Others:
        break;
    }
    return "Others";
}
