// The site's pages and how they reach the disk.
#include "admin/html_site.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <unordered_map>

#include "admin/html_text.h"
#include "admin/site_cache.h"
#include "common/bbs_address.h"
#include "common/board_state.h"
#include "common/cell_screen.h"
#include "common/last_answered.h"
#include "common/record_screen.h"
#include "door/dos_name.h"
#include "door/file_lock.h"
#include "door/replace_file.h"
#include "door/text.h"

namespace admin {
namespace {

constexpr const char* kBoardFolder = "board";
constexpr std::string_view kAdvertStart = "<!-- advertisement -->\n";
constexpr std::string_view kAdvertEnd = "<!-- end of advertisement -->\n";
// Threads for the pages: making files, at most two (more threads than two
// making files in one folder only wait on each other there); making pages
// that mostly stay as they are, up to eight.
constexpr std::size_t kMostMaking = 2, kMostThreads = 8;

void NoCarrierCheck() {}

std::string Head(const std::string& title, const std::string& up, bool script) {
  std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'self'; script-src 'self'; base-uri 'none'; form-action 'none'\">\n"
      "<meta name=\"referrer\" content=\"no-referrer\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n<title>" +
      title + "</title>\n<link rel=\"stylesheet\" href=\"" + up + "site.css\">\n";
  if (script) head += "<script src=\"" + up + "sort.js\" defer></script>\n";
  return head + "</head>\n<body>\n";
}

std::string NameHtml(const bbs::BbsRecord& r) {
  std::string name = FieldHtml(r.BbsName.view());
  return name.empty() ? "(no name)" : name;
}

std::string NodesText(const bbs::BbsRecord& r) {
  if (r.NodeKind == 1) return "Single node";
  if (r.NodeKind == 2) return "Multi-node";
  return "";
}

// "2026-12-24T11:00:00Z" as "2026-12-24 11:00 UTC", which sorts the same.
std::string LastAnswered(const SiteInput& in, std::size_t index) {
  if (index >= in.states.size() || !in.states[index] || !in.states[index]->probe ||
      in.states[index]->probe->lastAnswered.empty())
    return "";
  const std::string& iso = in.states[index]->probe->lastAnswered;
  const std::string shown = iso.size() == 20 && iso[10] == 'T'
                                ? iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC"
                                : iso;
  return "<time datetime=\"" + Escaped(iso) + "\">" + Escaped(shown) + "</time>";
}

std::string IdentityOf(std::string_view name, std::string_view creator) {
  return bbs::IdentityKey(name) + '\n' + bbs::IdentityKey(creator);
}

std::string PageName(std::size_t index) {
  return std::to_string(index + 1) + ".html";
}

// The page without its advertisement: what comes before it and after it.
struct PageParts {
  std::string before, after;
};

PageParts BoardParts(const SiteInput& in, std::size_t index) {
  bbs::BbsRecord record = in.boards[index];
  const std::string name = NameHtml(record);
  PageParts p;
  p.before = Head(name + " - " + Escaped(in.title), "../", false) +
             "<p><a href=\"../index.html\">All boards</a></p>\n<h1>" + name + "</h1>\n";
  if (const std::string address = AddressHtml(record); !address.empty())
    p.before += "<p class=\"connect\">Connect: " + address + "</p>\n";
  const bbs::BoardState* state =
      index < in.states.size() && in.states[index] ? &*in.states[index] : nullptr;
  bbs::CellScreen screen;
  bbs::DrawRecordScreen(&record, NoCarrierCheck, screen, {state, in.probedAt});
  p.before += "<section class=\"record\">\n";
  p.before += ScreenHtml(screen.Rows());
  p.before += "</section>\n";
  p.after = "</body>\n</html>\n";
  return p;
}

std::string AdvertSection(const std::string& raw) {
  std::string section(kAdvertStart);
  const std::vector<bbs::CellRow> rows = bbs::AdvertRows(raw);
  if (!rows.empty())
    section += "<section class=\"advertisement\">\n<h2>Advertisement</h2>\n" + ScreenHtml(rows) +
               "</section>\n";
  return section + std::string(kAdvertEnd);
}

// The advertisement section of a page this export wrote, "" when there is
// none to be had.
std::string AdvertSectionOf(std::string_view page) {
  const std::size_t start = page.find(kAdvertStart);
  const std::size_t end = page.find(kAdvertEnd);
  if (start == std::string_view::npos || end == std::string_view::npos || end < start) return "";
  return std::string(page.substr(start, end + kAdvertEnd.size() - start));
}

std::string IndexRow(const SiteInput& in, std::size_t index) {
  const bbs::BbsRecord& r = in.boards[index];
  return "<tr><td><a href=\"" + std::string(kBoardFolder) + "/" + PageName(index) + "\">" +
         NameHtml(r) + "</a></td><td>" + AddressHtml(r) + "</td><td>" +
         FieldHtml(r.BbsNumber.view()) + "</td><td>" + FieldHtml(r.Software.view()) + "</td><td>" +
         FieldHtml(r.Location.view()) + "</td><td>" + NodesText(r) + "</td><td>" +
         LastAnswered(in, index) + "</td></tr>\n";
}

std::string IndexPage(const SiteInput& in) {
  const std::string title = Escaped(in.title);
  std::string page = Head(title, "", true) + "<h1>" + title + "</h1>\n";
  page += "<aside class=\"download\">\n<h2>Download</h2>\n<ul>\n";
  for (const SiteFile& f : in.downloads)
    page += "<li><a href=\"" + Escaped(f.name) + "\" download>" + Escaped(f.name) + "</a></li>\n";
  page += "</ul>\n</aside>\n<p>" + std::to_string(in.boards.size()) +
          (in.boards.size() == 1 ? " board" : " boards") + ".</p>\n";
  page +=
      "<table class=\"sortable\">\n<thead><tr><th scope=\"col\">Name</th>"
      "<th scope=\"col\">Internet address</th><th scope=\"col\">Telephone</th>"
      "<th scope=\"col\">Software</th><th scope=\"col\">Location</th>"
      "<th scope=\"col\">Nodes</th><th scope=\"col\">Last answered</th></tr></thead>\n<tbody>\n";
  page.reserve(page.size() + in.boards.size() * 320);
  for (std::size_t i = 0; i < in.boards.size(); ++i) page += IndexRow(in, i);
  return page + "</tbody>\n</table>\n</body>\n</html>\n";
}

// The file `name` in the folder open as `folder` (AT_FDCWD: the current one).
bool ReadFileAt(int folder, const std::string& name, std::string* bytes) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bytes->clear();
  if (::fstat(fd, &st) == 0) bytes->reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) bytes->append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return n == 0;
}

