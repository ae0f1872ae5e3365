#include "app/menu_log.h"

#include <filesystem>
#include <system_error>

#include "platform/desktop/data_dir.h"

namespace app {

bool startedFromTheMenu(const Options& opt) {
  return opt.mode == Mode::Play && !opt.headless && opt.dataDir.empty() && opt.logFile.empty();
}

MenuLog::MenuLog(const Options& opt, std::ostream& err) : err_(err) {
  if (!startedFromTheMenu(opt)) return;
  const std::filesystem::path dir = platform::playerFolders("").state;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const std::filesystem::path file = dir / "brickbreaker.log";
  // Only a regular file (or none) is written over.
  const auto type = std::filesystem::symlink_status(file, error).type();
  if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found)
    return;
  // Anew for this run, then appended to, as the diagnostic log appends.
  std::ofstream(file, std::ios::trunc);
  auto out = std::make_unique<std::ofstream>(file, std::ios::app);
  if (!*out) return;
  path_ = file.string();
  file_ = std::move(out);
  tee_.join(err.rdbuf(), file_->rdbuf());
  both_.setf(std::ios::unitbuf); // each warning reaches the file as it is said
}

int MenuLog::Tee::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  a_->sputc(static_cast<char>(c));
  b_->sputc(static_cast<char>(c));
  return c;
}

std::streamsize MenuLog::Tee::xsputn(const char* s, std::streamsize n) {
  a_->sputn(s, n);
  b_->sputn(s, n);
  return n;
}

int MenuLog::Tee::sync() {
  a_->pubsync();
  b_->pubsync();
  return 0;
}

} // namespace app
