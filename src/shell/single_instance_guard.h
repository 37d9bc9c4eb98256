#pragma once
// Makes sure only one copy of the program runs: an exclusive lock on a file named after
// the guard in the user's runtime directory. Released on destruction.
#include <string>

namespace lv::shell {

class SingleInstanceGuard {
  public:
    SingleInstanceGuard() = default;
    ~SingleInstanceGuard() { release(); }
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True only when this process now holds the guard. `dir` overrides the folder.
    bool acquire(const std::string& name, const std::string& dir = "");
    void release();
    bool held() const { return fd_ >= 0; }

    static std::string default_dir();
    // The lock file of `name` ends in ".lock"; other files of the same owner sit beside it.
    static std::string file_path(const std::string& name, const std::string& suffix,
                                 const std::string& dir = "");

  private:
    int fd_ = -1;
};

}  // namespace lv::shell