bool ReadFile(const std::string& path, std::string* bytes) {
  return ReadFileAt(AT_FDCWD, path, bytes);
}

// Where a board's advertisement is, "" when its record says it has none.
std::string AdvertPath(const SiteInput& in, std::size_t index) {
  return in.boards[index].HasAdvert == 1
             ? door::ResolveName(bbs::AdvertName(in.positions.at(index)))
             : "";
}

// Shared files are few and read by many: door::ReplaceFile, and only when
// their bytes change.
bool PutShared(const std::string& path, std::string_view bytes, std::string* error) {
  std::string old;
  if (ReadFile(path, &old) && old == bytes) return true;
  return door::ReplaceFile(path, bytes, error, door::Keep::kDisk,
                           door::Links::kFollow);  // in the sysop's folder
}

bool Failed(const std::string& path, std::string* error) {
  *error = "Cannot write " + path + ": " + std::strerror(errno);
  return false;
}

// A board page. One that is there already is replaced by rename, so that a
// reader has the old page or the new one whole; a new one is written in
// place, since no reader looks for it yet. Pages are not forced to the disk
// one by one (tens of thousands of them would take minutes): a page the
// cache vouches for is also checked by its size, and whatever a crash cut
// short is written again by the next export. `exists` is false when the
// page is not known to be there: then it is made, unless it is there.
// `name` is the page's in the folder open as `folder`, `path` its whole
// path for messages.
bool PutPage(int folder, const std::string& name, const std::string& path, bool exists,
             std::string_view bytes, std::string* error) {
  const std::string temp = "." + name + ".tmp";
  int fd =
      exists ? -1 : ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && (exists || errno == EEXIST)) {
    exists = true;
    fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  }
  if (fd < 0) return Failed(path, error);
  const bool written = door::WriteAll(fd, bytes);
  const int saved = errno;
  if (::close(fd) != 0 || !written ||
      (exists && ::renameat(folder, temp.c_str(), folder, name.c_str()) != 0)) {
    if (written) errno = saved;
    if (exists) ::unlinkat(folder, temp.c_str(), 0);
    return Failed(path, error);
  }
  return true;
}

// How screens are rendered, as a digest: the pages of a cache made by a
// program that renders otherwise are all made again.
std::string RenderDigest() {
  static const std::string digest = [] {
    const std::string sample =
        "\x1b[2J\x1b[1;33;44m\xC9\xCD\xBB\x1b[0;5;31m<b>\x1b[2C@X1Fx\x1b[3;70H\xDB\r\nend\r\n";
    char text[17];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(Digest(AdvertSection(sample))));
    return std::string(text);
  }();
  return digest;
}

