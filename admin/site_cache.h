// What the last web export wrote, so that the next writes only what
// changed: the file .bfolio-site in the site's folder, text, one line each.
//
//   boardfolio-site 1 <render>              first line: the version of this
//                                           layout and a digest of how the
//                                           program renders screens
//   <n> <part> <advert> <section> <size>    one line per board page
//
// n is the page's number (board/<n>.html); part the digest of the page
// without its advertisement; advert the advertisement file's stamp
// (size.seconds.nanoseconds.inode of its modification time, "-" for none);
// section the digest of the page's advertisement section and size the
// page's length. Digests are 64 bits, in hexadecimal (Digest). A file that cannot be read, or whose
// first line is another, reads as no cache: every page is made again.
#ifndef BOARDFOLIO_ADMIN_SITE_CACHE_H_
#define BOARDFOLIO_ADMIN_SITE_CACHE_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace admin {

inline constexpr const char* kSiteCacheName = ".bfolio-site";

struct PageRecord {
  std::uint64_t part = 0;
  std::string advert = "-";
  std::uint64_t section = 0;
  std::uint64_t size = 0;
  bool operator==(const PageRecord&) const = default;
};

struct SiteCache {
  std::string render;  // the renderer's digest the pages were made with
  std::map<long, PageRecord> pages;
};

// A 64-bit digest that tells changed pages from unchanged ones, eight
// bytes at a time (not for anything an adversary would want to collide).
std::uint64_t Digest(std::string_view bytes);

// The cache in `text`; pages stay empty when the header is not
// "boardfolio-site 1 <render>" with this `render`. Lines that do not read
// are left out (their pages are made again).
SiteCache ReadSiteCache(std::string_view text, std::string_view render);
std::string SiteCacheText(const SiteCache& cache);

// The stamp of the file at `path`, "-" when there is none.
std::string FileStamp(const std::string& path);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_SITE_CACHE_H_
