// Paths that name no regular file, for the tests of what must refuse them without waiting: a
// device, a folder and, where the system has them, a FIFO that no one writes to.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace special_files {

// Made in the temp folder under `name`; removed with the object.
class Paths {
public:
    explicit Paths(const std::u16string& name) {
        std::u16string temp;
        if (platform::TempFolder(temp)) all_.push_back(temp);
#if defined(_WIN32)
        static_cast<void>(name);
        all_.push_back(u"NUL");
#else
        all_.push_back(u"/dev/zero");
        all_.push_back(u"/dev/null");
        fifo_ = temp + name + u".fifo";
        platform::RemoveFile(fifo_.c_str());
        if (::mkfifo(platform::ToUtf8(fifo_).c_str(), 0600) == 0) all_.push_back(fifo_);
#endif
    }
    ~Paths() {
        if (!fifo_.empty()) platform::RemoveFile(fifo_.c_str());
    }
    Paths(const Paths&) = delete;
    Paths& operator=(const Paths&) = delete;

    const std::vector<std::u16string>& all() const { return all_; }

private:
    std::vector<std::u16string> all_;
    std::u16string fifo_;
};

}  // namespace special_files