// One thread's share of the pages: what it wrote, for the cache, and
// what it did.
struct Share {
  std::map<long, PageRecord> pages;
  SiteReport report;
  std::string error;  // the first page that failed
};

struct Writer {
  const SiteInput& in;
  std::string dir;
  const SiteCache& old;
  int folder = -1;  // the pages' folder, open

  bool Page(std::size_t index, Share* share) const;
  void Pages(std::size_t first, std::size_t end, Share* share) const;
  bool RemoveStale(SiteReport* report, std::string* error) const;
};

bool Writer::Page(std::size_t index, Share* share) const {
  const long n = static_cast<long>(index) + 1;
  const std::string name = PageName(index);
  const std::string path = dir + "/" + kBoardFolder + "/" + name;
  const PageParts parts = BoardParts(in, index);
  const std::string advertPath = AdvertPath(in, index);
  PageRecord record;
  record.part = Digest(parts.before) ^ (Digest(parts.after) * 31);
  record.advert = advertPath.empty() ? "-" : FileStamp(advertPath);
  // A page the cache does not know is seldom there: PutPage finds out.
  const auto was = old.pages.find(n);
  struct stat st;
  const bool exists = was != old.pages.end() && ::fstatat(folder, name.c_str(), &st, 0) == 0;
  const bool vouched = exists && static_cast<std::uint64_t>(st.st_size) == was->second.size;
  if (vouched && was->second.part == record.part && was->second.advert == record.advert) {
    share->pages[n] = was->second;
    return true;
  }
  std::string section, oldPage;
  if (vouched && was->second.advert == record.advert && ReadFileAt(folder, name, &oldPage)) {
    section = AdvertSectionOf(oldPage);
    if (Digest(section) != was->second.section) section.clear();
  }
  if (section.empty()) {
    std::string raw;
    if (record.advert != "-") ReadFile(advertPath, &raw);
    section = AdvertSection(raw);
    share->report.advertsRendered += raw.empty() ? 0 : 1;
  }
  const std::string page = parts.before + section + parts.after;
  record.section = Digest(section);
  record.size = page.size();
  share->pages[n] = record;
  // An advertisement file written again with the same screen: the page
  // stays as it is, the cache takes the new stamp.
  if (vouched && was->second.part == record.part && was->second.section == record.section &&
      was->second.size == record.size)
    return true;
  ++share->report.pagesWritten;
  return PutPage(folder, name, path, exists, page, &share->error);
}

void Writer::Pages(std::size_t first, std::size_t end, Share* share) const {
  for (std::size_t i = first; i < end; ++i)
    if (!Page(i, share)) return;
}

// Pages are made on several threads, the shared files on others. A site
// written afresh is bound by making its files, a site mostly as it was by
// making its pages to compare: as many threads as the process may run on
// make those.
bool MakePages(const Writer& w, SiteCache* now, SiteReport* report, std::string* error) {
  const std::size_t count = w.in.boards.size();
  constexpr std::size_t kPagesPerThread = 256;
  cpu_set_t cpus;
  const std::size_t usable = sched_getaffinity(0, sizeof cpus, &cpus) == 0
                                 ? static_cast<std::size_t>(CPU_COUNT(&cpus))
                                 : std::thread::hardware_concurrency();
  const bool mostlyThere = w.old.pages.size() >= count / 2;
  const std::size_t threads =
      std::clamp<std::size_t>(std::min<std::size_t>(usable, count / kPagesPerThread), 1,
                              mostlyThere ? kMostThreads : kMostMaking);
  std::vector<Share> shares(threads);
  std::vector<std::thread> running;
  for (std::size_t t = 1; t < threads; ++t)
    running.emplace_back(&Writer::Pages, &w, count * t / threads, count * (t + 1) / threads,
                         &shares[t]);
  w.Pages(0, count / threads, &shares[0]);
  for (std::thread& t : running) t.join();
  for (Share& s : shares) {
    now->pages.merge(s.pages);
    report->pagesWritten += s.report.pagesWritten;
    report->advertsRendered += s.report.advertsRendered;
    if (!s.error.empty() && error->empty()) *error = s.error;
  }
  return error->empty();
}

// Numbered pages past the end of the list.
bool Writer::RemoveStale(SiteReport* report, std::string* error) const {
  const std::string folder = dir + "/" + kBoardFolder;
  std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(folder.c_str()), ::closedir);
  if (!handle) return Failed(folder, error);
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(handle.get())) {
    const std::string name = e->d_name;
    const std::size_t dot = name.find(".html");
    if (dot == 0 || dot == std::string::npos || dot + 5 != name.size() ||
        name.find_first_not_of("0123456789") != dot)
      continue;
    if (name.size() > 15 || std::stol(name.substr(0, dot)) > static_cast<long>(in.boards.size()))
      stale.push_back(folder + "/" + name);
  }
  for (const std::string& path : stale)
    if (::unlink(path.c_str()) == 0) ++report->pagesRemoved;
  return true;
}

