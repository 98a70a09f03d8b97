/*
 * Reads a folder into memory, classifies each entry without following links, sorts the result and
 * only then hands it to the caller. The folder is opened as a descriptor first so that the open
 * flags can refuse a link, and that descriptor then backs the stream which readdir and fstatat
 * both work on. Everything is collected in local lists that are swapped into the caller's at the
 * very end, so an early return changes neither of them.
 */
#include "platform/FolderListing.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CorvaneSpace {
namespace platform {
namespace {

// Unlike tolower(), this ignores the locale; bytes from 0x80 up pass through unchanged, so UTF-8
// sequences stay whole.
unsigned char foldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Case-insensitive for ASCII letters; names that differ only in case are
// ordered by their bytes, so the order is total.
bool listedBefore(const FolderEntry& a, const FolderEntry& b) {
    // For example, "b.txt" comes after "A.txt" ('b' over 'a'), "log" before "LOG1" (shorter), and
    // "Ab" before "ab", where only the final byte comparison decides.
    const std::size_t common = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char ca = foldAscii(static_cast<unsigned char>(a.name[i]));
        const unsigned char cb = foldAscii(static_cast<unsigned char>(b.name[i]));
        if (ca != cb) {
            return ca < cb;
        }
    }
    if (a.name.size() != b.name.size()) {
        return a.name.size() < b.name.size();
    }
    return a.name < b.name;
}

// Links and DT_UNKNOWN, which some file systems report for their entries, both end up as Other.
EntryKind kindFromDirent(unsigned char type) {
    switch (type) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::RegularFile;
    default:
        return EntryKind::Other;
    }
}

// Closes the folder stream on every path out of listFolder.
class FolderStream {
public:
    explicit FolderStream(DIR* stream) : stream_(stream) {}
    ~FolderStream() {
        if (stream_ != nullptr) {
            ::closedir(stream_);
        }
    }
    FolderStream(const FolderStream&) = delete;
    FolderStream& operator=(const FolderStream&) = delete;
    DIR* get() const { return stream_; }

private:
    DIR* stream_;
};

}  // namespace

OsStatus listFolder(const std::string& libraryPath, std::vector<FolderEntry>& entries,
                    std::vector<FolderEntry>& unjoinable) {
    std::string native;
    if (!nativeFolderPath(libraryPath, native)) {
        return OsStatus::fromErrno("opendir", libraryPath, ENOENT);
    }
    // O_NOFOLLOW: a link that names a folder is not listed as that folder.
    const int fd = retryOnInterrupt(
        [&] { return ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (fd < 0) {
        return OsStatus::fromErrno("opendir", libraryPath, errno);
    }
    // On success the stream owns fd and closedir() closes it; on failure fd still belongs to this
    // function and must be closed by hand.
    FolderStream stream(::fdopendir(fd));
    if (stream.get() == nullptr) {
        // close() may overwrite errno, so it is saved first.
        const int error = errno;
        ::close(fd);
        return OsStatus::fromErrno("opendir", libraryPath, error);
    }

    std::vector<FolderEntry> found;
    for (;;) {
        // readdir() returns null both at the end and on an error; only errno tells them apart, and
        // the fstatat() below may have set it.
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            if (errno != 0) {
                return OsStatus::fromErrno("readdir", libraryPath, errno);
            }
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        FolderEntry item;
        item.name = entry->d_name;
        struct stat status {};
        // A link matches neither test below and stays Other with size 0.
        if (::fstatat(::dirfd(stream.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISDIR(status.st_mode)) {
                item.kind = EntryKind::Folder;
            } else if (S_ISREG(status.st_mode)) {
                item.kind = EntryKind::RegularFile;
                item.size = static_cast<std::uint64_t>(status.st_size);
            }
        } else {
            // A folder that may be read but not searched still names its
            // entries; their kind then comes from the listing alone.
            item.kind = kindFromDirent(entry->d_type);
        }
        found.push_back(std::move(item));
    }
    std::sort(found.begin(), found.end(), listedBefore);

    std::vector<FolderEntry> listed;
    std::vector<FolderEntry> left;
    listed.reserve(found.size() + 2);
    listed.push_back(FolderEntry{".", EntryKind::Folder, 0});
    listed.push_back(FolderEntry{"..", EntryKind::Folder, 0});
    // Splitting after the sort keeps both lists in order.
    for (FolderEntry& item : found) {
        (item.name.find('\\') == std::string::npos ? listed : left).push_back(std::move(item));
    }
    entries.swap(listed);
    unjoinable.swap(left);
    return OsStatus();
}

OsStatus listFolder(const std::string& libraryPath, std::vector<FolderEntry>& entries) {
    std::vector<FolderEntry> unjoinable;
    return listFolder(libraryPath, entries, unjoinable);
}

}  // namespace platform
}  // namespace CorvaneSpace
