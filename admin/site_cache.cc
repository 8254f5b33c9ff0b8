/*
 * Turns the site cache into text and back, and makes the digests and file stamps its records hold.
 * ReadSiteCache checks the header first, then takes the page lines one by one and drops those that
 * do not read. SiteCacheText writes the same layout, so the two must be changed together. A
 * doubtful line costs only a page made again, which is why reading reports no errors.
 */
#include "admin/site_cache.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <cstring>

namespace admin {
namespace {

constexpr std::string_view kHeader = "boardfolio-site 1 ";

std::string Hex(std::uint64_t v) {
  // Sixteen digits and the closing null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// The next blank-separated word of *rest.
std::string_view Word(std::string_view* rest) {
  const std::size_t start = rest->find_first_not_of(' ');
  if (start == std::string_view::npos) {
    *rest = {};
    return {};
  }
  const std::size_t end = rest->find(' ', start);
  // For the last word `end` is npos, and substr cuts the overlong count to what is left.
  std::string_view word = rest->substr(start, end - start);
  *rest = end == std::string_view::npos ? std::string_view() : rest->substr(end);
  return word;
}

template <typename T>
bool Number(std::string_view word, T* value, int base = 10) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value, base);
  // The number must take up the whole word: "12x" is refused, as is a value too large for T.
  return ec == std::errc() && end == word.data() + word.size() && !word.empty();
}

bool ReadLine(std::string_view line, long* n, PageRecord* p) {
  std::string_view rest = line;
  const std::string_view number = Word(&rest), part = Word(&rest), advert = Word(&rest),
                         section = Word(&rest), size = Word(&rest);
  // A sixth word or fewer than three refuse the line here; a missing section or size is an empty
  // word, which Number refuses.
  if (!Word(&rest).empty() || advert.empty()) return false;
  p->advert = std::string(advert);
  return Number(number, n) && *n > 0 && Number(part, &p->part, 16) &&
         Number(section, &p->section, 16) && Number(size, &p->size);
}

}  // namespace

std::uint64_t Digest(std::string_view bytes) {
  constexpr std::uint64_t kPrime = 0x100000001b3ull;
  std::uint64_t h = 0xcbf29ce484222325ull ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    // Copied because the text need not be aligned for a 64-bit read. The word has the machine's
    // byte order, so digests differ between machines of different order.
    std::memcpy(&word, bytes.data() + i, 8);
    h = (h ^ word) * kPrime;
    // A product carries changes only towards the high bits; this brings them back down.
    h ^= h >> 29;
  }
  // The last 0 to 7 bytes. The cast keeps bytes from 0x80 up from being sign-extended.
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  return h;
}

SiteCache ReadSiteCache(std::string_view text, std::string_view render) {
  SiteCache cache;
  cache.render = std::string(render);
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos || text.substr(0, end) != std::string(kHeader) + cache.render)
    return cache;
  while (end != std::string_view::npos && end + 1 < text.size()) {
    const std::size_t start = end + 1;
    end = text.find('\n', start);
    long n = 0;
    PageRecord p;
    // A last line without a line end is read too, and of two lines for one page the later counts.
    if (ReadLine(text.substr(start, end - start), &n, &p)) cache.pages[n] = p;
  }
  return cache;
}

std::string SiteCacheText(const SiteCache& cache) {
  std::string text = std::string(kHeader) + cache.render + "\n";
  for (const auto& [n, p] : cache.pages)
    text += std::to_string(n) + " " + Hex(p.part) + " " + p.advert + " " + Hex(p.section) + " " +
            std::to_string(p.size) + "\n";
  return text;
}

std::string FileStamp(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "-";
  // The inode tells a file put in another's place even when size and time are the same.
  return std::to_string(st.st_size) + "." + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + "." + std::to_string(st.st_ino);
}

}  // namespace admin