// The index, its stylesheet and script, and the downloads, each download
// on a thread of its own (each is an export of the whole list) and the rest
// on one more, beside the pages.
class SharedFiles {
 public:
  SharedFiles(const std::string& dir, const SiteInput& in) : errors_(in.downloads.size() + 1) {
    for (std::size_t i = 0; i < in.downloads.size(); ++i)
      threads_.emplace_back([this, &dir, &in, i] {
        const SiteFile& f = in.downloads[i];
        PutShared(dir + "/" + f.name, f.make ? f.make() : f.bytes, &errors_[i]);
      });
    threads_.emplace_back([this, &dir, &in] {
      std::string* error = &errors_.back();
      PutShared(dir + "/site.css", kSiteCss, error) &&
          PutShared(dir + "/sort.js", kSortScript, error) &&
          PutShared(dir + "/index.html", IndexPage(in), error);
    });
  }
  // Waits for them all: the first failure in the files' order, or "".
  std::string Finish() {
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    for (const std::string& e : errors_)
      if (!e.empty()) return e;
    return "";
  }
  ~SharedFiles() { Finish(); }

 private:
  std::vector<std::string> errors_;
  std::vector<std::thread> threads_;
};

bool MakeFolder(const std::string& path, std::string* error) {
  if (::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return true;
  *error = "Cannot make the folder " + path + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool ReadBoardStates(const std::string& statePath, SiteInput* in, std::string* error) {
  std::vector<bbs::BoardState> lines;
  std::unordered_map<std::string, std::size_t> first;  // the first listed line of each board
  in->probedAt = 0;
  const bool read = bbs::ForEachState(
      statePath,
      [&](const bbs::BoardState& s) {
        if (s.standing != bbs::Standing::kListed) return true;
        if (first.try_emplace(IdentityOf(s.name, s.creator), lines.size()).second)
          lines.push_back(s);
        for (const std::string* iso : {s.probe ? &s.probe->lastAnswered : nullptr,
                                       s.probe ? &s.probe->lastFailure : nullptr}) {
          std::time_t at = 0;
          if (iso && bbs::ParseIsoTime(*iso, &at)) in->probedAt = std::max(in->probedAt, at);
        }
        return true;
      },
      error);
  if (!read) return false;
  in->states.clear();
  if (lines.empty()) return true;
  for (const bbs::BbsRecord& r : in->boards) {
    const auto it = first.find(IdentityOf(r.BbsName.view(), r.Owner.view()));
    in->states.push_back(it == first.end() ? std::nullopt
                                           : std::optional<bbs::BoardState>(lines[it->second]));
  }
  return true;
}

std::string BoardPage(const SiteInput& in, std::size_t index, const std::string& advert) {
  const PageParts parts = BoardParts(in, index);
  return parts.before + AdvertSection(advert) + parts.after;
}

bool WriteSite(const std::string& dir, const SiteInput& in, SiteReport* report,
               std::string* error) {
  *report = {};
  if (!MakeFolder(dir, error) || !MakeFolder(dir + "/" + kBoardFolder, error)) return false;
  const std::string cachePath = dir + "/" + kSiteCacheName;
  door::FileLock lock;
  if (!lock.Acquire(cachePath, door::LockKind::kExclusive, error)) return false;
  std::string cacheText;
  ReadFile(cachePath, &cacheText);
  const SiteCache old = ReadSiteCache(cacheText, RenderDigest());
  SiteCache now;
  now.render = old.render;
  Writer w{in, dir, old};
  const std::string folder = dir + "/" + kBoardFolder;
  w.folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (w.folder < 0) return Failed(folder, error);
  struct FolderCloser {
    int fd;
    ~FolderCloser() { ::close(fd); }
  } closer{w.folder};
  error->clear();
  SharedFiles shared(dir, in);
  bool ok = MakePages(w, &now, report, error) && w.RemoveStale(report, error);
  const std::string sharedError = shared.Finish();
  if (ok && !sharedError.empty()) {
    *error = sharedError;
    ok = false;
  }
  // After a failure the cache vouches for the pages written before it;
  // the next export makes the others again.
  std::string cacheError;
  if (!door::ReplaceFile(cachePath, SiteCacheText(now), &cacheError) && ok) {
    *error = cacheError;
    return false;
  }
  return ok;
}

}  // namespace admin
